#pragma once
// Drivers and their streams: what a backend implements so that a capture window can show
// and save its frames. Slots 0 to 8 hold the drivers; by default they are the V4L2 devices,
// and a test or a developer installs its own provider in their place.

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace capture {

// One adjustable setting of a device (brightness, contrast, ...).
struct Control {
    enum class Kind { Integer, Boolean, Menu };
    quint32 id = 0;
    QString name;
    Kind kind = Kind::Integer;
    qint32 minimum = 0;
    qint32 maximum = 0;
    qint32 step = 1;
    qint32 defaultValue = 0;
    qint32 value = 0;
    // Menu entries by value from minimum; an empty text marks a value the device skips.
    QStringList entries;
};

enum class ReadResult { Frame, NotReady, Failed, Lost };

// An open device. Reads never block: a frame not yet there is NotReady.
class Stream {
public:
    virtual ~Stream() = default;
    // The size frames arrive in: the size asked for, whatever the device offers.
    virtual QSize frameSize() const = 0;
    virtual bool setFrameSize(const QSize& size) = 0;
    // The newest frame; on Failed and Lost, why says what happened.
    virtual ReadResult readFrame(QImage& frame, QString& why) = 0;
    virtual QList<Control> controls() = 0;
    virtual bool setControl(quint32 id, qint32 value) = 0;
};

class Driver {
public:
    virtual ~Driver() = default;
    virtual QString name() const = 0;
    virtual QString version() const = 0;
    // Nullptr with the reason when the device cannot be opened (in use, gone).
    virtual std::unique_ptr<Stream> open(QString& why) = 0;
};

// The driver in a slot, or nullptr for an empty slot.
using DriverProvider = std::function<std::shared_ptr<Driver>(int slot)>;

// Replaces where drivers come from; an empty provider brings back the V4L2 devices.
void installDriverProvider(DriverProvider provider);
std::shared_ptr<Driver> driverInSlot(int slot);
// The index-th driver present, counting only occupied slots in slot order.
std::shared_ptr<Driver> driverAt(int index);

// Name and version of the driver in a slot; false for an empty or unknown slot.
bool GetDriverDescription(int slot, QString& name, QString& version);

} // namespace capture

/*
 * Reaches cameras through libv4l2. v4l2DriverInSlot probes a device node with plain system calls
 * and keeps it only if it can capture video. V4l2Driver::open then opens the node non-blocking and
 * negotiates 320 x 240 RGB24 through V4l2Stream::negotiate, which also sizes the read buffer.
 * readFrame takes frames with read() and scales them to the size asked, controls lists the
 * device's settings for the source dialog, and openFailure and errnoText turn errno values into
 * the messages a user sees.
 */
#include "V4l2Driver.h"

#include <QDir>
#include <QFile>
#include <QVector>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <libv4l2.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace capture {

namespace {

QString errnoText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// A busy device, a missing node and anything else get different texts; only the last carries the
// system's own wording.
QString openFailure(int error) {
    if (error == EBUSY)
        return QStringLiteral("The camera is in use by another program.");
    if (error == ENOENT || error == ENODEV || error == ENXIO)
        return QStringLiteral("The camera is not connected.");
    return QStringLiteral("The camera cannot be opened: %1").arg(errnoText(error));
}

// Retries an ioctl the kernel interrupted, as every V4L2 program must.
int xioctl(int fd, unsigned long request, void* arg) {
    int r;
    do {
        r = v4l2_ioctl(fd, request, arg);
    } while (r == -1 && errno == EINTR);
    return r;
}

// Fixed-size V4L2 text fields need not end in a zero byte, so strnlen keeps the read inside size.
QString fixedText(const __u8* text, std::size_t size) {
    const auto* chars = reinterpret_cast<const char*>(text);
    return QString::fromUtf8(chars, static_cast<qsizetype>(strnlen(chars, size)));
}

class V4l2Stream final : public Stream {
public:
    explicit V4l2Stream(int fd) : fd_(fd) {}
    ~V4l2Stream() override { v4l2_close(fd_); }

    // The device may answer with another size, kept as deviceSize_ while asked_ keeps the request;
    // readFrame scales between them.
    bool negotiate(const QSize& size, QString& why) {
        v4l2_format fmt{};
        fmt.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        fmt.fmt.pix.width = static_cast<__u32>(size.width());
        fmt.fmt.pix.height = static_cast<__u32>(size.height());
        fmt.fmt.pix.pixelformat = V4L2_PIX_FMT_RGB24;
        fmt.fmt.pix.field = V4L2_FIELD_ANY;
        if (xioctl(fd_, VIDIOC_S_FMT, &fmt) == -1) {
            why = openFailure(errno);
            return false;
        }
        // libv4l2 converts to RGB24 when the camera cannot, so any other answer means no usable
        // format.
        if (fmt.fmt.pix.pixelformat != V4L2_PIX_FMT_RGB24 || fmt.fmt.pix.width == 0 ||
            fmt.fmt.pix.height == 0) {
            why = QStringLiteral("The camera offers no picture format that can be shown.");
            return false;
        }
        deviceSize_ =
            QSize(static_cast<int>(fmt.fmt.pix.width), static_cast<int>(fmt.fmt.pix.height));
        // Rows may be padded; at least three bytes per pixel are assumed, so a width of 320 gives
        // 960 unless the driver reports more.
        bytesPerLine_ = static_cast<int>(qMax(fmt.fmt.pix.bytesperline, fmt.fmt.pix.width * 3));
        // The buffer takes the larger of the driver's image size and rows times height, so one
        // read can hold a whole frame.
        buffer_.resize(qMax<qsizetype>(fmt.fmt.pix.sizeimage,
                                       qsizetype(bytesPerLine_) * deviceSize_.height()));
        asked_ = size;
        return true;
    }

    QSize frameSize() const override { return asked_; }

    bool setFrameSize(const QSize& size) override {
        if (size.isEmpty())
            return false;
        QString why;
        return negotiate(size, why);
    }

    ReadResult readFrame(QImage& frame, QString& why) override {
        // Drain what queued up since the last tick so the preview shows the newest frame.
        bool got = false;
        // At most eight reads a tick: each full read overwrites the buffer and EAGAIN ends the
        // drain. got reflects only the last successful read, so a short read after a full one
        // yields NotReady.
        for (int i = 0; i < 8; ++i) {
            const ssize_t n = v4l2_read(fd_, buffer_.data(), static_cast<size_t>(buffer_.size()));
            if (n >= 0) {
                got = n >= qsizetype(bytesPerLine_) * deviceSize_.height();
                continue;
            }
            const int error = errno;
            if (error == EAGAIN || error == EINTR)
                break;
            // EBUSY gets the friendlier open text. A vanished device ends the stream with Lost;
            // any other error is a Failed read.
            why = error == EBUSY ? openFailure(error) : errnoText(error);
            if (error == ENODEV || error == ENXIO || error == EBADF)
                return ReadResult::Lost;
            return ReadResult::Failed;
        }
        if (!got)
            return ReadResult::NotReady;
        // device only wraps buffer_ without copying, so the frame is copied or scaled out of it
        // before the next read overwrites the buffer.
        const QImage device(reinterpret_cast<const uchar*>(buffer_.constData()),
                            deviceSize_.width(), deviceSize_.height(), bytesPerLine_,
                            QImage::Format_RGB888);
        // The device offered another size than asked: it is scaled, never cut.
        frame = deviceSize_ == asked_
                    ? device.copy()
                    : device.scaled(asked_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return ReadResult::Frame;
    }

    QList<Control> controls() override {
        QList<Control> list;
        v4l2_queryctrl q{};
        // NEXT_CTRL with id 0 asks for the first control; each answer's id with the flag added
        // asks for the one after it, until the ioctl fails.
        q.id = V4L2_CTRL_FLAG_NEXT_CTRL;
        while (xioctl(fd_, VIDIOC_QUERYCTRL, &q) == 0) {
            const __u32 next = q.id | V4L2_CTRL_FLAG_NEXT_CTRL;
            // Disabled and read-only controls are left out, since the dialog could not change
            // them.
            if (!(q.flags & (V4L2_CTRL_FLAG_DISABLED | V4L2_CTRL_FLAG_READ_ONLY)))
                appendControl(list, q);
            q = v4l2_queryctrl{};
            q.id = next;
        }
        return list;
    }

    bool setControl(quint32 id, qint32 value) override {
        v4l2_control c{};
        c.id = id;
        c.value = value;
        return xioctl(fd_, VIDIOC_S_CTRL, &c) == 0;
    }

private:
    void appendControl(QList<Control>& list, const v4l2_queryctrl& q) {
        Control c;
        c.id = q.id;
        c.name = fixedText(q.name, sizeof q.name);
        c.minimum = q.minimum;
        c.maximum = q.maximum;
        // The dialog uses step as the slider's single step, so a device step of 0 is taken as 1.
        c.step = q.step > 0 ? q.step : 1;
        c.defaultValue = q.default_value;
        switch (q.type) {
        case V4L2_CTRL_TYPE_INTEGER:
            c.kind = Control::Kind::Integer;
            break;
        case V4L2_CTRL_TYPE_BOOLEAN:
            c.kind = Control::Kind::Boolean;
            break;
        case V4L2_CTRL_TYPE_MENU:
            c.kind = Control::Kind::Menu;
            // One entry per index from minimum to maximum, left empty when the index has no name,
            // so entry i stands for value minimum + i.
            for (qint32 i = q.minimum; i <= q.maximum; ++i) {
                v4l2_querymenu m{};
                m.id = q.id;
                m.index = static_cast<__u32>(i);
                c.entries.append(xioctl(fd_, VIDIOC_QUERYMENU, &m) == 0
                                     ? fixedText(m.name, sizeof m.name)
                                     : QString());
            }
            break;
        default:
            return; // buttons, 64-bit and compound controls have no place in the dialog
        }
        v4l2_control current{};
        current.id = q.id;
        // When the current value cannot be read, the default is shown instead.
        c.value = xioctl(fd_, VIDIOC_G_CTRL, &current) == 0 ? current.value : q.default_value;
        list.append(c);
    }

    int fd_;
    QSize asked_;
    QSize deviceSize_;
    int bytesPerLine_ = 0;
    QByteArray buffer_;
};

class V4l2Driver final : public Driver {
public:
    V4l2Driver(QString path, QString card, QString version)
        : path_(std::move(path)), card_(std::move(card)), version_(std::move(version)) {}

    QString name() const override { return card_; }
    QString version() const override { return version_; }

    std::unique_ptr<Stream> open(QString& why) override {
        // O_NONBLOCK makes reads return EAGAIN instead of waiting for the camera.
        const int fd = v4l2_open(QFile::encodeName(path_).constData(), O_RDWR | O_NONBLOCK);
        if (fd == -1) {
            why = openFailure(errno);
            return nullptr;
        }
        // If negotiation fails, the unique_ptr is destroyed on return and its destructor closes
        // fd.
        auto stream = std::make_unique<V4l2Stream>(fd);
        // A format the device refuses now would fail every frame later; another program
        // holding the camera shows up here as EBUSY.
        if (!stream->negotiate(QSize(320, 240), why))
            return nullptr;
        return stream;
    }

private:
    QString path_;
    QString card_;
    QString version_;
};

} // namespace

QString videoDeviceFolder() {
    const QString folder = qEnvironmentVariable("KESTAL_VIDEO_DEVICE_DIR");
    // An unset variable and an empty one both give /dev.
    return folder.isEmpty() ? QStringLiteral("/dev") : folder;
}

std::shared_ptr<Driver> v4l2DriverInSlot(int slot) {
    const QString path = QDir(videoDeviceFolder()).filePath(QStringLiteral("video%1").arg(slot));
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    // Only a character device is tried, so a regular file that happens to be named like a video
    // node is never opened.
    if (::stat(native.constData(), &st) != 0 || !S_ISCHR(st.st_mode))
        return nullptr;
    // A plain open, not libv4l2, is enough to ask for the capabilities, and the descriptor is
    // closed before any driver is made.
    const int fd = ::open(native.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd == -1)
        return nullptr;
    v4l2_capability cap{};
    const bool queried = ::ioctl(fd, VIDIOC_QUERYCAP, &cap) == 0;
    ::close(fd);
    if (!queried)
        return nullptr;
    // Metadata and output nodes of the same camera carry their own capabilities.
    const __u32 caps =
        (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
    if (!(caps & V4L2_CAP_VIDEO_CAPTURE))
        return nullptr;
    // The kernel packs the version one byte per part: 0x050F02 reads as 5.15.2.
    const QString version = QStringLiteral("%1.%2.%3")
                                .arg((cap.version >> 16) & 0xFF)
                                .arg((cap.version >> 8) & 0xFF)
                                .arg(cap.version & 0xFF);
    // The card name becomes the driver's name.
    return std::make_shared<V4l2Driver>(path, fixedText(cap.card, sizeof cap.card), version);
}

} // namespace capture

// The capture service's one interface, run against every backend this machine has: the
// test-pattern driver always, a V4L2 camera when one is plugged in. And the V4L2 backend's
// view of folders that hold no camera.

#include "CaptureDriver.h"
#include "CaptureWindow.h"
#include "TestPatternDriver.h"
#include "V4l2Driver.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using namespace capture;

// VideoFormat is registered so that it can be used as a QTest data column.
Q_DECLARE_METATYPE(capture::VideoFormat)

namespace {

using Install = std::function<void()>;

// Sets the device folder for the object's lifetime and removes it in the destructor, so a check
// that returns early still restores the environment.
struct DeviceFolder {
    explicit DeviceFolder(const QString& path) {
        qputenv("KESTAL_VIDEO_DEVICE_DIR", path.toLocal8Bit());
    }
    ~DeviceFolder() { qunsetenv("KESTAL_VIDEO_DEVICE_DIR"); }
};

// 160 x 120 at 16 bits is the baseline format; each refusal row changes one field of it.
VideoFormat previewFormat() {
    VideoFormat f;
    f.width = 160;
    f.height = 120;
    f.bitCount = 16;
    return f;
}

} // namespace

class TestCaptureService : public QObject {
    Q_OBJECT

private slots:
    // cleanup runs after every test function, so no installed provider carries over into the next
    // test.
    void cleanup() { installDriverProvider(nullptr); }

    void backendConnectsPreviewsAndSaves_data();
    void backendConnectsPreviewsAndSaves();
    void formatsOutsideRgbAreRefused_data();
    void formatsOutsideRgbAreRefused();
    void requestsWithoutAConnectionFail();
    void connectCountsDriversNotSlots();
    void v4l2FindsNoCameraWhereThereIsNone_data();
    void v4l2FindsNoCameraWhereThereIsNone();
};

void TestCaptureService::backendConnectsPreviewsAndSaves_data() {
    QTest::addColumn<Install>("install");
    QTest::newRow("test pattern") << Install([] { installTestPattern(0); });
    // Real cameras take their own slots; each is tried alone as driver 0.
    for (int slot = 0; slot < DriverSlotCount; ++slot) {
        if (auto driver = v4l2DriverInSlot(slot)) {
            QTest::newRow(
                qPrintable(QStringLiteral("v4l2 video%1 %2").arg(slot).arg(driver->name())))
                << Install([driver] {
                       // The provider maps only slot 0 to the real camera, so every backend runs
                       // through the same connect-to-0 body.
                       installDriverProvider([driver](int s) -> std::shared_ptr<Driver> {
                           return s == 0 ? driver : nullptr;
                       });
                   });
        }
    }
}

void TestCaptureService::backendConnectsPreviewsAndSaves() {
    QFETCH(Install, install);
    install();
    QWidget parent;
    CaptureWindow* cap = capCreateCaptureWindow(QStringLiteral("probe"), &parent, 0, 0, 160, 120);
    parent.show();
    // Connect, caps, format and status follow in that order, and each must succeed before the next
    // is asked for.
    QVERIFY(cap->DriverConnect(0));
    DriverCaps caps;
    QVERIFY(cap->DriverGetCaps(caps));
    QCOMPARE(caps.deviceIndex, 0);
    QVERIFY(cap->SetVideoFormat(previewFormat()));
    CaptureStatus status;
    QVERIFY(cap->GetStatus(status));
    QCOMPARE(QSize(status.imageWidth, status.imageHeight), QSize(160, 120));
    // While connected the header size is HeaderBytes; without a connection it is 0, as
    // requestsWithoutAConnectionFail checks.
    QCOMPARE(cap->GetVideoFormatSize(), VideoFormat::HeaderBytes);

    QVERIFY(cap->PreviewRate(66));
    QVERIFY(cap->Preview(true));
    // Previewing at 66 must deliver more than one frame within the 10-second limit.
    QTRY_VERIFY_WITH_TIMEOUT(cap->GetStatus(status) && status.framesShown > 1, 10000);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("frame.bmp"));
    QVERIFY(cap->FileSaveDIB(path));
    QImageReader reader(path, "BMP");
    const QImage saved = reader.read();
    QVERIFY2(!saved.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(saved.size(), QSize(160, 120));
    // The saved BMP must match the preview's current frame pixel for pixel once converted to
    // RGB888.
    QCOMPARE(saved.convertToFormat(QImage::Format_RGB888), cap->currentFrame());

    // After disconnecting, status and saving fail, and a second disconnect reports failure too.
    QVERIFY(cap->DriverDisconnect());
    QVERIFY(!cap->GetStatus(status));
    QVERIFY(!cap->FileSaveDIB(dir.filePath(QStringLiteral("after.bmp"))));
    QVERIFY(!cap->DriverDisconnect());
}

void TestCaptureService::formatsOutsideRgbAreRefused_data() {
    QTest::addColumn<VideoFormat>("format");
    VideoFormat f = previewFormat();
    // A nonzero compression code is one of the non-RGB formats that must be refused.
    f.compression = 0x47504A4D; // a compressed four-character code
    QTest::newRow("compressed") << f;
    f = previewFormat();
    f.bitCount = 8;
    QTest::newRow("palette") << f;
    f = previewFormat();
    f.planes = 2;
    QTest::newRow("two planes") << f;
    f = previewFormat();
    f.width = 0;
    QTest::newRow("no width") << f;
}

void TestCaptureService::formatsOutsideRgbAreRefused() {
    QFETCH(VideoFormat, format);
    installTestPattern(0);
    CaptureWindow cap(QStringLiteral("probe"), nullptr);
    QVERIFY(cap.DriverConnect(0));
    CaptureStatus before;
    QVERIFY(cap.GetStatus(before));
    // A refused format must leave the image size exactly as it was.
    QVERIFY(!cap.SetVideoFormat(format));
    CaptureStatus after;
    QVERIFY(cap.GetStatus(after));
    QCOMPARE(QSize(after.imageWidth, after.imageHeight),
             QSize(before.imageWidth, before.imageHeight));
}

void TestCaptureService::requestsWithoutAConnectionFail() {
    installTestPattern(0);
    CaptureWindow cap(QStringLiteral("probe"), nullptr);
    DriverCaps caps;
    CaptureStatus status;
    VideoFormat format;
    QVERIFY(!cap.DriverGetCaps(caps));
    QVERIFY(!cap.GetStatus(status));
    // Without a connection every request fails, and the header size is 0.
    QCOMPARE(cap.GetVideoFormatSize(), 0);
    QVERIFY(!cap.GetVideoFormat(format));
    QVERIFY(!cap.SetVideoFormat(previewFormat()));
    QVERIFY(!cap.Preview(true));
    QVERIFY(!cap.DlgVideoSource());
    QVERIFY(!cap.FileSaveDIB(QDir::temp().filePath(QStringLiteral("never.bmp"))));
}

void TestCaptureService::connectCountsDriversNotSlots() {
    // Only slot 3 holds a driver: descriptions are looked up by slot, so 0 fails and 3 succeeds.
    auto only = installTestPattern(3, {.name = QStringLiteral("Three")});
    QString name;
    QString version;
    QVERIFY(!GetDriverDescription(0, name, version));
    QVERIFY(GetDriverDescription(3, name, version));
    QCOMPARE(name, QStringLiteral("Three"));
    CaptureWindow cap(QStringLiteral("probe"), nullptr);
    // Connecting counts present drivers, so index 0 reaches slot 3, while 1 and -1 fail.
    QVERIFY(!cap.DriverConnect(1));
    QVERIFY(!cap.DriverConnect(-1));
    QVERIFY(cap.DriverConnect(0));
    QVERIFY(cap.Preview(true));
    QTRY_VERIFY(only->framesMade() > 0);
}

void TestCaptureService::v4l2FindsNoCameraWhereThereIsNone_data() {
    QTest::addColumn<QString>("setup");
    QTest::newRow("empty folder") << "empty";
    QTest::newRow("missing folder") << "missing";
    QTest::newRow("plain files named video0 to video8") << "files";
    QTest::newRow("a device that is no camera") << "null";
}

void TestCaptureService::v4l2FindsNoCameraWhereThereIsNone() {
    QFETCH(QString, setup);
    QTemporaryDir dir;
    QString folder = dir.path();
    // The missing row points at a subfolder that is never created.
    if (setup == QLatin1String("missing"))
        folder = dir.filePath(QStringLiteral("gone"));
    // In the missing row the files are still made in dir, outside the folder being searched; the
    // empty row makes none.
    for (int slot = 0; slot < DriverSlotCount; ++slot) {
        const QString path = dir.filePath(QStringLiteral("video%1").arg(slot));
        if (setup == QLatin1String("files")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not a camera");
        } else if (setup == QLatin1String("null")) {
            // The links lead to a character device that is no video device.
            QVERIFY(QFile::link(QStringLiteral("/dev/null"), path));
        }
    }
    DeviceFolder devices(folder);
    // The backend reports the folder named by the environment variable, even when that path does
    // not exist.
    QCOMPARE(videoDeviceFolder(), folder);
    for (int slot = 0; slot < DriverSlotCount; ++slot) {
        QString name;
        QString version;
        QVERIFY(!GetDriverDescription(slot, name, version));
    }
    CaptureWindow cap(QStringLiteral("probe"), nullptr);
    // With no slot described, connecting to driver 0 fails.
    QVERIFY(!cap.DriverConnect(0));
}

QTEST_MAIN(TestCaptureService)
#include "tst_capture_service.moc"

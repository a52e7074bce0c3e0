// The image-capture window over the test-pattern driver: what reaches the caller, the
// temporary bitmap hand-over, Cancel in all its forms, and cameras that fail.

#include "CameraFixture.h"
#include "CaptureWindow.h"
#include "frmCameraCapture.h"
#include "frmCameraConfig.h"
#include "mdlKestalMain.h"
#include "mdlKvKestalCamUtils.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using capture::TestPatternDriver;
using kestal::frmCameraCapture;

namespace {

// Reads the frame counter that the test-pattern driver draws into each image, so a pixmap handed
// to a label can be traced back to the frame it came from.
qint64 frameOf(const QPixmap& pixmap) {
    return TestPatternDriver::frameNumberOf(pixmap.toImage());
}

// Waits until the preview has shown a frame newer than the one given.
void waitForFrameAfter(frmCameraCapture* form, qint64 frame) {
    // Polls while the event loop runs; passing 0 waits for the first numbered frame to reach the
    // preview.
    QTRY_VERIFY(form->CapWnd &&
                TestPatternDriver::frameNumberOf(form->CapWnd->currentFrame()) > frame);
}

QPixmap marker() {
    // Targets are loaded with this 8 x 8 image before a test, so if it is still there afterwards,
    // nothing was delivered to them.
    QPixmap p(8, 8);
    p.fill(Qt::magenta);
    return p;
}

} // namespace

class TestCameraCapture : public QObject {
    Q_OBJECT

private slots:
    void noCameraSaysSoAndShowsNothing_data();
    void noCameraSaysSoAndShowsNothing();
    void windowLoadedWithoutCameraSaysSo_data();
    void windowLoadedWithoutCameraSaysSo();
    void captureTwiceHandsTheSecondFrameToTheTarget();
    void failedSaveStillCountsAsCaptured();
    void everyWayOutButOKIsCancel_data();
    void everyWayOutButOKIsCancel();
    void loadOpensThePreviewAndUnloadLetsItGo();
    void cameraThatCannotBeUsedLeavesAWindowThatCancels();
    void statusNewsReachesBoxOrTitleBar();
};

void TestCameraCapture::noCameraSaysSoAndShowsNothing_data() {
    // Both launchers must take the same no-camera path, so each row runs the same checks through a
    // different entry point.
    QTest::addColumn<bool>("configuration");
    QTest::newRow("capture") << false;
    QTest::newRow("configuration") << true;
}

void TestCameraCapture::noCameraSaysSoAndShowsNothing() {
    QFETCH(bool, configuration);
    CameraFixture fx;
    QLabel target;
    target.setPixmap(marker());
    // A driver without a name describes no camera.
    fx.drivers({{0, {.name = QString()}}});
    // Slot 0 holds a driver with an empty name, which counts as no camera, so CameraPresent is
    // false even though a driver is installed.
    QVERIFY(!kestal::CameraPresent());
    if (configuration)
        kestal::LaunchCameraConfig(nullptr);
    else
        kestal::LaunchImageCapture(nullptr, &target);
    // Even the capture launcher shows the configure text, as a single information box, before any
    // window is made.
    const auto boxes = fx.prompter->messages();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QStringLiteral("There are no camera devices connected to configure."));
    QCOMPARE(boxes[0].icon, kv::MsgIcon::Information);
    QCOMPARE(boxes[0].caption, kestal::AppTitle());
    // No window opened, so the target label is the only top-level widget, and its marker is
    // untouched.
    QVERIFY(QApplication::topLevelWidgets().size() == 1); // the target alone
    QCOMPARE(target.pixmap().toImage(), marker().toImage());
}

void TestCameraCapture::windowLoadedWithoutCameraSaysSo_data() {
    QTest::addColumn<bool>("configuration");
    QTest::newRow("capture") << false;
    QTest::newRow("configuration") << true;
}

// The launchers never get this far without a camera; a camera unplugged between the
// launcher's check and the window's load does.
void TestCameraCapture::windowLoadedWithoutCameraSaysSo() {
    QFETCH(bool, configuration);
    CameraFixture fx;
    // The fixture installs no provider, so constructing the form directly skips the launcher's
    // presence check and reaches the form's own load-time check.
    std::unique_ptr<kestal::CameraForm> form;
    if (configuration)
        form = std::make_unique<kestal::frmCameraConfig>();
    else
        form = std::make_unique<frmCameraCapture>();
    const auto boxes = fx.prompter->messages();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QStringLiteral("No camera hardware detected"));
    QCOMPARE(boxes[0].icon, kv::MsgIcon::Critical);
    QCOMPARE(boxes[0].caption, kestal::AppTitle());
    // Without a camera the form has no preview window, yet it still registers itself as the
    // current form and disables its controls.
    QCOMPARE(form->CapWnd, nullptr);
    // Resetting the pointer must clear current, so the registration lasts exactly as long as the
    // form.
    QCOMPARE(kestal::CameraForm::current(), form.get());
    if (auto* config = qobject_cast<kestal::frmCameraConfig*>(form.get())) {
        QCOMPARE(config->mnuDrivers(0)->text(), QStringLiteral("<None>"));
        QVERIFY(!config->mnuDrivers(0)->isEnabled());
        QVERIFY(!config->mnuSource()->isEnabled());
    } else {
        QVERIFY(!static_cast<frmCameraCapture*>(form.get())->cmdCapture()->isEnabled());
    }
    form.reset();
    QCOMPARE(kestal::CameraForm::current(), nullptr);
}

void TestCameraCapture::captureTwiceHandsTheSecondFrameToTheTarget() {
    CameraFixture fx;
    fx.drivers({{0, {}}});
    QLabel target;
    qint64 first = -1;
    qint64 second = -1;
    // whenShown is armed before the launcher, which shows the form modally and returns only once
    // the form is hidden; the lambda runs from within that wait, and the checks after the launcher
    // read what it recorded.
    whenShown<frmCameraCapture>([&](frmCameraCapture* form) {
        QVERIFY(!form->cmdOK()->isEnabled());
        waitForFrameAfter(form, 0);
        // Each capture copies the preview's current frame into imgCapture, and OK becomes enabled
        // only after the first one.
        QTest::mouseClick(form->cmdCapture(), Qt::LeftButton);
        first = frameOf(form->imgCapture()->pixmap());
        QVERIFY(form->cmdOK()->isEnabled());
        waitForFrameAfter(form, first);
        QTest::mouseClick(form->cmdCapture(), Qt::LeftButton);
        second = frameOf(form->imgCapture()->pixmap());
        // Waiting for a newer frame between the captures makes their frame numbers differ, so
        // second > first shows the second capture replaced the first.
        QCOMPARE(form->imgCapture()->pixmap().size(), QSize(160, 120));
        QTest::mouseClick(form->cmdOK(), Qt::LeftButton);
    });
    kestal::LaunchImageCapture(nullptr, &target);
    QVERIFY2(first > 0 && second > first,
             qPrintable(QStringLiteral("%1 %2").arg(first).arg(second)));
    // Only the last capture reaches the target.
    QCOMPARE(frameOf(target.pixmap()), second);
    QVERIFY(fx.prompter->messages().isEmpty());
    // No box was raised, and the temporary bitmap used for the hand-over is gone from the
    // temporary folder.
    QCOMPARE(fx.leftovers(), QStringList());
}

void TestCameraCapture::failedSaveStillCountsAsCaptured() {
    CameraFixture fx;
    // Connected, but no frame ever arrives: there is nothing to save.
    fx.drivers({{0, {.stalled = true}}});
    frmCameraCapture form;
    form.show();
    // The stalled driver stays connected but never delivers a frame, so Capture has nothing to
    // save.
    QVERIFY(form.CapWnd && form.CapWnd->isConnected());
    QTest::mouseClick(form.cmdCapture(), Qt::LeftButton);
    const auto boxes = fx.prompter->messages();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QStringLiteral("Problem capturing image"));
    QCOMPARE(boxes[0].icon, kv::MsgIcon::Information);
    // Although saving failed and a box said so, the form still records a capture and enables OK,
    // and no partial file is left behind.
    QVERIFY(form.HasCaptureImage);
    QVERIFY(form.cmdOK()->isEnabled());
    QCOMPARE(fx.leftovers(), QStringList());
}

void TestCameraCapture::everyWayOutButOKIsCancel_data() {
    QTest::addColumn<QString>("way");
    // The OK row serves as the control: it is the only way out that should change the target.
    QTest::newRow("OK") << "ok";
    QTest::newRow("Cancel") << "cancel";
    QTest::newRow("close box") << "close";
    QTest::newRow("Escape") << "escape";
}

void TestCameraCapture::everyWayOutButOKIsCancel() {
    QFETCH(QString, way);
    CameraFixture fx;
    fx.drivers({{0, {}}});
    QLabel target;
    target.setPixmap(marker());
    bool stillLoaded = false;
    bool captured = false;
    whenShown<frmCameraCapture>([&](frmCameraCapture* form) {
        waitForFrameAfter(form, 0);
        QTest::mouseClick(form->cmdCapture(), Qt::LeftButton);
        // A capture is made before every way out, so the rows differ only in how the window is
        // left.
        if (way == QLatin1String("ok"))
            QTest::mouseClick(form->cmdOK(), Qt::LeftButton);
        else if (way == QLatin1String("cancel"))
            QTest::mouseClick(form->cmdCancel(), Qt::LeftButton);
        else if (way == QLatin1String("close"))
            form->close();
        else
            QTest::keyClick(form, Qt::Key_Escape);
        // Whatever the way out, the launcher still finds the window and its preview.
        QTRY_VERIFY(form->isHidden());
        // The form is hidden, not destroyed, so its preview and capture flag are still there when
        // the launcher reads them.
        stillLoaded = form->CapWnd != nullptr;
        captured = form->HasCaptureImage;
    });
    kestal::LaunchImageCapture(nullptr, &target);
    QVERIFY(stillLoaded);
    QVERIFY(captured);
    // Only the OK way may replace the marker; every other way counts as Cancel, even though an
    // image was captured.
    const bool delivered = target.pixmap().toImage() != marker().toImage();
    QCOMPARE(delivered, way == QLatin1String("ok"));
}

void TestCameraCapture::loadOpensThePreviewAndUnloadLetsItGo() {
    CameraFixture fx;
    auto drivers = fx.drivers({{0, {}}});
    auto form = std::make_unique<frmCameraCapture>();
    // Constructing the form loads it: it becomes current and connects, with Capture enabled and OK
    // disabled until something is captured.
    QCOMPARE(kestal::CameraForm::current(), form.get());
    QVERIFY(form->cmdCapture()->isEnabled());
    QVERIFY(!form->cmdOK()->isEnabled());
    // The preview window and the form carry different titles, and the preview sits at the origin
    // at 160 x 120 in a 16-bit format.
    QCOMPARE(form->CapWnd->windowTitle(), QStringLiteral("Kestal - Image Capture"));
    QCOMPARE(form->CapWnd->geometry(), QRect(0, 0, 160, 120));
    QCOMPARE(form->windowTitle(), QStringLiteral("Tollan - Image Capture"));
    capture::VideoFormat format;
    QVERIFY(form->CapWnd->GetVideoFormat(format));
    QCOMPARE(format.bitCount, qint16(16));
    QTRY_VERIFY(drivers[0]->framesMade() > 0);

    // Form_Unload drops the preview and clears current.
    form->Form_Unload();
    QCOMPARE(form->CapWnd, nullptr);
    QCOMPARE(kestal::CameraForm::current(), nullptr);
    // The frame count is sampled and checked again 200 ms later, so an unchanged count shows that
    // the driver itself stopped making frames.
    const qint64 made = drivers[0]->framesMade();
    QTest::qWait(200);
    QCOMPARE(drivers[0]->framesMade(), made);
}

void TestCameraCapture::cameraThatCannotBeUsedLeavesAWindowThatCancels() {
    CameraFixture fx;
    // The busy option makes the connection fail, yet the form is still constructed, with one box
    // and the reason placed in the preview's problem text.
    fx.drivers({{0, {.busy = true}}});
    frmCameraCapture form;
    const auto boxes = fx.prompter->messages();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QStringLiteral("ERROR: Could not connect to camera driver"));
    QCOMPARE(boxes[0].icon, kv::MsgIcon::Information);
    QCOMPARE(boxes[0].caption, kestal::AppTitle());
    // The preview area says why, in the window the user is looking at.
    QVERIFY(form.CapWnd->problem().contains(QStringLiteral("in use by another program")));
    // Cancel must still work on a window that never connected: it hides the window and sets
    // Cancelled.
    form.show();
    QTest::mouseClick(form.cmdCancel(), Qt::LeftButton);
    QVERIFY(form.isHidden());
    QVERIFY(form.Cancelled);
}

void TestCameraCapture::statusNewsReachesBoxOrTitleBar() {
    CameraFixture fx;
    auto drivers = fx.drivers({{0, {}}});
    frmCameraCapture form;
    form.show();
    QTRY_VERIFY(drivers[0]->framesMade() > 0);

    // A read failure is transient: it shows in the title bar only while it lasts and raises no
    // box.
    drivers[0]->failReads(true);
    QTRY_VERIFY(form.windowTitle().contains(QStringLiteral("cannot read a picture")));
    drivers[0]->failReads(false);
    QTRY_VERIFY(!form.windowTitle().contains(QStringLiteral("cannot read a picture")));
    QVERIFY(fx.prompter->messages().isEmpty());

    // Unplugging the camera raises exactly one box.
    drivers[0]->unplug();
    QTRY_COMPARE(fx.prompter->messages().size(), 1);
    const auto box = fx.prompter->messages().at(0);
    QVERIFY(box.text.contains(QStringLiteral("disconnected")));
    QCOMPARE(box.icon, kv::MsgIcon::Information);
    QCOMPARE(box.caption, kestal::AppTitle());
    // One box for one unplugging, and the window still answers Cancel.
    QTest::qWait(200);
    // After a further 200 ms there is still only one box, so later polls do not report the same
    // disconnection again.
    QCOMPARE(fx.prompter->messages().size(), 1);
    QTest::mouseClick(form.cmdCancel(), Qt::LeftButton);
    QVERIFY(form.Cancelled && form.isHidden());
}

QTEST_MAIN(TestCameraCapture)
#include "tst_camera_capture.moc"

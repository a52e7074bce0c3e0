// The camera-configuration window and the module's device list and preferred device, over
// test-pattern drivers in chosen slots; and the main window's Camera button.

#include "CameraFixture.h"
#include "CaptureWindow.h"
#include "RegistryUtils.h"
#include "frmCameraConfig.h"
#include "frmKestalMain.h"
#include "mdlKestalMain.h"
#include "mdlKvKestalCamUtils.h"

#include <QAction>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QTest>

using capture::TestPatternOptions;
using DriverSlots = QMap<int, TestPatternOptions>;
using kestal::frmCameraConfig;

namespace {

QString storedPreference() {
    brindle::RegistryUtils reg;
    return reg.GetREGSetting(QStringLiteral("Kestal"), QStringLiteral("Camera"),
                             QStringLiteral("PreferredDevice"), QStringLiteral("<none>"),
                             brindle::kvlRegHiveLocalMachine);
}

void storePreference(const QString& text) {
    brindle::RegistryUtils reg;
    reg.SetREGSetting(QStringLiteral("Kestal"), QStringLiteral("Camera"),
                      QStringLiteral("PreferredDevice"), text, brindle::kvlRegHiveLocalMachine);
}

// The index of the one ticked driver entry; -1 for none, -2 for more than one.
int tickedDriver(const frmCameraConfig& form) {
    int ticked = -1;
    // If entries 0 and 2 are ticked, ticked goes from -1 to 0 to -2, and later ticks keep it at -2
    // because it is no longer -1.
    for (int i = 0; i < form.mnuDriversCount(); ++i) {
        if (form.mnuDrivers(i)->isChecked())
            ticked = ticked == -1 ? i : -2;
    }
    return ticked;
}

TestPatternOptions named(const QString& name, const QString& version = QString()) {
    // Designated initialisers leave every other test-pattern option at its default.
    return {.name = name, .version = version};
}

} // namespace

class TestCameraConfig : public QObject {
    Q_OBJECT

private slots:
    void deviceListSkipsEmptySlots_data();
    void deviceListSkipsEmptySlots();
    void storedPreferenceChoosesTheDriver_data();
    void storedPreferenceChoosesTheDriver();
    void setPreferredDeviceKeepsOnlyZeroToNine_data();
    void setPreferredDeviceKeepsOnlyZeroToNine();
    void menuFollowsTheDevicesOnLoad();
    void choosingADriverStoresItsIndex_data();
    void choosingADriverStoresItsIndex();
    void sourceDialogChangesThePreviewLive();
    void unpluggedWhileSourceDialogIsOpen();
    void closeUnloadsAndLetsTheCameraGo();
    void mainWindowCameraButton_data();
    void mainWindowCameraButton();
};

void TestCameraConfig::deviceListSkipsEmptySlots_data() {
    QTest::addColumn<DriverSlots>("drivers");
    QTest::addColumn<QStringList>("expected");
    // A 200-character name is longer than the 127 characters the device list keeps.
    const QString longName(200, QLatin1Char('n'));
    QTest::newRow("none") << DriverSlots{} << QStringList();
    QTest::newRow("only slot 3") << DriverSlots{{3, named("Cam", "2.1")}} << QStringList{"Cam 2.1"};
    QTest::newRow("name without version") << DriverSlots{{0, named("Cam")}} << QStringList{"Cam"};
    // Slot 0 has a version but no name, so it is skipped, while slot 8, the last one, is still
    // listed.
    QTest::newRow("version without name is no camera")
        << DriverSlots{{0, named("", "1.0")}, {8, named("Last")}} << QStringList{"Last"};
    // The lengths 8 and 3 keep the embedded NULs in the strings, and only the text before each NUL
    // survives, giving "Cam" and "1" joined by a space.
    QTest::newRow("text after a NUL is dropped")
        << DriverSlots{{1,
                        named(QString::fromLatin1("Cam\0junk", 8), QString::fromLatin1("1\0x", 3))}}
        << QStringList{"Cam 1"};
    // Truncation cuts the name to its first 127 characters.
    QTest::newRow("long names keep 127 characters")
        << DriverSlots{{2, named(longName)}} << QStringList{longName.left(127)};
    // The list follows slot numbers, so slot 2's A comes before slot 7's B.
    QTest::newRow("slot order") << DriverSlots{{7, named("B")}, {2, named("A")}}
                                << QStringList{"A", "B"};
}

void TestCameraConfig::deviceListSkipsEmptySlots() {
    QFETCH(DriverSlots, drivers);
    QFETCH(QStringList, expected);
    CameraFixture fx;
    fx.drivers(drivers);
    const std::optional<QStringList> devices = kestal::GetCameraDevices();
    // Finding no camera yields no list at all rather than an empty one, and CameraPresent agrees.
    QCOMPARE(devices.has_value(), !expected.isEmpty());
    QCOMPARE(devices.value_or(QStringList()), expected);
    QCOMPARE(kestal::CameraPresent(), !expected.isEmpty());
}

void TestCameraConfig::storedPreferenceChoosesTheDriver_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("connected");
    // The preference is a position among present drivers, not a slot: with drivers in slots 1, 4
    // and 6, "2" connects the third, in slot 6, while "12", "-1" and "x" all fall back to position
    // 0.
    QTest::newRow("nothing stored") << QString() << 0;
    QTest::newRow("2") << "2" << 2;
    QTest::newRow("12") << "12" << 0;
    QTest::newRow("-1") << "-1" << 0;
    QTest::newRow("x") << "x" << 0;
}

void TestCameraConfig::storedPreferenceChoosesTheDriver() {
    QFETCH(QString, stored);
    QFETCH(int, connected);
    CameraFixture fx;
    fx.drivers({{1, named("A")}, {4, named("B")}, {6, named("C")}});
    // A null string writes nothing, so the first row reads back the default.
    if (!stored.isNull())
        storePreference(stored);
    frmCameraConfig form;
    QVERIFY(form.CapWnd->isConnected());
    QCOMPARE(tickedDriver(form), connected);
    capture::DriverCaps caps;
    QVERIFY(form.CapWnd->DriverGetCaps(caps));
    QCOMPARE(caps.deviceIndex, connected);
    QVERIFY(fx.prompter->messages().isEmpty());
}

void TestCameraConfig::setPreferredDeviceKeepsOnlyZeroToNine_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("stored");
    QTest::newRow("0") << 0 << "0";
    QTest::newRow("9") << 9 << "9";
    QTest::newRow("10") << 10 << "<none>";
    QTest::newRow("-1") << -1 << "<none>";
}

void TestCameraConfig::setPreferredDeviceKeepsOnlyZeroToNine() {
    QFETCH(int, index);
    QFETCH(QString, stored);
    CameraFixture fx;
    // The narrowing cast to qint16 matches the setter's parameter type and keeps -1 negative.
    kestal::SetPreferredDevice(static_cast<qint16>(index));
    QCOMPARE(storedPreference(), stored);
}

void TestCameraConfig::menuFollowsTheDevicesOnLoad() {
    CameraFixture fx;
    fx.drivers({{3, named("Only", "1.0")}});
    frmCameraConfig form;
    QCOMPARE(form.windowTitle(), QStringLiteral("Tollan - Camera Configuration"));
    QCOMPARE(form.CapWnd->windowTitle(), QStringLiteral("Kestal - Camera Configuration"));
    QCOMPARE(form.mnuDriversCount(), 1);
    QCOMPARE(form.mnuDrivers(0)->text(), QStringLiteral("Only 1.0"));
    QVERIFY(form.mnuDrivers(0)->isEnabled());
    // The first entry's position, not its slot, is what connected.
    QCOMPARE(tickedDriver(form), 0);
    // Source is enabled while Format is not, and the menus carry Ctrl+F4, Ctrl+F and Ctrl+S.
    QVERIFY(form.mnuSource()->isEnabled());
    QVERIFY(!form.mnuFormat()->isEnabled());
    QCOMPARE(form.mnuFile(0)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F4));
    QCOMPARE(form.mnuFormat()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    QCOMPARE(form.mnuSource()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    // The window fits around the 160 x 120 preview under its menu bar.
    form.show();
    // The preview sits under the menu bar, so with a MenuHeight of 25 the window would be 160 x
    // 145 and the preview would start at y = 25.
    QCOMPARE(form.CapWnd->size(), QSize(160, 120));
    QCOMPARE(form.size(), QSize(160, 120 + form.MenuHeight));
    QCOMPARE(form.CapWnd->mapTo(&form, QPoint(0, 0)).y(), form.MenuHeight);
}

void TestCameraConfig::choosingADriverStoresItsIndex_data() {
    QTest::addColumn<bool>("busy");
    QTest::newRow("free camera") << false;
    QTest::newRow("camera in use") << true;
}

void TestCameraConfig::choosingADriverStoresItsIndex() {
    QFETCH(bool, busy);
    CameraFixture fx;
    // The driver in slot 5 appears as menu entry 1; the busy row makes switching to it fail.
    fx.drivers({{0, named("A")}, {5, {.name = "B", .busy = busy}}});
    frmCameraConfig form;
    QCOMPARE(tickedDriver(form), 0);
    // Triggering a driver entry tries to connect to it.
    form.mnuDrivers(1)->trigger();
    if (busy) {
        const auto boxes = fx.prompter->messages();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, QStringLiteral("ERROR: Could not connect to camera driver"));
        QCOMPARE(boxes[0].icon, kv::MsgIcon::Information);
        // A failed switch writes no preference and leaves entry 0 ticked.
        QCOMPARE(storedPreference(), QStringLiteral("<none>"));
        QCOMPARE(tickedDriver(form), 0);
        return;
    }
    QVERIFY(fx.prompter->messages().isEmpty());
    // A successful switch stores the list position "1", not slot 5, and GetPreferredDevice reads
    // it back as a number.
    QCOMPARE(storedPreference(), QStringLiteral("1"));
    QCOMPARE(kestal::GetPreferredDevice(), qint16(1));
    QCOMPARE(tickedDriver(form), 1);
    capture::CaptureStatus status;
    QVERIFY(form.CapWnd->GetStatus(status));
    QCOMPARE(QSize(status.imageWidth, status.imageHeight), QSize(160, 120));
}

void TestCameraConfig::sourceDialogChangesThePreviewLive() {
    CameraFixture fx;
    fx.drivers({{0, {}}});
    frmCameraConfig form;
    form.show();
    // A point inside the white bar, clear of the counter band and the moving square.
    const QPoint white(5, 20);
    // Waits for a first frame before sampling; at default settings the sampled pixel is pure
    // white.
    QTRY_VERIFY(!form.CapWnd->currentFrame().isNull());
    QCOMPARE(form.CapWnd->currentFrame().pixelColor(white), QColor(Qt::white));
    // The source dialog is modal, so the handler is armed before the menu is triggered and is
    // matched by the dialog's object name.
    whenShown<QDialog>(
        [&](QDialog* dialog) {
            auto* brightness = dialog->findChild<QSlider*>(QStringLiteral("Brightness"));
            QVERIFY(brightness);
            // Lowering brightness must darken the preview while the dialog is still open.
            brightness->setValue(-100);
            QTRY_VERIFY(form.CapWnd->currentFrame().pixelColor(white).lightness() < 200);
            dialog->reject();
        },
        QStringLiteral("VideoSource"));
    form.mnuSource()->trigger();
    // The darker image remains after reject, so rejecting the dialog does not undo a change
    // already made.
    QVERIFY(form.CapWnd->currentFrame().pixelColor(white).lightness() < 200);
}

void TestCameraConfig::unpluggedWhileSourceDialogIsOpen() {
    CameraFixture fx;
    auto drivers = fx.drivers({{0, {}}});
    frmCameraConfig form;
    form.show();
    // changed starts true and is cleared only after the slider move returns, so a crash or a
    // failed check inside the handler leaves it true.
    bool changed = true;
    whenShown<QDialog>(
        [&](QDialog* dialog) {
            // Unplugging with the dialog open must raise a disconnection box and drop the
            // connection.
            drivers[0]->unplug();
            QTRY_COMPARE(fx.prompter->messages().size(), 1);
            QVERIFY(!form.CapWnd->isConnected());
            // The dialog still holds the device it was opened for; moving a setting now
            // must neither crash nor reach a later connection.
            dialog->findChild<QSlider*>(QStringLiteral("Brightness"))->setValue(50);
            // Reached only if moving the slider on a device that is already gone returned
            // normally.
            changed = false;
            dialog->reject();
        },
        QStringLiteral("VideoSource"));
    form.mnuSource()->trigger();
    QVERIFY(!changed);
    QVERIFY(fx.prompter->messages().at(0).text.contains(QStringLiteral("disconnected")));
}

void TestCameraConfig::closeUnloadsAndLetsTheCameraGo() {
    CameraFixture fx;
    auto drivers = fx.drivers({{0, {}}});
    bool previewing = false;
    whenShown<frmCameraConfig>([&](frmCameraConfig* form) {
        QTRY_VERIFY(drivers[0]->framesMade() > 0);
        previewing = true;
        // Ctrl+F4 is the first File entry's shortcut; closing the window unloads it.
        QTest::keyClick(form, Qt::Key_F4, Qt::ControlModifier);
    });
    kestal::LaunchCameraConfig(nullptr);
    QVERIFY(previewing);
    // Closing clears the current form, and a frame count that stays unchanged over 200 ms shows
    // that the camera was released.
    QCOMPARE(kestal::CameraForm::current(), nullptr);
    const qint64 made = drivers[0]->framesMade();
    QTest::qWait(200);
    QCOMPARE(drivers[0]->framesMade(), made);
}

void TestCameraConfig::mainWindowCameraButton_data() {
    QTest::addColumn<bool>("camera");
    QTest::newRow("camera") << true;
    QTest::newRow("no camera") << false;
}

void TestCameraConfig::mainWindowCameraButton() {
    QFETCH(bool, camera);
    CameraFixture fx;
    // In the camera row a single driver sits in slot 2, and the other row installs none.
    fx.drivers(camera ? DriverSlots{{2, {}}} : DriverSlots{});
    kestal::frmKestalMain main;
    // The first action button is Camera, enabled only when a camera is present.
    QPushButton* button = main.cmdAction(0);
    QCOMPARE(button->text(), QStringLiteral("Camera"));
    QCOMPARE(button->isEnabled(), camera);
    if (!camera)
        return;
    bool opened = false;
    whenShown<frmCameraConfig>([&](frmCameraConfig* form) {
        opened = true;
        // Triggering the first File entry closes the window, so click() returns and opened can be
        // checked.
        form->mnuFile(0)->trigger();
    });
    button->click();
    QVERIFY(opened);
}

QTEST_MAIN(TestCameraConfig)
#include "tst_camera_config.moc"

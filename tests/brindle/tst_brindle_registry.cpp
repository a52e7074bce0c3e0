// Settings in the store through RegistryUtils: key paths, hives, the default value "*",
// deletes, enumeration and saved window positions.

#include "HiveFolders.h"
#include "RegistryStore.h"
#include "RegistryUtils.h"
#include "ValueText.h"

#include <QtTest>

using brindle::RegistryUtils;
using kv::Value;

namespace {
// Every key the tests expect sits under this path in the chosen hive.
const QString kVendor = QStringLiteral("Software\\Orvane Software");

// Reads a value straight from the store, bypassing RegistryUtils, so tests can check where a
// setting really landed; gives nullopt when the key cannot be opened for reading, otherwise
// whatever queryValue reports for the name.
std::optional<QString> stored(reg::Hive hive, const QString& path, const QString& name) {
    const std::optional<reg::Key> key = reg::Key::open(hive, path, reg::Access::Read);
    return key ? key->queryValue(name) : std::nullopt;
}

// A plain QObject exposing the five position properties by name, so saving and restoring can be
// checked without any widget.
class Window : public QObject {
    Q_OBJECT
    Q_PROPERTY(double Top MEMBER top)
    Q_PROPERTY(double Left MEMBER left)
    Q_PROPERTY(double Height MEMBER height)
    Q_PROPERTY(double Width MEMBER width)
    Q_PROPERTY(int WindowState MEMBER state)
public:
    // These defaults are the expected values for any field a restore leaves untouched, and 400.5
    // checks that a fraction is saved as written.
    double top = 100, left = 200, height = 300, width = 400.5;
    int state = 2;
};

// A window whose height cannot be read or set.
class NoHeightWindow : public QObject {
    Q_OBJECT
    Q_PROPERTY(double Top MEMBER top)
    Q_PROPERTY(double Left MEMBER left)
    Q_PROPERTY(double Width MEMBER width)
    Q_PROPERTY(int WindowState MEMBER state)
public:
    // With no Height property, saving writes '@' in its place and restoring returns false while
    // still setting the other four.
    double top = 1, left = 2, width = 4;
    int state = 0;
};
} // namespace

class TestBrindleRegistry : public QObject {
    Q_OBJECT

private slots:
    void printAdjustmentDefaultsThenReadsBack();
    void keyPaths_data();
    void keyPaths();
    void hiveChoice_data();
    void hiveChoice();
    void emptyValueIsNotMissing();
    void defaultValueStar();
    void deleteSetting_data();
    void deleteSetting();
    void settingsAll();
    void savePositions();
    void restorePositions_data();
    void restorePositions();
    void restorePositionsOnAnObjectLackingAProperty();
};

// AdjustX is absent at first, so the given default "0" comes back; after the write the stored "-3"
// wins in the local machine hive, as the raw read confirms.
void TestBrindleRegistry::printAdjustmentDefaultsThenReadsBack() {
    HiveFolders folders;
    RegistryUtils ru;
    QCOMPARE(ru.GetREGSetting("Kestal", "Printer", "AdjustX", "0", brindle::kvlRegHiveLocalMachine),
             QStringLiteral("0"));
    QVERIFY(
        ru.SetREGSetting("Kestal", "Printer", "AdjustX", "-3", brindle::kvlRegHiveLocalMachine));
    QCOMPARE(ru.GetREGSetting("Kestal", "Printer", "AdjustX", "0", brindle::kvlRegHiveLocalMachine),
             QStringLiteral("-3"));
    QCOMPARE(stored(reg::Hive::LocalMachine, kVendor + "\\Kestal\\Printer", "AdjustX"),
             std::optional<QString>("-3"));
}

// An empty or missing application becomes GenericApp, a null one leaves only the vendor key and
// drops the section, and a null or empty section leaves the application key.
void TestBrindleRegistry::keyPaths_data() {
    QTest::addColumn<Value>("app");
    QTest::addColumn<Value>("section");
    QTest::addColumn<QString>("path");
    QTest::newRow("application and section")
        << Value("Kestal") << Value("Printer") << kVendor + "\\Kestal\\Printer";
    QTest::newRow("empty application")
        << Value("") << Value("Printer") << kVendor + "\\GenericApp\\Printer";
    QTest::newRow("missing application")
        << Value() << Value("Printer") << kVendor + "\\GenericApp\\Printer";
    QTest::newRow("null application drops the section")
        << Value::null() << Value("Printer") << kVendor;
    QTest::newRow("null section") << Value("Kestal") << Value::null() << kVendor + "\\Kestal";
    QTest::newRow("empty section") << Value("Kestal") << Value("") << kVendor + "\\Kestal";
    QTest::newRow("section with sub-key")
        << Value("Kestal") << Value("Camera\\Driver") << kVendor + "\\Kestal\\Camera\\Driver";
}

void TestBrindleRegistry::keyPaths() {
    QFETCH(Value, app);
    QFETCH(Value, section);
    QFETCH(QString, path);
    HiveFolders folders;
    RegistryUtils ru;
    // Writing without a hive argument lands in the current user hive, which the raw read checks at
    // the expected path.
    QVERIFY(ru.SetREGSetting(app, section, "Value", "x"));
    QCOMPARE(stored(reg::Hive::CurrentUser, path, "Value"), std::optional<QString>("x"));
    QCOMPARE(ru.GetREGSetting(app, section, "Value", "default"), QStringLiteral("x"));
}

// Only hive type 1 selects the local machine; 0 and the out-of-range 2 and -1 all fall back to the
// current user.
void TestBrindleRegistry::hiveChoice_data() {
    QTest::addColumn<int>("hiveType");
    QTest::addColumn<bool>("machine");
    QTest::newRow("current user") << 0 << false;
    QTest::newRow("local machine") << 1 << true;
    QTest::newRow("2 means current user") << 2 << false;
    QTest::newRow("-1 means current user") << -1 << false;
}

void TestBrindleRegistry::hiveChoice() {
    QFETCH(int, hiveType);
    QFETCH(bool, machine);
    HiveFolders folders;
    QVERIFY(RegistryUtils().SetREGSetting("Kestal", "Printer", "AdjustY", "5", hiveType));
    const QString path = kVendor + "\\Kestal\\Printer";
    QCOMPARE(stored(reg::Hive::LocalMachine, path, "AdjustY").has_value(), machine);
    QCOMPARE(stored(reg::Hive::CurrentUser, path, "AdjustY").has_value(), !machine);
}

// A stored empty string comes back as empty rather than replaced by the default, which applies
// only to AdjustY, never written.
void TestBrindleRegistry::emptyValueIsNotMissing() {
    HiveFolders folders;
    RegistryUtils ru;
    QVERIFY(ru.SetREGSetting("Kestal", "Printer", "AdjustX", ""));
    QCOMPARE(ru.GetREGSetting("Kestal", "Printer", "AdjustX", "0"), QString(""));
    QCOMPARE(ru.GetREGSetting("Kestal", "Printer", "AdjustY", "0"), QStringLiteral("0"));
}

// The name "*" addresses the key's unnamed default value, which reads back raw under the empty
// name and is entry 1 of the enumeration with an empty name.
void TestBrindleRegistry::defaultValueStar() {
    HiveFolders folders;
    RegistryUtils ru;
    QVERIFY(ru.SetREGSetting("Kestal", "Camera", "*", "default"));
    QVERIFY(ru.SetREGSetting("Kestal", "Camera", "PreferredDevice", "0"));
    QCOMPARE(ru.GetREGSetting("Kestal", "Camera", "*"), QStringLiteral("default"));
    QCOMPARE(stored(reg::Hive::CurrentUser, kVendor + "\\Kestal\\Camera", ""),
             std::optional<QString>("default"));
    const std::optional<brindle::SettingsArray> all = ru.GetREGSettingsAll("Kestal", "Camera");
    QVERIFY(all);
    QCOMPARE(all->name(1), QString(""));
    QCOMPARE(all->setting(1), QStringLiteral("default"));

    // Deleting "*" removes only the default value; PreferredDevice in the same key stays readable.
    QVERIFY(ru.DeleteREGSetting("Kestal", "Camera", "*"));
    QCOMPARE(ru.GetREGSetting("Kestal", "Camera", "*", "gone"), QStringLiteral("gone"));
    QCOMPARE(ru.GetREGSetting("Kestal", "Camera", "PreferredDevice"), QStringLiteral("0"));
}

// An empty or missing key deletes the whole section; a section holding a sub-key, a missing value,
// a missing section and a blank section all return false and delete nothing.
void TestBrindleRegistry::deleteSetting_data() {
    QTest::addColumn<Value>("section");
    QTest::addColumn<Value>("key");
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<QStringList>("left"); // "section/key" pairs still readable afterwards
    const QStringList all{"Printer/AdjustX", "Printer/AdjustY", "Camera/PreferredDevice"};
    QTest::newRow("one value") << Value("Printer") << Value("AdjustX") << true
                               << QStringList{"Printer/AdjustY", "Camera/PreferredDevice"};
    QTest::newRow("whole section")
        << Value("Printer") << Value("") << true << QStringList{"Camera/PreferredDevice"};
    QTest::newRow("whole section, key left out")
        << Value("Printer") << Value() << true << QStringList{"Camera/PreferredDevice"};
    QTest::newRow("section with sub-keys") << Value("Camera") << Value::null() << false << all;
    QTest::newRow("missing value") << Value("Printer") << Value("Nope") << false << all;
    QTest::newRow("missing section") << Value("Badge") << Value("") << false << all;
    QTest::newRow("blank section never names the application")
        << Value("") << Value("") << false << all;
}

void TestBrindleRegistry::deleteSetting() {
    QFETCH(Value, section);
    QFETCH(Value, key);
    QFETCH(bool, deleted);
    QFETCH(QStringList, left);
    HiveFolders folders;
    RegistryUtils ru;
    QVERIFY(ru.SetREGSetting("Kestal", "Printer", "AdjustX", "1"));
    QVERIFY(ru.SetREGSetting("Kestal", "Printer", "AdjustY", "2"));
    QVERIFY(ru.SetREGSetting("Kestal", "Camera", "PreferredDevice", "0"));
    // Camera\Driver gives Camera a sub-key, which is what blocks deleting Camera, and its value
    // must survive every row.
    QVERIFY(ru.SetREGSetting("Kestal", "Camera\\Driver", "Name", "v4l2"));

    // An empty key takes the two-argument form that deletes a section; otherwise a single value is
    // named.
    const bool result = key.isEmpty() ? ru.DeleteREGSetting("Kestal", section)
                                      : ru.DeleteREGSetting("Kestal", section, key);
    QCOMPARE(result, deleted);
    QStringList readable;
    for (const QString& pair :
         QStringList{"Printer/AdjustX", "Printer/AdjustY", "Camera/PreferredDevice"}) {
        const QStringList parts = pair.split('/');
        // "-" is never a stored value here, so getting it back means the setting is gone.
        if (ru.GetREGSetting("Kestal", parts[0], parts[1], "-") != "-") {
            readable.append(pair);
        }
    }
    QCOMPARE(readable, left);
    QCOMPARE(ru.GetREGSetting("Kestal", "Camera\\Driver", "Name"), QStringLiteral("v4l2"));
}

void TestBrindleRegistry::settingsAll() {
    HiveFolders folders;
    RegistryUtils ru;
    // With nothing stored, and then with only a sub-key under Printer, the enumeration gives
    // nullopt rather than an empty array.
    QVERIFY(!ru.GetREGSettingsAll("Kestal", "Printer"));
    QVERIFY(ru.SetREGSetting("Kestal", "Printer\\Sub", "x", "1"));
    QVERIFY2(!ru.GetREGSettingsAll("Kestal", "Printer"), "a key without values gives none");

    QVERIFY(ru.SetREGSetting("Kestal", "Printer", "AdjustY", "2"));
    QVERIFY(ru.SetREGSetting("Kestal", "Printer", "AdjustX", "-3"));
    // A value holding a NUL character; it reads back as "ab", cut at the NUL.
    QVERIFY(ru.SetREGSetting("Kestal", "Printer", "Tail", QString::fromUtf16(u"ab\0cd", 5)));
    const std::optional<brindle::SettingsArray> all = ru.GetREGSettingsAll("Kestal", "Printer");
    QVERIFY(all);
    // Indices are 1-based and follow the order of writing, so AdjustY written first is entry 1 and
    // AdjustX entry 2; at() with a name or setting selector matches name() and setting().
    QCOMPARE(all->count(), 3);
    QCOMPARE(all->at(brindle::kvlRegNameEntry, 1), QStringLiteral("AdjustY"));
    QCOMPARE(all->at(brindle::kvlRegSettingEntry, 1), QStringLiteral("2"));
    QCOMPARE(all->name(2), QStringLiteral("AdjustX"));
    QCOMPARE(all->setting(2), QStringLiteral("-3"));
    QCOMPARE(all->setting(3), QStringLiteral("ab"));
    // An index past the count, here 4 of 3, gives a null string rather than failing.
    QCOMPARE(all->name(4), QString());
}

void TestBrindleRegistry::savePositions() {
    HiveFolders folders;
    RegistryUtils ru;
    Window window;
    QVERIFY(ru.SavePositions("Kestal", "frmKestalMain", &window));
    // Stored text is top, left, height, width and state joined by commas and ended with ';', here
    // taken from the Window defaults.
    QCOMPARE(stored(reg::Hive::CurrentUser, kVendor + "\\Kestal\\Forms", "frmKestalMain"),
             std::optional<QString>("100,200,300,400.5,2;"));
    NoHeightWindow noHeight;
    QVERIFY(ru.SavePositions("Kestal", "frmOther", &noHeight));
    QCOMPARE(ru.GetREGSetting("Kestal", "Forms", "frmOther"), QStringLiteral("1,2,@,4,0;"));
    // A null object returns false and writes nothing, so the given default "unset" comes back.
    QVERIFY(!ru.SavePositions("Kestal", "frmNone", nullptr));
    QCOMPARE(ru.GetREGSetting("Kestal", "Forms", "frmNone", "unset"), QStringLiteral("unset"));
}

// Each row stores text, restores into a fresh Window and lists the five values expected; fields
// not given or not numbers keep the Window defaults.
void TestBrindleRegistry::restorePositions_data() {
    QTest::addColumn<QString>("text"); // as stored; "" for nothing stored
    QTest::addColumn<bool>("result");
    QTest::addColumn<QList<double>>("expected"); // top, left, height, width, state
    QTest::newRow("all fields") << "10,20,30,40,1;" << true << QList<double>{10, 20, 30, 40, 1};
    QTest::newRow("@ keeps the height")
        << "10,20,@,40,1;" << true << QList<double>{10, 20, 300, 40, 1};
    QTest::newRow("text after ; ignored")
        << "10,20,30,40,1;99,99" << true << QList<double>{10, 20, 30, 40, 1};
    // Only 11 is read, as top; "x" leaves left unchanged and the missing fields stay, yet the
    // restore still returns true.
    QTest::newRow("short and non-numeric")
        << "11,x" << true << QList<double>{11, 200, 300, 400.5, 2};
    QTest::newRow("fractions") << "1.5,2.25,3,4,0;" << true << QList<double>{1.5, 2.25, 3, 4, 0};
    // With no stored text the restore returns false and changes nothing.
    QTest::newRow("nothing stored") << "" << false << QList<double>{100, 200, 300, 400.5, 2};
}

void TestBrindleRegistry::restorePositions() {
    QFETCH(QString, text);
    QFETCH(bool, result);
    QFETCH(QList<double>, expected);
    HiveFolders folders;
    RegistryUtils ru;
    // An empty row means nothing is written, so the setting is absent rather than empty.
    if (!text.isEmpty()) {
        QVERIFY(ru.SetREGSetting("Kestal", "Forms", "frmKestalMain", text));
    }
    Window window;
    QCOMPARE(ru.RestorePositions("Kestal", "frmKestalMain", &window), result);
    QCOMPARE(
        (QList<double>{window.top, window.left, window.height, window.width, double(window.state)}),
        expected);
}

void TestBrindleRegistry::restorePositionsOnAnObjectLackingAProperty() {
    HiveFolders folders;
    RegistryUtils ru;
    QVERIFY(ru.SetREGSetting("Kestal", "Forms", "frmOther", "10,20,30,40,1;"));
    NoHeightWindow window;
    // The missing Height makes the call return false, but top, left, width and state are still
    // applied from the text.
    QVERIFY(!ru.RestorePositions("Kestal", "frmOther", &window));
    QCOMPARE((QList<double>{window.top, window.left, window.width, double(window.state)}),
             (QList<double>{10, 20, 40, 1}));
    // setProperty on an undeclared name would add a dynamic property; none may be created for
    // Height.
    QVERIFY(window.dynamicPropertyNames().isEmpty());
    QVERIFY(!ru.RestorePositions("Kestal", "frmOther", nullptr));
}

QTEST_GUILESS_MAIN(TestBrindleRegistry)
#include "tst_brindle_registry.moc"

// Keys, values and hives of the settings store.

#include "HiveFolders.h"
#include "RegistryStore.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

using reg::Access;
using reg::Hive;
using reg::Key;

namespace {
// Key path shared by most tests; the case tests below reach the same key with other spellings of
// it.
const QString kPrinter = QStringLiteral("Software\\Orvane Software\\Kestal\\Printer");

// Gives nullopt both when the key is missing and when the key has no such value, so tests cannot
// tell these two cases apart.
std::optional<QString> read(Hive hive, const QString& path, const QString& name) {
    const std::optional<Key> key = Key::open(hive, path, Access::Read);
    return key ? key->queryValue(name) : std::nullopt;
}

// Creates the key if it is absent, then sets the value; false if either step fails.
bool write(Hive hive, const QString& path, const QString& name, const QString& data) {
    const std::optional<Key> key = Key::create(hive, path);
    return key && key->setValue(name, data);
}

// Value names in the order that values() gives them; an empty list when the key cannot be opened.
QStringList valueNames(Hive hive, const QString& path) {
    QStringList names;
    if (const std::optional<Key> key = Key::open(hive, path, Access::Read)) {
        for (const reg::NamedValue& v : key->values()) {
            names.append(v.name);
        }
    }
    return names;
}
} // namespace

// Each test makes its own HiveFolders first, and hiveFilePath then reports files inside those
// folders.
class TestRegistryStore : public QObject {
    Q_OBJECT

private slots:
    void hiveFilesFollowTheEnvironment();
    void hiveFilesDefault();
    void valuesRoundTrip_data();
    void valuesRoundTrip();
    void namesIgnoreCaseAndKeepTheirs();
    void defaultValueHasTwoNames();
    void valuesKeepTheirOrder();
    void deleteValue();
    void deleteSubKey_data();
    void deleteSubKey();
    void emptyNamesInPathsAreRefused_data();
    void emptyNamesInPathsAreRefused();
    void readOnlyKeyRefusesChanges();
    void hivesAreSeparate();
    void frozenWriterGivesABoundedFailure();
};

void TestRegistryStore::hiveFilesFollowTheEnvironment() {
    HiveFolders folders;
    // Each hive has its own folder and file name, both taken from the folders HiveFolders
    // provides.
    QCOMPARE(reg::hiveFilePath(Hive::LocalMachine), folders.machine() + "/machine-settings.json");
    QCOMPARE(reg::hiveFilePath(Hive::CurrentUser), folders.user() + "/user-settings.json");

    // The folders are made on the first write.
    QVERIFY(write(Hive::LocalMachine, kPrinter, "AdjustX", "-3"));
    QVERIFY(QFile::exists(folders.machine() + "/machine-settings.json"));
    // A write to the machine hive creates only the machine folder; the user folder stays absent
    // until a user write.
    QVERIFY(!QFile::exists(folders.user()));
}

void TestRegistryStore::hiveFilesDefault() {
    // The temporary folder stands in for the user's config home, so the expected path is known.
    QTemporaryDir config;
    qunsetenv("KESTAL_MACHINE_SETTINGS_DIR");
    qputenv("KESTAL_USER_SETTINGS_DIR", ""); // empty counts as unset
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    // With its variable unset, the machine hive falls back to a fixed system path.
    QCOMPARE(reg::hiveFilePath(Hive::LocalMachine),
             QStringLiteral("/var/lib/kestal/machine-settings.json"));
    QCOMPARE(reg::hiveFilePath(Hive::CurrentUser), config.path() + "/kestal/user-settings.json");
    // The environment is process-wide, so the variables are cleared here to keep them out of later
    // slots.
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("KESTAL_USER_SETTINGS_DIR");
}

void TestRegistryStore::valuesRoundTrip_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("data");
    QTest::newRow("number text") << "AdjustX"
                                 << "-3";
    QTest::newRow("empty data") << "Empty"
                                << "";
    // Backslashes and quotes must come back unchanged although the file is JSON, which escapes
    // both.
    QTest::newRow("quotes and backslashes") << "Path"
                                            << "C:\\\"dir\"\\x";
    QTest::newRow("line breaks") << "Lines"
                                 << "one\r\ntwo\n";
    QTest::newRow("beyond latin-1") << "Name" << QString::fromUtf8("Müller 山田 😀");
    // The length 3 keeps the NUL inside the string; without it the literal would end at the NUL.
    QTest::newRow("embedded NUL") << "Nul" << QString::fromUtf16(u"a\0b", 3);
    // Backslash separates the parts of a key path, but inside a value name it is an ordinary
    // character.
    QTest::newRow("name with backslash") << "a\\b"
                                         << "x";
}

void TestRegistryStore::valuesRoundTrip() {
    QFETCH(QString, name);
    QFETCH(QString, data);
    HiveFolders folders;
    QVERIFY(write(Hive::CurrentUser, kPrinter, name, data));
    // The value is read back through a new Key opened separately from the one that wrote it.
    QCOMPARE(read(Hive::CurrentUser, kPrinter, name), std::optional<QString>(data));
}

void TestRegistryStore::namesIgnoreCaseAndKeepTheirs() {
    HiveFolders folders;
    QVERIFY(write(Hive::LocalMachine, kPrinter, "AdjustX", "1"));
    const QString otherCase = QStringLiteral("SOFTWARE\\orvane software\\KESTAL\\printer");
    // Both the path and the value name match without regard to case.
    QCOMPARE(read(Hive::LocalMachine, otherCase, "ADJUSTX"), std::optional<QString>("1"));

    QVERIFY(write(Hive::LocalMachine, otherCase, "adjustx", "2"));
    // A write through another spelling updates the existing value and keeps the name as first
    // written, AdjustX, with no second entry.
    QCOMPARE(valueNames(Hive::LocalMachine, kPrinter), QStringList{"AdjustX"});
    QCOMPARE(read(Hive::LocalMachine, kPrinter, "AdjustX"), std::optional<QString>("2"));
    const std::optional<Key> kestal =
        Key::open(Hive::LocalMachine, "Software\\Orvane Software\\Kestal", Access::Read);
    QVERIFY(kestal);
    // Key names keep their first spelling too: the sub-key is listed as Printer, not printer.
    QCOMPARE(kestal->subKeyNames(), QStringList{"Printer"});
}

void TestRegistryStore::defaultValueHasTwoNames() {
    HiveFolders folders;
    QVERIFY(write(Hive::CurrentUser, kPrinter, "*", "default"));
    // "*" and the empty name refer to one default value.
    QCOMPARE(read(Hive::CurrentUser, kPrinter, ""), std::optional<QString>("default"));
    QVERIFY(write(Hive::CurrentUser, kPrinter, "", "changed"));
    QCOMPARE(read(Hive::CurrentUser, kPrinter, "*"), std::optional<QString>("changed"));
    // However it was written, the default value is listed under the empty name, and only once.
    QCOMPARE(valueNames(Hive::CurrentUser, kPrinter), QStringList{""});
    const std::optional<Key> key = Key::open(Hive::CurrentUser, kPrinter, Access::ReadWrite);
    QVERIFY(key && key->deleteValue("*"));
    QCOMPARE(read(Hive::CurrentUser, kPrinter, ""), std::nullopt);
}

void TestRegistryStore::valuesKeepTheirOrder() {
    HiveFolders folders;
    for (const char* name : {"Zeta", "Alpha", "Mid"}) {
        QVERIFY(write(Hive::CurrentUser, kPrinter, name, "1"));
    }
    QVERIFY(write(Hive::CurrentUser, kPrinter, "Alpha", "2"));
    // Values stay in the order first written; rewriting Alpha keeps its place instead of moving it
    // to the end.
    QCOMPARE(valueNames(Hive::CurrentUser, kPrinter), (QStringList{"Zeta", "Alpha", "Mid"}));
}

void TestRegistryStore::deleteValue() {
    HiveFolders folders;
    QVERIFY(write(Hive::CurrentUser, kPrinter, "AdjustX", "1"));
    QVERIFY(write(Hive::CurrentUser, kPrinter, "AdjustY", "2"));
    const std::optional<Key> key = Key::open(Hive::CurrentUser, kPrinter, Access::ReadWrite);
    QVERIFY(key);
    // Deleting ignores case; the second call fails because the value is already gone.
    QVERIFY(key->deleteValue("adjustx"));
    QVERIFY(!key->deleteValue("AdjustX"));
    QCOMPARE(valueNames(Hive::CurrentUser, kPrinter), QStringList{"AdjustY"});
}

void TestRegistryStore::deleteSubKey_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("deleted");
    // Printer has values but no sub-keys, so it may be deleted.
    QTest::newRow("key with values, no sub-keys") << "Kestal\\Printer" << true;
    // Kestal still holds Printer, so it is refused.
    QTest::newRow("key with sub-keys") << "Kestal" << false;
    QTest::newRow("missing key") << "Kestal\\Camera" << false;
    // An empty target is refused rather than taken as the key itself.
    QTest::newRow("empty path") << "" << false;
}

void TestRegistryStore::deleteSubKey() {
    QFETCH(QString, target);
    QFETCH(bool, deleted);
    HiveFolders folders;
    QVERIFY(write(Hive::CurrentUser, kPrinter, "AdjustX", "1"));
    const QString vendor = QStringLiteral("Software\\Orvane Software");
    const std::optional<Key> key = Key::open(Hive::CurrentUser, vendor, Access::ReadWrite);
    QVERIFY(key);
    // Targets are paths relative to the vendor key opened above.
    QCOMPARE(key->deleteSubKey(target), deleted);
    // Printer is gone exactly when the delete succeeded.
    QCOMPARE(Key::open(Hive::CurrentUser, kPrinter, Access::Read).has_value(), !deleted);
    // Kestal survives in every row: even when Printer is deleted, its parent stays.
    QVERIFY(Key::open(Hive::CurrentUser, vendor + "\\Kestal", Access::Read));
}

void TestRegistryStore::emptyNamesInPathsAreRefused_data() {
    QTest::addColumn<QString>("path");
    // Each row puts an empty part into the path: before the first separator, after the last, or
    // between two.
    QTest::newRow("leading") << "\\Software\\X";
    QTest::newRow("trailing") << "Software\\X\\";
    QTest::newRow("doubled") << "Software\\\\X";
}

void TestRegistryStore::emptyNamesInPathsAreRefused() {
    QFETCH(QString, path);
    HiveFolders folders;
    QVERIFY(!Key::create(Hive::CurrentUser, path));
    QVERIFY(!Key::open(Hive::CurrentUser, path, Access::Read));
    // A refused path leaves no hive file behind: nothing is written for it.
    QVERIFY(!QFile::exists(reg::hiveFilePath(Hive::CurrentUser)));
}

void TestRegistryStore::readOnlyKeyRefusesChanges() {
    HiveFolders folders;
    QVERIFY(write(Hive::CurrentUser, kPrinter, "AdjustX", "1"));
    const std::optional<Key> key = Key::open(Hive::CurrentUser, kPrinter, Access::Read);
    QVERIFY(key);
    // A key opened with Access::Read refuses both changes, and the stored value stays 1.
    QVERIFY(!key->setValue("AdjustX", "2"));
    QVERIFY(!key->deleteValue("AdjustX"));
    QCOMPARE(read(Hive::CurrentUser, kPrinter, "AdjustX"), std::optional<QString>("1"));
}

void TestRegistryStore::hivesAreSeparate() {
    HiveFolders folders;
    QVERIFY(write(Hive::CurrentUser, kPrinter, "AdjustX", "user"));
    // A value written to one hive is not seen in the other, and writing the other hive leaves the
    // first unchanged.
    QCOMPARE(read(Hive::LocalMachine, kPrinter, "AdjustX"), std::nullopt);
    QVERIFY(write(Hive::LocalMachine, kPrinter, "AdjustX", "machine"));
    QCOMPARE(read(Hive::CurrentUser, kPrinter, "AdjustX"), std::optional<QString>("user"));
    QCOMPARE(read(Hive::LocalMachine, kPrinter, "AdjustX"), std::optional<QString>("machine"));
}

// A writer frozen while holding the lock (here a process that holds it and sleeps) makes
// other writers fail after a bounded wait; once it is gone, they write again.
void TestRegistryStore::frozenWriterGivesABoundedFailure() {
    HiveFolders folders;
    QVERIFY(write(Hive::CurrentUser, kPrinter, "AdjustX", "1"));
    // Runs flock on the hive's lock file, so the lock is held by another process.
    QProcess holder;
    // -o: the lock stays with flock itself, so killing it releases the lock.
    holder.start(
        QStringLiteral("flock"),
        {QStringLiteral("-o"), reg::hiveFilePath(Hive::CurrentUser) + QStringLiteral(".lock"),
         QStringLiteral("sh"), QStringLiteral("-c"), QStringLiteral("echo held; exec sleep 20")});
    // Waits for "held", which flock's command prints only once the lock is taken; without this
    // wait the write below could run first and succeed.
    QVERIFY(holder.waitForReadyRead(10000));
    // The write gives up rather than waiting for the lock; it must give up before the 20 seconds
    // of sleep end, or it would succeed once the lock is released.
    QVERIFY(!write(Hive::CurrentUser, kPrinter, "AdjustX", "2"));
    QCOMPARE(read(Hive::CurrentUser, kPrinter, "AdjustX"), std::optional<QString>("1"));
    holder.kill();
    // Waits for the holder to end, so the lock is really free before the next write.
    QVERIFY(holder.waitForFinished(10000));
    // Writing works again with no clean-up: the lock did not outlive its holder.
    QVERIFY(write(Hive::CurrentUser, kPrinter, "AdjustX", "3"));
    QCOMPARE(read(Hive::CurrentUser, kPrinter, "AdjustX"), std::optional<QString>("3"));
}

// Runs the slots in declaration order under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestRegistryStore)
#include "tst_registry_store.moc"

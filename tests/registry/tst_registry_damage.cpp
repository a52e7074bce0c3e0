// A hive file that cannot be parsed: reads fall back to defaults, and the next write keeps
// a copy of the bad file beside the new one.

#include "HiveFolders.h"
#include "RegistryStore.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using reg::Access;
using reg::Hive;
using reg::Key;

namespace {
// Key path under the LocalMachine hive, with backslashes between its parts; each doubled backslash
// in the literal is a C++ escape for a single one.
const QString kPrinter = QStringLiteral("Software\\Orvane Software\\Kestal\\Printer");

// Creates the key if it is absent and stores one text value; false if either step fails, so one
// QVERIFY around a call checks both steps.
bool write(const QString& name, const QString& data) {
    const std::optional<Key> key = Key::create(Hive::LocalMachine, kPrinter);
    return key && key->setValue(name, data);
}

// Gives an empty array when the file cannot be opened, so a missing file and an empty file read
// alike.
QByteArray contents(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncate is needed: without it, shorter bytes would leave the tail of the longer good file
// behind, and the file would not hold the damage the row names.
void replaceContents(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}
} // namespace

class TestRegistryDamage : public QObject {
    Q_OBJECT

private slots:
    void damagedHiveReadsAsEmpty_data();
    void damagedHiveReadsAsEmpty();
    void eachDamagedFileGetsItsOwnCopy();
    void failedChangeLeavesDamagedFileAlone();
    void leftoverTemporaryFileIsIgnoredThenRemoved();
};

// Each row names one way to spoil a valid hive, and damagedHiveReadsAsEmpty runs once per row.
void TestRegistryDamage::damagedHiveReadsAsEmpty_data() {
    QTest::addColumn<QString>("damage");
    QTest::newRow("truncated after one byte") << "cut:1";
    QTest::newRow("truncated half-way") << "cut:half";
    QTest::newRow("last byte missing") << "cut:-1";
    QTest::newRow("empty file") << "cut:0";
    QTest::newRow("not text") << "bytes";
    QTest::newRow("json of another kind") << "other";
    QTest::newRow("later format version") << "version";
    QTest::newRow("value data not text") << "number";
}

void TestRegistryDamage::damagedHiveReadsAsEmpty() {
    QFETCH(QString, damage);
    HiveFolders folders;
    // Two values, so that the file has something to cut half-way and so that the number row finds
    // AdjustY's quoted "2" to turn into a JSON number.
    QVERIFY(write("AdjustX", "-3"));
    QVERIFY(write("AdjustY", "2"));
    const QString file = reg::hiveFilePath(Hive::LocalMachine);
    const QByteArray good = contents(file);

    QByteArray bad;
    // This branch must come before the general cut: branch, because "half".toInt() gives 0 and the
    // row would then repeat cut:0.
    if (damage == "cut:half") {
        bad = good.left(good.size() / 2);
    } else if (damage.startsWith("cut:")) {
        const int n = damage.mid(4).toInt();
        // For n >= 0 the first n bytes are kept: cut:1 leaves one byte and cut:0 an empty file.
        bad = n < 0 ? good.left(good.size() + n) : good.left(n);
        // Trailing white space is no damage: the last byte must be the closing brace.
        bad = n < 0 ? good.trimmed().chopped(1) : bad;
    } else if (damage == "bytes") {
        bad = QByteArray("\x00\xff\xfe garbage", 12);
    } else if (damage == "other") {
        bad = R"({"root": {"name": "", "values": []}})";
    } else if (damage == "version") {
        // Depends on the writer spelling the field with exactly one space after the colon; if
        // nothing matches, bad stays equal to good and the check below fails the row.
        bad = QByteArray(good).replace("\"version\": 1", "\"version\": 2");
    } else if (damage == "number") {
        bad = QByteArray(good).replace("\"data\": \"2\"", "\"data\": 2");
    }
    // Keeps every row from testing a healthy hive by mistake, as happens when a replace finds no
    // match.
    QVERIFY(bad != good);
    replaceContents(file, bad);

    // Reads: the key is not there, as in an empty hive.
    QVERIFY(!Key::open(Hive::LocalMachine, kPrinter, Access::Read));
    // The empty path still opens the hive root although the file cannot be parsed.
    const std::optional<Key> root = Key::open(Hive::LocalMachine, "", Access::Read);
    QVERIFY(root);
    QVERIFY(root->subKeyNames().isEmpty());

    // The next write starts a new hive and keeps the bad file beside it.
    QVERIFY(write("AdjustX", "4"));
    // The copy holds the damaged bytes exactly as they were in the file.
    QCOMPARE(contents(file + ".bad"), bad);
    const std::optional<Key> key = Key::open(Hive::LocalMachine, kPrinter, Access::Read);
    QVERIFY(key);
    // Only the new value is there: AdjustY, written before the damage, is not carried over into
    // the new hive.
    QCOMPARE(key->values().size(), 1);
    QCOMPARE(key->queryValue("AdjustX"), std::optional<QString>("4"));
}

void TestRegistryDamage::eachDamagedFileGetsItsOwnCopy() {
    HiveFolders folders;
    const QString file = reg::hiveFilePath(Hive::LocalMachine);
    QVERIFY(write("AdjustX", "1"));
    replaceContents(file, "first damage");
    QVERIFY(write("AdjustX", "2"));
    replaceContents(file, "second damage");
    QVERIFY(write("AdjustX", "3"));
    QCOMPARE(contents(file + ".bad"), QByteArray("first damage"));
    // The second damaged file goes to .bad.2 and leaves the first copy untouched.
    QCOMPARE(contents(file + ".bad.2"), QByteArray("second damage"));
}

void TestRegistryDamage::failedChangeLeavesDamagedFileAlone() {
    HiveFolders folders;
    const QString file = reg::hiveFilePath(Hive::LocalMachine);
    QVERIFY(write("AdjustX", "1"));
    // Opened while the hive is still healthy, so the key already exists when the file is spoilt
    // under it.
    const std::optional<Key> root = Key::open(Hive::LocalMachine, "", Access::ReadWrite);
    QVERIFY(root);
    replaceContents(file, "damage");
    // This change fails, and a failed change must neither rewrite the damaged file nor move it
    // aside: the checks below show that only a write that succeeds leaves a .bad copy.
    QVERIFY(!root->deleteValue("AdjustX"));
    QCOMPARE(contents(file), QByteArray("damage"));
    QVERIFY(!QFile::exists(file + ".bad"));
}

void TestRegistryDamage::leftoverTemporaryFileIsIgnoredThenRemoved() {
    HiveFolders folders;
    QVERIFY(write("AdjustX", "1"));
    const QString file = reg::hiveFilePath(Hive::LocalMachine);
    // What a writer killed between writing its temporary file and renaming it leaves.
    const QString leftover = file + ".tmp-4242-abcdef";
    // Holds only the cut-off start of a hive, so any read that took this file for the hive would
    // fail to parse it.
    replaceContents(leftover, "{\"format\": \"kestal-se");

    const std::optional<Key> key = Key::open(Hive::LocalMachine, kPrinter, Access::Read);
    QVERIFY(key);
    // Reads still come from the real hive file and ignore the leftover.
    QCOMPARE(key->queryValue("AdjustX"), std::optional<QString>("1"));
    // A write removes the leftover; QDir::Files lists files only, so the hive file and its lock
    // must be the only files left in the folder.
    QVERIFY(write("AdjustY", "2"));
    QVERIFY(!QFile::exists(leftover));
    QCOMPARE(QDir(folders.machine()).entryList(QDir::Files),
             (QStringList{"machine-settings.json", "machine-settings.json.lock"}));
}

// Runs each private slot in declaration order under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestRegistryDamage)
#include "tst_registry_damage.moc"

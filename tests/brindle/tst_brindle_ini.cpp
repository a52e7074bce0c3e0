// INI files through RegistryUtils, with the Windows profile rules.

#include "RegistryUtils.h"
#include "ValueText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using brindle::RegistryUtils;
using kv::Value;

namespace {
// Returns "<missing>" when the file cannot be opened, so a missing file fails the comparison
// instead of matching empty contents.
QByteArray contents(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Reports success only when every byte was written.
bool writeFile(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Covers each reading rule: an entry before any section, keys that differ only in case, a line
// without "=", blanks around names and values, a quoted value, an empty value, a blank key, and a
// second section whose name differs only in case.
const QByteArray kSample = "orphan=before any section\n"
                           "[Main]\n"
                           "Key=first\n"
                           "KEY=second\n"
                           "JustText\n"
                           "  Spaced  =   some value  \n"
                           "Quoted=\"  kept blanks \"\n"
                           "Empty=\n"
                           "[Other]\n"
                           "a = 1\n"
                           "b=\n"
                           " = 3\n"
                           "\n"
                           "[main]\n"
                           "Late=ignored\n";
} // namespace

class TestBrindleIni : public QObject {
    Q_OBJECT

private slots:
    // The sample is rewritten before every test, so a test that checks the file stayed unchanged
    // starts from these exact bytes.
    void init() { QVERIFY(writeFile(sample(), kSample)); }

    void value_data();
    void value();
    void valueWithNullArgument();
    void sectionsAll();
    void valuesAll();
    void valuesAllWithoutEntries();
    void setValueKeepsEveryOtherLine_data();
    void setValueKeepsEveryOtherLine();
    void setValueCreatesTheFile();
    void setValueRefusesWhatWouldNotReadBack_data();
    void setValueRefusesWhatWouldNotReadBack();
    void pathsWithBackslashes();

private:
    // dir_ lives as long as the test object, so every test's files share one folder that is
    // removed at the end.
    QString sample() const { return dir_.filePath("sample.ini"); }
    QTemporaryDir dir_;
};

// Section and key names match in any case and the first match wins. A later "[main]" section is
// never read, and an entry before any section cannot be reached even with an empty section name.
void TestBrindleIni::value_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first match wins, any case") << "MAIN"
                                                << "key"
                                                << "first";
    QTest::newRow("names and value trimmed") << "main"
                                             << "Spaced"
                                             << "some value";
    QTest::newRow("enclosing quotes removed") << "Main"
                                              << "Quoted"
                                              << "  kept blanks ";
    QTest::newRow("empty value is a value") << "Main"
                                            << "Empty"
                                            << "";
    QTest::newRow("line without = is no key") << "Main"
                                              << "JustText"
                                              << "default";
    QTest::newRow("later section of the same name") << "Main"
                                                    << "Late"
                                                    << "default";
    QTest::newRow("before any section") << ""
                                        << "orphan"
                                        << "default";
    QTest::newRow("missing section") << "Nope"
                                     << "Key"
                                     << "default";
    QTest::newRow("missing key") << "Other"
                                 << "c"
                                 << "default";
}

// "default" is what comes back whenever no value is found.
void TestBrindleIni::value() {
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QCOMPARE(RegistryUtils().GetINIValue(section, key, "default", sample()), Value(expected));
}

// A missing file gives the default, but null in any argument gives null instead.
void TestBrindleIni::valueWithNullArgument() {
    RegistryUtils ru;
    QCOMPARE(ru.GetINIValue("Main", "Key", "d", dir_.filePath("missing.ini")), Value("d"));
    QVERIFY(ru.GetINIValue(Value::null(), "Key", "d", sample()).isNull());
    QVERIFY(ru.GetINIValue("Main", Value::null(), "d", sample()).isNull());
    QVERIFY(ru.GetINIValue("Main", "Key", Value::null(), sample()).isNull());
    QVERIFY(ru.GetINIValue("Main", "Key", "d", Value::null()).isNull());
}

// Sections are listed once each, in the spelling of their first appearance, so "[main]" adds
// nothing. A missing file, null, or a file without any section gives no list at all.
void TestBrindleIni::sectionsAll() {
    RegistryUtils ru;
    const std::optional<QStringList> sections = ru.GetINISectionsAll(sample());
    QVERIFY(sections);
    QCOMPARE(*sections, (QStringList{"Main", "Other"}));
    QVERIFY(!ru.GetINISectionsAll(dir_.filePath("missing.ini")));
    QVERIFY(!ru.GetINISectionsAll(Value::null()));
    QVERIFY(writeFile(dir_.filePath("none.ini"), "a=1\n"));
    QVERIFY(!ru.GetINISectionsAll(dir_.filePath("none.ini")));
}

// Entries are numbered from 1 and an empty value stays empty; the " = 3" line has a blank key and
// is skipped.
void TestBrindleIni::valuesAll() {
    const std::optional<brindle::SettingsArray> all =
        RegistryUtils().GetINIValuesAll("other", sample());
    QVERIFY(all);
    QCOMPARE(all->count(), 2);
    QCOMPARE(all->name(1), QStringLiteral("a"));
    QCOMPARE(all->setting(1), QStringLiteral("1"));
    QCOMPARE(all->name(2), QStringLiteral("b"));
    QCOMPARE(all->setting(2), QString());

    const std::optional<brindle::SettingsArray> main =
        RegistryUtils().GetINIValuesAll("Main", sample());
    QVERIFY(main);
    // Every entry, duplicates included, as the section holds them.
    QCOMPARE(main->count(), 5);
    QCOMPARE(main->name(2), QStringLiteral("KEY"));
    QCOMPARE(main->setting(4), QStringLiteral("\"  kept blanks \""));
}

// A section with no key=value lines gives no list, and so do a missing section, a null file name
// and a missing file.
void TestBrindleIni::valuesAllWithoutEntries() {
    RegistryUtils ru;
    QVERIFY(writeFile(dir_.filePath("bare.ini"), "[Bare]\njust text\n = 3\n[Next]\nx=1\n"));
    QVERIFY(!ru.GetINIValuesAll("Bare", dir_.filePath("bare.ini")));
    QVERIFY(!ru.GetINIValuesAll("Missing", sample()));
    QVERIFY(!ru.GetINIValuesAll("Main", Value::null()));
    QVERIFY(!ru.GetINIValuesAll("Main", dir_.filePath("missing.ini")));
}

// SetINIValue changes or inserts one line and keeps every other byte, line ends and non-UTF-8
// bytes included. A new key goes after the section's last entry, ahead of any blank line. A new
// section goes at the end, and new lines use the line end the file already uses.
void TestBrindleIni::setValueKeepsEveryOtherLine_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");
    // CRLF line ends, a comment line and a Latin-1 byte all have to come through byte for byte.
    const QByteArray crlf = "; comment\r\n[A]\r\nx=1\r\n\r\n[B]\r\ny=caf\xe9\r\n";
    QTest::newRow("replace, key spelling of the file")
        << crlf << "a"
        << "X"
        << "2" << QByteArray("; comment\r\n[A]\r\nx=2\r\n\r\n[B]\r\ny=caf\xe9\r\n");
    QTest::newRow("add after the last entry, before the blank line")
        << crlf << "A"
        << "z"
        << "3" << QByteArray("; comment\r\n[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=caf\xe9\r\n");
    // The new value is written as UTF-8, so ü becomes the two bytes C3 BC.
    QTest::newRow("add the section at the end")
        << crlf << "C"
        << "k" << QString::fromUtf8("Müller") << crlf + "[C]\r\nk=M\xc3\xbcller\r\n";
    // When appending after a last line with no line end, one is added first; when that line is
    // replaced instead, it is left without one.
    QTest::newRow("last line without line end") << QByteArray("[A]\nx=1") << "A"
                                                << "y"
                                                << "2" << QByteArray("[A]\nx=1\ny=2\n");
    QTest::newRow("replace the last line without line end") << QByteArray("[A]\nx=1") << "A"
                                                            << "x"
                                                            << "2" << QByteArray("[A]\nx=2");
    QTest::newRow("empty section") << QByteArray("[A]\n[B]\n") << "A"
                                   << "k"
                                   << "v" << QByteArray("[A]\nk=v\n[B]\n");
    QTest::newRow("only the first of duplicate sections")
        << QByteArray("[A]\nk=1\n[a]\nk=1\n") << "A"
        << "k"
        << "2" << QByteArray("[A]\nk=2\n[a]\nk=1\n");
}

// Each edit must also read back through GetINIValue, with "-" showing when it does not.
void TestBrindleIni::setValueKeepsEveryOtherLine() {
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    const QString file = dir_.filePath("edit.ini");
    QVERIFY(writeFile(file, before));
    QVERIFY(RegistryUtils().SetINIValue(section, key, value, file));
    QCOMPARE(contents(file), after);
    QCOMPARE(RegistryUtils().GetINIValue(section, key, "-", file), Value(value));
}

// A missing file is created with "\n" line ends, and a second key joins the same section; if the
// folder does not exist, the call fails.
void TestBrindleIni::setValueCreatesTheFile() {
    RegistryUtils ru;
    const QString file = dir_.filePath("new.ini");
    QVERIFY(ru.SetINIValue("Printer", "AdjustX", "1", file));
    QVERIFY(ru.SetINIValue("Printer", "AdjustY", "2", file));
    QCOMPARE(contents(file), QByteArray("[Printer]\nAdjustX=1\nAdjustY=2\n"));
    QVERIFY(!ru.SetINIValue("Printer", "AdjustX", "1", dir_.filePath("no/such/folder.ini")));
}

// Each of these would be read back as something else or not at all: line breaks, "=" in a key, a
// key starting with "[", "]" in a section, a blank key, an empty section, or null in any argument.
void TestBrindleIni::setValueRefusesWhatWouldNotReadBack_data() {
    QTest::addColumn<Value>("section");
    QTest::addColumn<Value>("key");
    QTest::addColumn<Value>("value");
    QTest::newRow("line break in value")
        << Value("Main") << Value("Key") << Value("x\n[Evil]\nk=v");
    QTest::newRow("carriage return in key") << Value("Main") << Value("K\rx") << Value("v");
    QTest::newRow("= in key") << Value("Main") << Value("a=b") << Value("v");
    QTest::newRow("key looks like a section") << Value("Main") << Value("[x") << Value("v");
    QTest::newRow("] in section") << Value("Ma]in") << Value("Key") << Value("v");
    QTest::newRow("blank key") << Value("Main") << Value("  ") << Value("v");
    QTest::newRow("empty section") << Value("") << Value("Key") << Value("v");
    QTest::newRow("null section") << Value::null() << Value("Key") << Value("v");
    QTest::newRow("null key") << Value("Main") << Value::null() << Value("v");
    QTest::newRow("null value") << Value("Main") << Value("Key") << Value::null();
}

// A refused write must leave the sample file byte for byte as init wrote it, and a null file name
// is refused as well.
void TestBrindleIni::setValueRefusesWhatWouldNotReadBack() {
    QFETCH(Value, section);
    QFETCH(Value, key);
    QFETCH(Value, value);
    QVERIFY(!RegistryUtils().SetINIValue(section, key, value, sample()));
    QCOMPARE(contents(sample()), kSample);
    QVERIFY(!RegistryUtils().SetINIValue("Main", "Key", "v", Value::null()));
}

// A backslash in a relative path counts as a folder separator, so "sub\x.ini" lands in sub/x.ini.
void TestBrindleIni::pathsWithBackslashes() {
    const QString start = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir_.path()));
    QVERIFY(QDir().mkdir("sub"));
    RegistryUtils ru;
    const bool written = ru.SetINIValue("S", "k", "v", "sub\\x.ini");
    // The folder is restored before QVERIFY, because a failing QVERIFY returns at once and would
    // leave the process in dir_.
    QDir::setCurrent(start);
    QVERIFY(written);
    QCOMPARE(contents(dir_.filePath("sub/x.ini")), QByteArray("[S]\nk=v\n"));
    // Reading also accepts a full path written with backslashes.
    QCOMPARE(ru.GetINIValue("S", "k", "-", QString(dir_.filePath("sub/x.ini")).replace('/', '\\')),
             Value("v"));
}

// Runs the tests under a QCoreApplication, with no GUI needed.
QTEST_GUILESS_MAIN(TestBrindleIni)
#include "tst_brindle_ini.moc"

// Criterion builders, text searches and folder/file helpers.
#include "Measures.h"
#include "ScriptedPrompter.h"
#include "mdlKvBaseFileUtils.h"
#include "mdlKvBaseSQLUtils.h"
#include "mdlKvBaseStringUtils.h"

#include <QtTest>

using namespace kv;
// Registers kv::Value with Qt's meta-type system so it can be a QTest data column and be read back
// with QFETCH.
Q_DECLARE_METATYPE(kv::Value)

class TstBaseHelpers : public QObject {
    Q_OBJECT
private slots:
    // Each row names which criterion builder to call, the value and field passed to it, and the
    // exact criterion text expected. The "datetimehash" routine turns both date flags on, and
    // "date" turns both off.
    void criteria_data() {
        QTest::addColumn<QString>("routine");
        QTest::addColumn<Value>("value");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");
        // One fixed moment is shared by the date rows so their expected texts line up: with hashes
        // and time it gives "#7/Dec/2026 14:03:00#", and without them only "7/Dec/2026".
        const Value dec7(QDateTime(QDate(2026, 12, 7), QTime(14, 3, 0)));
        QTest::newRow("number") << "number" << Value(42) << "VisitID"
                                << "VisitID=42";
        QTest::newRow("number null") << "number" << Value::null() << "VisitID"
                                     << "VisitID Is Null";
        QTest::newRow("number no field") << "number" << Value(42) << ""
                                         << "42";
        // A field of only spaces is trimmed to nothing, so the null case keeps its leading space
        // and reads " Is Null".
        QTest::newRow("null no field") << "number" << Value::null() << "  "
                                       << " Is Null";
        QTest::newRow("field trimmed") << "number" << Value(1) << " A "
                                       << "A=1";
        QTest::newRow("string") << "string" << Value("Acme") << "CompanyName"
                                << "CompanyName=\"Acme\"";
        // A double quote inside the text is doubled before the text is wrapped in quotes, so a"b
        // becomes "a""b".
        QTest::newRow("string quote doubled") << "string" << Value("a\"b") << "F"
                                              << "F=\"a\"\"b\"";
        QTest::newRow("date time hashes") << "datetimehash" << dec7 << "DateIn"
                                          << "DateIn=#7/Dec/2026 14:03:00#";
        QTest::newRow("date plain") << "date" << dec7 << "DateIn"
                                    << "DateIn=7/Dec/2026";
        // Text that reads as a date is converted and printed in the same layout; with no time part
        // it shows 00:00:00.
        QTest::newRow("date of text") << "datetimehash" << Value("07/12/26") << "D"
                                      << "D=#7/Dec/2026 00:00:00#";
        // Text that is not a date is passed through unquoted after the equals sign.
        QTest::newRow("not a date") << "date" << Value("soon") << "D"
                                    << "D=soon";
        QTest::newRow("date null") << "date" << Value::null() << "D"
                                   << "D Is Null";
    }
    // Dispatches on the routine column. Anything other than "number" or "string" goes to the date
    // builder, whose two boolean flags are both true only for "datetimehash".
    void criteria() {
        QFETCH(QString, routine);
        QFETCH(Value, value);
        QFETCH(QString, field);
        QFETCH(QString, expected);
        Value r;
        if (routine == "number") {
            r = KvSQLNumber(value, field);
        } else if (routine == "string") {
            r = KvSQLString(value, field);
        } else {
            r = KvSQLDate(value, routine == "datetimehash", routine == "datetimehash", field);
        }
        QCOMPARE(r.toText(), expected);
    }

    // The mode is cast to CompareMethod, where the row names show 0 as the case-sensitive binary
    // compare and 1 as the text compare. The second column is where the second match starts,
    // counted from 1, or 0 when there is no second match.
    void searches_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("find");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("second");
        // Overlapping matches count: in "aaa", "aa" is found at 1 and again at 2, so the count is
        // 2 and the second hit is at position 2.
        QTest::newRow("overlapping") << "aaa"
                                     << "aa" << 0 << 2 << 2;
        QTest::newRow("none") << "abc"
                              << "x" << 0 << 0 << 0;
        // In binary mode only the lowercase letters match, at 1 and 3, so the second hit is 3.
        // Text compare matches all three letters, which moves the second hit to 2.
        QTest::newRow("binary is case-sensitive") << "aAa"
                                                  << "a" << 0 << 2 << 3;
        QTest::newRow("text compare") << "aAa"
                                      << "a" << 1 << 3 << 2;
        // An empty search string yields no matches and no position, rather than a match at every
        // character.
        QTest::newRow("empty search") << "abc"
                                      << "" << 0 << 0 << 0;
    }
    void searches() {
        QFETCH(QString, text);
        QFETCH(QString, find);
        QFETCH(int, mode);
        QFETCH(int, count);
        QFETCH(int, second);
        QCOMPARE(KvCountStr(text, find, CompareMethod(mode)), count);
        QCOMPARE(KvInStrNth(text, find, 2, CompareMethod(mode)), second);
    }

    // Null converts to an empty string, non-numeric text converts to 0, and a blank string becomes
    // null. KvStripAtNul cuts the text at its first NUL character and leaves null as null.
    void conversions() {
        QCOMPARE(KvVarToStr(Value::null()), QString());
        QCOMPARE(KvVarToLong(Value("12")), 12);
        QCOMPARE(KvVarToLong(Value("x")), 0);
        QVERIFY(KvBlankToNull(Value("")).isNull());
        QCOMPARE(KvBlankToNull(Value("a")).toText(), QString("a"));
        QCOMPARE(KvStripAtNul(Value(QString("ab") + QChar(0) + "cd")).toText(), QString("ab"));
        QVERIFY(KvStripAtNul(Value::null()).isNull());
        // These rows imply 56.7 twips per millimetre: 10 mm is exactly 567, while 5 and 15 mm land
        // on .5 and so test the rounding.
        QCOMPARE(KvMMToTwips(10), 567);
        QCOMPARE(KvMMToTwips(5), 284);  // 283.5 rounds half to even
        QCOMPARE(KvMMToTwips(15), 850); // 850.5 rounds half to even
    }

    // Each path splits into four parts: a root (drive letter, server and share, or empty), a
    // folder with its leading and trailing separators, a bare name, and an extension with its dot.
    void splitPath_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("parts");
        // Only the last dot starts the extension, so "a.b.jpg" keeps "a.b" as the name.
        QTest::newRow("drive") << "C:\\Data\\Pics\\a.b.jpg"
                               << QStringList{"C:", "\\Data\\Pics\\", "a.b", ".jpg"};
        QTest::newRow("share") << "\\\\srv\\share\\dir\\f.txt"
                               << QStringList{"\\\\srv\\share", "\\dir\\", "f", ".txt"};
        QTest::newRow("posix") << "/var/lib/kestal/KestalDAT.MDB"
                               << QStringList{"", "/var/lib/kestal/", "KestalDAT", ".MDB"};
        // A name with no dot gets an empty extension, and a bare file name gets an empty root and
        // folder.
        QTest::newRow("no extension") << "/tmp/README" << QStringList{"", "/tmp/", "README", ""};
        QTest::newRow("name only") << "file.txt" << QStringList{"", "", "file", ".txt"};
    }
    void splitPath() {
        QFETCH(QString, path);
        QFETCH(QStringList, parts);
        QString d, f, n, e;
        QVERIFY(KvSplitPath(path, d, f, n, e));
        QCOMPARE((QStringList{d, f, n, e}), parts);
    }

    // The scripted prompter is installed first so any box the helpers raise is recorded instead of
    // shown; the final check requires that there were none.
    void files() {
        auto prompter = ScriptedPrompter::install();
        QTemporaryDir dir;
        const QString deep = dir.path() + "/one/two/";
        // Missing parents are created too, and a second call on a folder that already exists also
        // succeeds.
        QVERIFY(KvCreateDirectory(deep));
        QVERIFY(QFileInfo(dir.path() + "/one/two").isDir());
        QVERIFY(KvCreateDirectory(deep)); // already there
        // Surrounding spaces are trimmed and a separator is added only when one is missing; a
        // trailing backslash counts as present.
        QCOMPARE(KvAddSlash(" /a/b "), QString("/a/b/"));
        QCOMPARE(KvAddSlash("C:\\x\\"), QString("C:\\x\\"));

        // The checks expect the prefix cut to its first three characters, a .tmp extension, and
        // the file already created on disk when the flag is true.
        const Value tmp = KvGetTempFileName("Kestal", true);
        QVERIFY(!tmp.isNull());
        QVERIFY(QFileInfo(tmp.toText()).fileName().startsWith("Kes"));
        QVERIFY(tmp.toText().endsWith(".tmp"));
        QVERIFY(QFile::exists(tmp.toText()));
        KvEraseFile(tmp.toText());
        QVERIFY(!QFile::exists(tmp.toText()));
        // Erasing a file that does not exist raises no box, as the zero call count below confirms.
        KvEraseFile(dir.path() + "/missing.txt");
        QCOMPARE(prompter->calls().size(), 0);
    }

    // No path is the current folder: nothing to create, no box, and no folder named after
    // the first characters of the working folder (a drive on another system).
    void emptyPathIsTheCurrentFolder() {
        // The current folder is switched to a temporary one and restored before any check runs, so
        // a failing QVERIFY cannot leave the process in the wrong folder.
        auto prompter = ScriptedPrompter::install();
        QTemporaryDir dir;
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        // These are the first two characters of the temp path, a drive such as "C:" on Windows.
        // The test checks that this path exists afterwards exactly as it did before, so nothing
        // was created under that name.
        const QString drive = dir.path().left(2);
        const bool driveThere = QFileInfo::exists(drive);
        const bool created = KvCreateDirectory(QString());
        const bool blankCreated = KvCreateDirectory(QStringLiteral("  "));
        QDir::setCurrent(before);
        QVERIFY(created);
        QVERIFY(blankCreated);
        QCOMPARE(QFileInfo::exists(drive), driveThere);
        QCOMPARE(prompter->calls().size(), 0);
    }

    // Works as root too: a folder cannot be erased as a file, and a file blocks a folder.
    void failuresAreReported() {
        // Two failures are provoked, each expected to raise exactly one box: erasing a folder as
        // if it were a file, then creating a folder beneath a plain file.
        auto prompter = ScriptedPrompter::install();
        QTemporaryDir dir;
        const QString folder = dir.path() + "/a folder";
        QVERIFY(QDir().mkdir(folder));
        KvEraseFile(folder);
        QFile f(dir.path() + "/plain.txt");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // The path runs through a plain file, so creating the sub folder must fail and return
        // false.
        QVERIFY(!KvCreateDirectory(f.fileName() + "/sub/"));
        // The parent that failed is the one reported; nothing is reported twice.
        QCOMPARE(prompter->messages().size(), 2);
        QCOMPARE(prompter->messages()[0].caption, QString("Erase A File"));
        QVERIFY(
            prompter->messages()[0].text.startsWith("File=<" + folder + ">\r\nError Number=<70>"));
        QCOMPARE(prompter->messages()[1].caption, QString("Create Directory"));
        QVERIFY(prompter->messages()[1].text.startsWith("Param=<" + f.fileName() + "/>"));
    }
};

// Generates a main that runs the test class without creating a GUI application object.
QTEST_GUILESS_MAIN(TstBaseHelpers)
#include "tst_basehelpers.moc"

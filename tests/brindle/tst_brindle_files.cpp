// File-name splitting, path names, temporary files, the current folder and drive roots of
// FileUtils.

#include "FileUtils.h"
#include "ValueText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using brindle::FileUtils;
using kv::Value;

// Tests for FileUtils; some of them change the process's current folder and TMPDIR, which cleanup
// restores.
class TestBrindleFiles : public QObject {
    Q_OBJECT

private slots:
    // Remembered once, so each test that changes the current folder can be undone before the next
    // one starts.
    void initTestCase() { startFolder_ = QDir::currentPath(); }
    // Restoring the folder before the test's QTemporaryDir objects are removed keeps later tests
    // out of deleted folders. Unsetting TMPDIR keeps one test's temporary folder from steering
    // another.
    void cleanup() {
        QDir::setCurrent(startFolder_);
        qunsetenv("TMPDIR");
    }

    void splitFileName_data();
    void splitFileName();
    void splitFileNameSetsOnlyWhatIsAsked();
    void pathNames_data();
    void pathNames();
    void tempFileName_data();
    void tempFileName();
    void currentPath();
    void availableDrives();

private:
    QString startFolder_;
};

// SplitFileName splits Windows-style names into drive (a letter or \\server\share), a path ending
// in a backslash, a name, and an extension taken from the last dot, dot included. Only backslashes
// separate, so "/usr/lib/x" is all name. Blank and null input return false and leave every part
// untouched.
void TestBrindleFiles::splitFileName_data() {
    QTest::addColumn<Value>("file");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("drive");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("ext");
    // Only the last dot starts the extension, so "file.name" stays whole.
    QTest::newRow("drive letter") << Value("C:\\dir\\sub\\file.name.txt") << true << "C:"
                                  << "\\dir\\sub\\"
                                  << "file.name"
                                  << ".txt";
    QTest::newRow("share name") << Value("\\\\server\\share\\dir\\file") << true
                                << "\\\\server\\share"
                                << "\\dir\\"
                                << "file"
                                << "";
    QTest::newRow("share only") << Value("\\\\server\\share") << true << "\\\\server\\share"
                                << ""
                                << ""
                                << "";
    QTest::newRow("relative, blanks trimmed") << Value("  rel\\name  ") << true << ""
                                              << "rel\\"
                                              << "name"
                                              << "";
    // A dot inside a folder name is not an extension because it comes before the last backslash.
    QTest::newRow("dot in a folder") << Value("dir.d\\file") << true << ""
                                     << "dir.d\\"
                                     << "file"
                                     << "";
    QTest::newRow("trailing dot") << Value("name.") << true << ""
                                  << ""
                                  << "name"
                                  << ".";
    // A leading dot with nothing before it makes the whole name the extension.
    QTest::newRow("extension only") << Value(".profile") << true << ""
                                    << ""
                                    << ""
                                    << ".profile";
    QTest::newRow("forward slashes are no separators") << Value("/usr/lib/x.so") << true << ""
                                                       << ""
                                                       << "/usr/lib/x"
                                                       << ".so";
    QTest::newRow("blank") << Value("   ") << false << "-"
                           << "-"
                           << "-"
                           << "-";
    QTest::newRow("null") << Value::null() << false << "-"
                          << "-"
                          << "-"
                          << "-";
}

void TestBrindleFiles::splitFileName() {
    QFETCH(Value, file);
    // "-" marks a part that must be left as the caller had it.
    QString drive = "-";
    QString path = "-";
    QString name = "-";
    QString ext = "-";
    QTEST(FileUtils().SplitFileName(file, &drive, &path, &name, &ext), "found");
    QTEST(drive, "drive");
    QTEST(path, "path");
    QTEST(name, "name");
    QTEST(ext, "ext");
}

// A null pointer skips that part, and the call with only a file name still reports success.
void TestBrindleFiles::splitFileNameSetsOnlyWhatIsAsked() {
    QString ext;
    QVERIFY(FileUtils().SplitFileName("C:\\a\\b.txt", nullptr, nullptr, nullptr, &ext));
    QCOMPARE(ext, QStringLiteral(".txt"));
    QVERIFY(FileUtils().SplitFileName("C:\\a\\b.txt"));
}

// relative is joined to a fresh temporary folder; backslashes rewrites the path with Windows
// separators.
void TestBrindleFiles::pathNames_data() {
    QTest::addColumn<QString>("relative"); // to a temporary folder; "" for none
    QTest::addColumn<bool>("backslashes");
    QTest::addColumn<bool>("exists");
    QTest::newRow("existing file") << "file.txt" << false << true;
    QTest::newRow("existing file, backslashes") << "file.txt" << true << true;
    QTest::newRow("existing folder") << "" << false << true;
    QTest::newRow("missing file") << "missing.txt" << false << false;
}

// Both calls return an existing path unchanged, backslashes kept as given, and null for a path
// that does not exist; null or empty input also gives null.
void TestBrindleFiles::pathNames() {
    QFETCH(QString, relative);
    QFETCH(bool, backslashes);
    QFETCH(bool, exists);
    QTemporaryDir dir;
    QFile f(dir.filePath("file.txt"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    // An empty relative name stands for the temporary folder itself.
    QString path = relative.isEmpty() ? dir.path() : dir.filePath(relative);
    if (backslashes) {
        path.replace('/', '\\');
    }
    const Value expected = exists ? Value(path) : Value::null();
    FileUtils fu;
    QCOMPARE(fu.GetLongPathName(path), expected);
    QCOMPARE(fu.GetShortPathName(path), expected);
    QVERIFY(fu.GetLongPathName(Value::null()).isNull());
    QVERIFY(fu.GetShortPathName("").isNull());
}

// The prefix is cut to its first three characters, and useTmpDir chooses between TMPDIR and the
// current folder.
void TestBrindleFiles::tempFileName_data() {
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<bool>("useTmpDir");
    QTest::addColumn<QString>("start");
    QTest::newRow("default prefix, current folder") << "KvL" << false << "KvL";
    QTest::newRow("long prefix cut to three") << "Kestal" << true << "Kes";
    QTest::newRow("empty prefix") << "" << true << "";
}

void TestBrindleFiles::tempFileName() {
    QFETCH(QString, prefix);
    QFETCH(bool, useTmpDir);
    QFETCH(QString, start);
    QTemporaryDir temp;
    QTemporaryDir current;
    // TMPDIR and the current folder point to two different fresh folders, so the test can tell
    // which one received the file.
    qputenv("TMPDIR", temp.path().toLocal8Bit());
    QVERIFY(QDir::setCurrent(current.path()));

    FileUtils fu;
    const QString first = fu.GetTempFileName(prefix, useTmpDir);
    const QString second = fu.GetTempFileName(prefix, useTmpDir);
    // Each call must pick a new name and create an empty file there ending in .tmp. Paths are
    // compared in canonical form, which resolves links in the temporary folder's path.
    QVERIFY(first != second);
    for (const QString& made : {first, second}) {
        const QFileInfo info(made);
        QVERIFY2(info.exists(), qPrintable(made));
        QCOMPARE(info.size(), 0);
        QCOMPARE(info.canonicalPath(),
                 QFileInfo(useTmpDir ? temp.path() : current.path()).canonicalFilePath());
        QVERIFY(info.fileName().startsWith(start));
        QCOMPARE(info.suffix(), QStringLiteral("tmp"));
    }
}

// Compared in canonical form because the returned text may spell the same folder through a link.
void TestBrindleFiles::currentPath() {
    QTemporaryDir dir;
    QVERIFY(QDir::setCurrent(dir.path()));
    QCOMPARE(QFileInfo(FileUtils().GetCurrentPath().toText()).canonicalFilePath(),
             QFileInfo(dir.path()).canonicalFilePath());
}

// The list must contain the root "/" and must hold each drive only once.
void TestBrindleFiles::availableDrives() {
    const std::optional<QStringList> drives = FileUtils().GetAvailableDrives();
    QVERIFY(drives);
    QVERIFY(drives->contains(QStringLiteral("/")));
    QStringList unique = *drives;
    QCOMPARE(unique.removeDuplicates(), 0);
}

QTEST_GUILESS_MAIN(TestBrindleFiles)
#include "tst_brindle_files.moc"

// kestaldb end to end: each command run as its own process on temporary folders, with its
// output, its exit code and what it leaves in the folder.
#include "KestalDataFile.h"
#include "KestalSchema.h"

#include <QImage>
#include <QProcess>
#include <QtTest>

namespace {

// code is -1 when the program did not end normally, so a crash never looks like a real exit code.
struct Run {
    int code = -1;
    QString out;
    QString err;
};

// Runs the tool at the path KESTALDB_PROGRAM with the given arguments, waiting up to 60 seconds.
// Both output streams are decoded with the local 8-bit encoding.
Run kestaldb(const QStringList& args) {
    QProcess p;
    p.start(KESTALDB_PROGRAM, args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardOutput()),
            QString::fromLocal8Bit(p.readAllStandardError())};
}

// An unreadable or missing file reads as an empty array. So a file that is absent both before and
// after a run compares equal.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The data file is opened through the engine's first workspace, using the data file's password in
// the connect string.
std::shared_ptr<dao::Database> open(const QString& folder) {
    return dao::Engine::instance().workspace(0).OpenDatabase(
        QDir(folder).filePath(kestal::DataFileName()), 0, false,
        ";pwd=" + kestal::DataFilePassword());
}

// A snapshot's RecordCount counts only rows already visited, so it first moves to the last row. An
// empty result skips MoveLast and counts 0. Both the recordset and the database are closed before
// returning.
int countOf(const QString& folder, const QString& sql) {
    auto db = open(folder);
    auto rs = db->OpenRecordset(sql, dao::dbOpenSnapshot);
    int n = 0;
    if (!rs->EOF()) {
        rs->MoveLast();
        n = rs->RecordCount();
    }
    rs->Close();
    db->Close();
    return n;
}

} // namespace

class TstKestalDb : public QObject {
    Q_OBJECT

    // A folder with a new data file in it.
    QString created(QTemporaryDir& dir) {
        // A failed create only logs the tool's error output and still returns the path, so the
        // checks that follow fail on their own.
        const Run r = kestaldb({"create", dir.path()});
        if (r.code != 0)
            qWarning() << r.err;
        return dir.path();
    }

private slots:
    // A fresh create should exit 0, name the data file, be at the current schema version and
    // verify with no problems. It should hold exactly one visit type marked 's' and at least four
    // in all.
    void createMakesFileVisitTypesAndPictures() {
        QTemporaryDir dir;
        const Run r = kestaldb({"create", dir.path()});
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.contains("KestalDAT.MDB"));

        auto db = open(dir.path());
        QCOMPARE(kestal::schema::version(*db), kestal::schema::CurrentVersion);
        QVERIFY(kestal::schema::verify(*db).isEmpty());
        db->Close();
        QCOMPARE(countOf(dir.path(), "SELECT * FROM vwVisitTypes WHERE VTIndicator = 's'"), 1);
        QVERIFY(countOf(dir.path(), "SELECT * FROM vwVisitTypes") >= 4);

        const QDir pics(dir.filePath("Cache.PIC"));
        const QList<std::tuple<QString, QString, QSize>> pictures = {
            {"DEF101.jpg", "DEF001.jpg", QSize(160, 120)},
            {"DEF102.jpg", "DEF002.jpg", QSize(200, 60)}};
        // Each factory picture must load as a JPEG of the stated size. Its working copy must match
        // it byte for byte.
        for (const auto& [factory, working, size] : pictures) {
            QImage img;
            QVERIFY2(img.load(pics.filePath(factory), "JPG"), qPrintable(factory));
            QCOMPARE(img.size(), size);
            QCOMPARE(contents(pics.filePath(working)), contents(pics.filePath(factory)));
        }
        // Drawn, not blank: the silhouette is darker than its backdrop.
        const QImage silhouette(pics.filePath("DEF101.jpg"));
        // The pixel at (80, 44) in the 160 by 120 picture must be at least 40 grey levels darker
        // than the corner pixel at (5, 5).
        QVERIFY(qGray(silhouette.pixel(80, 44)) + 40 < qGray(silhouette.pixel(5, 5)));
    }

    // A second create must exit 2 with "already exists". It must leave the data file's bytes
    // unchanged, and leave a working picture the site has edited alone.
    void createNeverOverwrites() {
        QTemporaryDir dir;
        created(dir);
        const QString file = dir.filePath(kestal::DataFileName());
        const QByteArray before = contents(file);
        QFile logo(dir.filePath("Cache.PIC/DEF002.jpg"));
        QVERIFY(logo.open(QIODevice::WriteOnly));
        logo.write("the site's own logo");
        logo.close();

        const Run r = kestaldb({"create", dir.path()});
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains("already exists"), qPrintable(r.err));
        QCOMPARE(contents(file), before);
        QCOMPARE(contents(dir.filePath("Cache.PIC/DEF002.jpg")), QByteArray("the site's own logo"));
    }

    // Creating beside pictures a site already has keeps its working copies.
    void createKeepsExistingWorkingPictures() {
        // Here only Cache.PIC exists beforehand. So create succeeds, keeps the site's own
        // DEF002.jpg, and still writes the factory DEF102.jpg.
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("Cache.PIC"));
        QFile logo(dir.filePath("Cache.PIC/DEF002.jpg"));
        QVERIFY(logo.open(QIODevice::WriteOnly));
        logo.write("kept");
        logo.close();
        QCOMPARE(kestaldb({"create", dir.path()}).code, 0);
        QCOMPARE(contents(dir.filePath("Cache.PIC/DEF002.jpg")), QByteArray("kept"));
        QVERIFY(QImage(dir.filePath("Cache.PIC/DEF102.jpg")).size() == QSize(200, 60));
    }

    // demo must fill the current, future and history lists, with both bookout modes N and A, and
    // no history row may lack a visitor, company or visit type. The file must then pass check, and
    // a second demo must exit 4.
    void demoAddsListsForEveryPage() {
        QTemporaryDir dir;
        const QString folder = created(dir);
        const Run r = kestaldb({"demo", folder});
        QCOMPARE(r.code, 0);
        QVERIFY(countOf(folder, "SELECT * FROM vwVisitsCurrent") > 0);
        QVERIFY(countOf(folder, "SELECT * FROM vwVisitsFuture") > 0);
        QVERIFY(countOf(folder, "SELECT * FROM vwVisitsHistory WHERE BookoutMode = 'N'") > 0);
        QVERIFY(countOf(folder, "SELECT * FROM vwVisitsHistory WHERE BookoutMode = 'A'") > 0);
        QCOMPARE(countOf(folder, "SELECT * FROM vwVisitsHistory WHERE VisitorName Is Null OR "
                                 "CompanyName Is Null OR VTIndicator Is Null"),
                 0);
        QCOMPARE(kestaldb({"check", folder}).code, 0);

        const Run again = kestaldb({"demo", folder});
        QCOMPARE(again.code, 4);
        QVERIFY2(again.err.contains("already holds"), qPrintable(again.err));
    }

    void visitTypes() {
        QTemporaryDir dir;
        const QString folder = created(dir);
        // After add, list must show the code, then spaces, then the name on a line of its own.
        QCOMPARE(kestaldb({"visit-types", "add", "VIP", "Guest of honour", folder}).code, 0);
        Run list = kestaldb({"visit-types", "list", folder});
        QCOMPARE(list.code, 0);
        QVERIFY2(list.out.contains(QRegularExpression("^VIP +Guest of honour$",
                                                      QRegularExpression::MultilineOption)),
                 qPrintable(list.out));
        // Renaming "vip" reaches the code added as "VIP", so codes are matched regardless of case.
        QCOMPARE(kestaldb({"visit-types", "rename", "vip", "Honoured guest", folder}).code, 0);
        list = kestaldb({"visit-types", "list", folder});
        QVERIFY(list.out.contains("Honoured guest"));
        QVERIFY(!list.out.contains("Guest of honour"));
    }

    // Exit 4 means the file refused the change; exit 1 is a usage error. "v" clashes with an
    // existing code in another case, and a 33-character name is too long. Rows without a folder
    // are refused before any folder is needed.
    void visitTypeRefusals_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("withFolder");
        QTest::newRow("code in use, other case")
            << QStringList{"add", "v", "Vendor"} << 4 << "already exists" << true;
        QTest::newRow("code too long")
            << QStringList{"add", "LONGER", "x"} << 4 << "longer than" << true;
        QTest::newRow("blank name")
            << QStringList{"add", "Q", "  "} << 4 << "must not be blank" << true;
        QTest::newRow("name too long")
            << QStringList{"add", "Q", QString(33, 'n')} << 4 << "longer than" << true;
        QTest::newRow("rename unknown")
            << QStringList{"rename", "ZZ", "x"} << 4 << "no visit type" << true;
        QTest::newRow("no action") << QStringList{} << 1 << "needs list, add or rename" << false;
        QTest::newRow("unknown action") << QStringList{"remove", "V"} << 1 << "unknown" << true;
        QTest::newRow("add without name")
            << QStringList{"add", "Q"} << 1 << "needs CODE and NAME" << false;
    }
    void visitTypeRefusals() {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, message);
        QFETCH(bool, withFolder);
        // The folder is static, so it is created once and shared by every row. The count of 5
        // therefore also shows that no earlier row added a type.
        static QTemporaryDir dir;
        static const QString folder = created(dir);
        const Run r = kestaldb(QStringList{"visit-types"} + args +
                               (withFolder ? QStringList{folder} : QStringList{}));
        QCOMPARE(r.code, code);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QCOMPARE(countOf(folder, "SELECT * FROM vwVisitTypes"), 5);
    }

    // Every command that needs a data file refuses clearly when it cannot have one.
    void refusals_data() {
        // Each of the four commands meets four broken setups, and each must exit 2. create is
        // tried only on a missing folder. A newer file stops demo with 2 and upgrade with 4.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        const QStringList commands[] = {{"check"}, {"demo"}, {"upgrade"}, {"visit-types", "list"}};
        for (const QStringList& c : commands) {
            const QByteArray name = c.join(' ').toUtf8();
            QTest::addRow("%s: missing folder", name.constData())
                << "no folder" << c << 2 << "does not exist";
            QTest::addRow("%s: no data file", name.constData())
                << "empty" << c << 2 << "there is no data file";
            QTest::addRow("%s: wrong password", name.constData())
                << "other password" << c << 2 << "another password";
            QTest::addRow("%s: not a data file", name.constData())
                << "garbage" << c << 2 << "damaged or it is not";
        }
        QTest::newRow("create: missing folder")
            << "no folder" << QStringList{"create"} << 2 << "does not exist";
        QTest::newRow("demo: newer file") << "newer" << QStringList{"demo"} << 2 << "newer version";
        QTest::newRow("upgrade: newer file")
            << "newer" << QStringList{"upgrade"} << 4 << "newer than this program";
    }
    void refusals() {
        QFETCH(QString, setup);
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QString folder = dir.path();
        const QString file = dir.filePath(kestal::DataFileName());
        // "empty" needs no setup: the temporary folder simply has no data file. The other setups
        // write a file the tool must not accept.
        if (setup == "no folder") {
            folder = dir.filePath("not/there");
        } else if (setup == "other password") {
            dao::Engine::instance().workspace(0).CreateDatabase(file, ";pwd=other")->Close();
        } else if (setup == "garbage") {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The file is closed when f goes out of scope at the end of this branch, before the
            // tool runs.
            f.write(QByteArray(3000, 'x'));
        } else if (setup == "newer") {
            created(dir);
            auto db = open(folder);
            db->SetProperty(kestal::schema::versionPropertyName(),
                            kestal::schema::CurrentVersion + 1);
            db->Close();
        }
        // The file's bytes are taken before the run and must be identical after it. Where there is
        // no file, both sides are empty.
        const QByteArray before = contents(file);
        const Run r = kestaldb(args + QStringList{folder});
        QCOMPARE(r.code, code);
        // Every refusal message must start with "kestaldb: ".
        QVERIFY2(r.err.startsWith("kestaldb: "), qPrintable(r.err));
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QCOMPARE(contents(file), before);
    }

    // Damage inside the file (past what opening it reads) is found by the check.
    void checkFindsDamage() {
        QTemporaryDir dir;
        const QString folder = created(dir);
        QCOMPARE(kestaldb({"demo", folder}).code, 0);
        QFile f(dir.filePath(kestal::DataFileName()));
        QVERIFY(f.open(QIODevice::ReadWrite));
        const qint64 size = f.size();
        QVERIFY(size > qint64(4) * 1024);
        // This overwrites 200 bytes starting 100 bytes into the last 1 KiB. For a file of 8192
        // bytes, that is bytes 7268 to 7467. The file must be over 4 KiB, so the damage lies past
        // the start of the file.
        f.seek(size - 1024 + 100);
        f.write(QByteArray(200, '\x5a'));
        f.close();
        const Run r = kestaldb({"check", folder});
        // Damage found by check gives exit 3 and "has problems".
        QCOMPARE(r.code, 3);
        QVERIFY2(r.err.contains("has problems"), qPrintable(r.err));
    }

    void upgradeOfACurrentFile() {
        QTemporaryDir dir;
        const QString folder = created(dir);
        const Run r = kestaldb({"upgrade", folder});
        QCOMPARE(r.code, 0);
        // Upgrading a file already at the current version must succeed and say it is up to date.
        QVERIFY(r.out.contains("up to date"));
    }

    void helpForEveryCommand_data() {
        QTest::addColumn<QString>("command");
        for (const char* c : {"create", "visit-types", "demo", "check", "upgrade", "folder"})
            QTest::newRow(c) << QString(c);
    }
    // Both --help and -h must exit 0 and print usage that starts with the command's name. The
    // general --help must list each command indented by two spaces and followed by a space.
    void helpForEveryCommand() {
        QFETCH(QString, command);
        for (const char* flag : {"--help", "-h"}) {
            const Run r = kestaldb({command, flag});
            QCOMPARE(r.code, 0);
            QVERIFY2(r.out.startsWith("Usage: kestaldb " + command), qPrintable(r.out));
        }
        const Run overview = kestaldb({"--help"});
        QCOMPARE(overview.code, 0);
        QVERIFY(overview.out.contains("  " + command + " "));
    }

    // Run from the build, the data folder is the tool's own folder, where `make run` keeps
    // the demo file.
    void folderOfABuild() {
        const Run r = kestaldb({"folder"});
        QCOMPARE(r.code, 0);
        // Without a folder argument, folder prints the directory holding the program itself.
        QCOMPARE(r.out.trimmed(), QFileInfo(KESTALDB_PROGRAM).absolutePath());
    }

    void usageErrors_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing") << QStringList{} << "no command given";
        QTest::newRow("unknown command") << QStringList{"drop"} << "unknown command 'drop'";
        QTest::newRow("unknown option") << QStringList{"check", "--force"} << "unknown option";
        QTest::newRow("too many") << QStringList{"check", "/tmp", "/tmp"} << "too many arguments";
        QTest::newRow("folder takes none") << QStringList{"folder", "/tmp"} << "too many arguments";
    }
    // Every usage error exits 1, names the problem and points to --help.
    void usageErrors() {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const Run r = kestaldb(args);
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY(r.err.contains("--help"));
    }
};

// No window is shown here, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TstKestalDb)
#include "tst_kestaldb.moc"

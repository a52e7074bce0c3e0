// Opening data files: the password, foreign and damaged files, missing files, the server
// kind that is not available yet, and a second process holding the file.
#include "DaoTestFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <iostream>

using namespace daotest;

namespace {

// The connect string every opening test passes by default; the refusal rows change it by one
// character or drop it to check that only an exact match opens the file.
const QString kPwd = QStringLiteral(";pwd=") + kPassword;

// Opens through the engine's single workspace and returns the database handle. It defaults to the
// right password, so most callers pass only a path; refusals passes its own string, which may be
// empty.
std::shared_ptr<dao::Database> openFile(const QString& path, const QString& connect = kPwd) {
    return dao::Engine::instance().workspace().OpenDatabase(path, 0, false, connect);
}

// Child mode: open the file, take its write lock, say so, hold it until told to go on,
// then write a row and commit.
int holdLock(const QString& path) {
    auto db = openFile(path);
    dao::Workspace& ws = dao::Engine::instance().workspace();
    // The transaction begins before the insert, so the write lock taken by the insert is held
    // until CommitTrans, not released after the single statement.
    ws.BeginTrans();
    db->Execute(QStringLiteral("INSERT INTO Note (Body) VALUES (\"from the other copy\")"));
    // std::endl flushes, so the parent's waitForReadyRead sees this line at once rather than when
    // the output buffer fills.
    std::cout << "locked" << std::endl;
    std::string line;
    // Blocks until the parent writes a line. If the parent closes the pipe instead, getline
    // returns at once and the commit happens early.
    std::getline(std::cin, line);
    ws.CommitTrans();
    return 0;
}

} // namespace

class TestOpen : public QObject {
    Q_OBJECT

    int count(dao::Database& db, const QString& table) {
        // count(*) yields exactly one row, and a recordset stands on its first row after opening,
        // so N is read without any move.
        auto rs = db.OpenRecordset(QStringLiteral("SELECT count(*) AS N FROM ") + table);
        return rs->value(QStringLiteral("N")).toInt32();
    }

private slots:
    // Runs after every test and restores the 5000 ms lock timeout, so the 200 ms and 20000 ms
    // values set in anotherProcessHoldingTheFile do not leak into later tests, even when that test
    // fails.
    void cleanup() { dao::Engine::instance().setLockTimeoutMs(5000); }

    void rightPasswordOpens() {
        File f;
        auto db = openFile(f.path);
        QCOMPARE(db->Name(), f.path);
        QCOMPARE(db->Connect(), kPwd);
        QCOMPARE(count(*db, QStringLiteral("Company")), 5);
        // The file is not readable without the key.
        QFile raw(f.path);
        QVERIFY(raw.open(QIODevice::ReadOnly));
        // A company name from the seeded rows is searched for in the raw bytes; finding it would
        // mean the rows are stored as plain text.
        QVERIFY(!raw.readAll().contains("Acme"));
    }

    // damage names what refusals does to the file before opening it; an empty damage leaves the
    // file intact, so only the connect string differs.
    void refusals_data() {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("connect");
        QTest::addColumn<int>("number");
        QTest::newRow("wrong password")
            << QString() << QStringLiteral(";pwd=guess") << dao::err::NotAValidPassword;
        QTest::newRow("no password") << QString() << QString() << dao::err::NotAValidPassword;
        // A trailing blank must be refused too, so the password is compared exactly and not
        // trimmed.
        QTest::newRow("password with a blank added")
            << QString() << kPwd + QLatin1Char(' ') << dao::err::NotAValidPassword;
        QTest::newRow("missing file") << QStringLiteral("delete") << kPwd << dao::err::FileNotFound;
        QTest::newRow("text file")
            << QStringLiteral("text") << kPwd << dao::err::UnrecognisedFormat;
        QTest::newRow("empty file")
            << QStringLiteral("empty") << kPwd << dao::err::UnrecognisedFormat;
        QTest::newRow("cut short")
            << QStringLiteral("truncate") << kPwd << dao::err::UnrecognisedFormat;
    }

    void refusals() {
        QFETCH(QString, damage);
        QFETCH(QString, connect);
        QFETCH(int, number);
        File f;
        // The fixture's connection is closed before the bytes are changed, so the open below is
        // the only connection and reads the damaged file from scratch.
        f.db->Close();
        QFile file(f.path);
        if (damage == QLatin1String("delete"))
            QVERIFY(file.remove());
        else if (damage == QLatin1String("text")) {
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("Name,Company\nAnn,Acme\n");
        } else if (damage == QLatin1String("empty"))
            QVERIFY(file.resize(0));
        else if (damage == QLatin1String("truncate"))
            QVERIFY(file.resize(file.size() - 100));
        file.close();
        // Cleared first, so the error list holds only what this one open raised; exactly one entry
        // is required, with the same number errorOf caught.
        dao::Engine::instance().clearErrors();
        QCOMPARE(errorOf([&] { openFile(f.path, connect); }), number);
        const auto& errors = dao::Engine::instance().Errors();
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.first().number, number);
        if (number == dao::err::NotAValidPassword)
            QCOMPARE(errors.first().description, QStringLiteral("Not a valid password."));
        if (number == dao::err::FileNotFound)
            QVERIFY(errors.first().description.contains(f.path));
    }

    void damagedPageIsReportedWhenRead() {
        File f;
        // Enough rows that the table lives on pages of its own, away from the first.
        f.db->Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                     "FROM n WHERE i < 3000) INSERT INTO Note (Body) SELECT "
                                     "'row ' || i FROM n"),
                      dao::dbSQLPassThrough);
        f.db->Close();
        QFile file(f.path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // 3000 bytes before the end lies among the Note pages added above, away from the first
        // page. The open below therefore succeeds, and the damage shows only when those rows are
        // read.
        file.seek(file.size() - 3000);
        // 200 bytes of one filler value overwrite part of a page without changing the file's size.
        file.write(QByteArray(200, '\x5a'));
        file.close();
        auto db = openFile(f.path);
        QCOMPARE(errorOf([&] {
                     auto rs = db->OpenRecordset(QStringLiteral("SELECT Body FROM Note"));
                     // MoveLast makes every row be read, which reaches the overwritten page and
                     // raises DamagedFile.
                     rs->MoveLast();
                 }),
                 dao::err::DamagedFile);
    }

    void createRefusesAnExistingFile() {
        File f;
        QCOMPARE(errorOf([&] { dao::Engine::instance().workspace().CreateDatabase(f.path, kPwd); }),
                 dao::err::DatabaseExists);
    }

    // The driver manager's own message comes first, the engine's 3151 naming the source last.
    void unknownDataSource() {
        // Cleared, so first() is the driver manager's record from this call and last() is the
        // engine's.
        dao::Engine::instance().clearErrors();
        QCOMPARE(errorOf([&] {
                     dao::Engine::instance().workspace().OpenDatabase(
                         QString(), dao::dbDriverNoPrompt, false,
                         QStringLiteral("ODBC;DSN=Visitors;UID=ann;"));
                 }),
                 dao::err::NotAvailable);
        const QList<dao::EngineError>& errors = dao::Engine::instance().Errors();
        QVERIFY(errors.size() >= 2);
        QCOMPARE(errors.last().number, dao::err::NotAvailable);
        QVERIFY(errors.last().description.contains(QStringLiteral("Visitors")));
        // IM002 is the ODBC state the driver manager reports when the data source name is not
        // found.
        QVERIFY(errors.first().description.contains(QStringLiteral("IM002")));
    }

    void anotherProcessHoldingTheFile() {
        File f;
        QProcess other;
        // The test binary itself is started as the child; main sees --hold-lock and runs holdLock
        // instead of the tests.
        other.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--hold-lock"), f.path});
        // Waiting for "locked" ensures the child's insert has run and its transaction is still
        // open before this process opens the file.
        QVERIFY(other.waitForReadyRead(20000));
        QCOMPARE(other.readLine().trimmed(), QByteArray("locked"));

        // Reading goes on while the other copy writes; a write waits, then gives up.
        auto db = openFile(f.path);
        // Two rows: the fixture's Note rows only, because the child's insert is uncommitted and so
        // not seen.
        QCOMPARE(count(*db, QStringLiteral("Note")), 2);
        dao::Engine::instance().setLockTimeoutMs(200);
        QCOMPARE(errorOf([&] { db->Execute(QStringLiteral("DELETE * FROM Note")); }),
                 dao::err::FileLocked);
        // The refused delete removed nothing.
        QCOMPARE(count(*db, QStringLiteral("Note")), 2);

        // With time to wait, a write goes through once the other copy commits.
        dao::Engine::instance().setLockTimeoutMs(20000);
        // The "go" line releases the child from getline so it commits. The insert below, allowed
        // 20 s, waits until that commit frees the lock.
        other.write("go\n");
        QVERIFY(other.waitForBytesWritten(20000));
        db->Execute(QStringLiteral("INSERT INTO Note (Body) VALUES (\"after\")"));
        QVERIFY(other.waitForFinished(20000));
        QCOMPARE(other.exitCode(), 0);
        // 4 = the fixture's 2 rows, the child's row and "after".
        QCOMPARE(count(*db, QStringLiteral("Note")), 4);
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Only the child launch has exactly this shape; any other command line goes to QTest, which
    // reads argv for its own options.
    if (argc == 3 && QByteArray(argv[1]) == "--hold-lock")
        return holdLock(QString::fromLocal8Bit(argv[2]));
    TestOpen t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_dao_open.moc"

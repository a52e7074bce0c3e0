// kestaldb on a server database: create, demo and check there, and a data file copied
// into an empty server database with every row and key.

#include "TestServer.h"

#include <QProcess>
#include <QTest>

using namespace testsupport;

namespace {

// code stays -1 when the program does not finish in time.
struct Run {
    int code = -1;
    QString out, err;
};

// The function waits up to 120 seconds. Output is read only after the program ends, and both
// channels are decoded as UTF-8.
Run kestaldb(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(KESTALDB_PROGRAM), args);
    Run r;
    if (!p.waitForFinished(120000))
        return r;
    r.code = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Each entry pairs a table with its key column, so both databases can be read in the same key
// order.
const char* const kTables[][2] = {
    {"VisitType", "VTID"}, {"Company", "CompanyID"}, {"Visitor", "VisitorID"},
    {"Host", "HostID"},    {"Visits", "VisitID"},    {"Bookings", "BookingID"},
};

} // namespace

class TestStoresKestaldb : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init before every test function, so each test is skipped when no server is
    // available.
    void init() {
        if (!haveServer())
            QSKIP("no test server: run the test through ctest");
    }

    void createDemoCheck() {
        ServerDatabase server;
        QTemporaryDir dir;
        // The same directory and connect string are used for create, demo and check, so all three
        // work on one server database.
        const QStringList target{dir.path(), QStringLiteral("--connect"), server.connect()};
        Run r = kestaldb(QStringList{QStringLiteral("create")} + target);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        r = kestaldb(QStringList{QStringLiteral("demo")} + target);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        r = kestaldb(QStringList{QStringLiteral("check")} + target);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY(r.out.contains(QStringLiteral("is sound")));
        // A second create leaves the database as it is.
        r = kestaldb(QStringList{QStringLiteral("create")} + target);
        // A create on a database that already holds tables exits with code 2. The schema check and
        // the count of current visits confirm the database was left as it was.
        QCOMPARE(r.code, 2);
        QVERIFY(r.err.contains(QStringLiteral("already holds tables")));
        auto db = server.open();
        QVERIFY(kestal::schema::verify(*db).isEmpty());
        QCOMPARE(rowsOf(*db, "SELECT count(*) FROM vwVisitsCurrent"), QStringList{"5"});
        db->Close();
    }

    void migrateKeepsEveryRowAndKey() {
        // The data file is created and demo-filled in a fresh temporary directory before the
        // migration.
        QTemporaryDir dir;
        QCOMPARE(kestaldb({QStringLiteral("create"), dir.path()}).code, 0);
        QCOMPARE(kestaldb({QStringLiteral("demo"), dir.path()}).code, 0);
        {
            // A gap in the keys, as deleted rows leave: it must stay a gap.
            auto file = dao::Engine::instance().workspace(0).OpenDatabase(
                QDir(dir.path()).filePath(kestal::DataFileName()), 0, false,
                ";pwd=" + kestal::DataFilePassword());
            // Deleting booking 2 leaves a gap in the keys. The row comparison below then shows
            // that migrate copies keys as they are and does not renumber them.
            file->Execute(QStringLiteral("DELETE * FROM Bookings WHERE BookingID = 2"),
                          dao::dbFailOnError);
            file->Close();
        }
        ServerDatabase server;
        const Run r = kestaldb(
            {QStringLiteral("migrate"), dir.path(), QStringLiteral("--connect"), server.connect()});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        auto file = dao::Engine::instance().workspace(0).OpenDatabase(
            QDir(dir.path()).filePath(kestal::DataFileName()), 0, false,
            ";pwd=" + kestal::DataFilePassword());
        auto db = server.open();
        // Each table must read identically, row for row, from the server and from the file.
        for (const auto& [table, key] : kTables) {
            const QString sql = QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, key);
            QCOMPARE(rowsOf(*db, sql), rowsOf(*file, sql));
        }
        // New rows are numbered after the highest key copied.
        const qint32 next = addRow(*db, QStringLiteral("vwHosts"), QStringLiteral("HostID"),
                                   {{QStringLiteral("HostName"), QStringLiteral("New Host")}});
        // The first host added on the server must get the file's highest HostID plus 1.
        QCOMPARE(
            QString::number(next + 0),
            QString::number(rowsOf(*file, "SELECT max(HostID) FROM Host").first().toInt() + 1));
        file->Close();
        db->Close();
    }
};

QTEST_GUILESS_MAIN(TestStoresKestaldb)
#include "tst_stores_kestaldb.moc"

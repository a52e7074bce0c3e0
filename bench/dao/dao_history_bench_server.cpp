// The History list over 1,000,000 visits on a PostgreSQL server, through the engine and,
// for comparison, the same statement through ODBC directly; and the save of a sign-in.
// Starts a throw-away cluster of its own (scripts/pg-test-cluster) on the loopback
// interface, fills it on the server, and stops it at the end.
//
// Usage: dao_history_bench_server [visits]   (wall times: the server is another process)
//        dao_history_bench_server --dsn NAME  (a database filled before, through the data
//                                              source NAME of the caller's odbc.ini)

#include "Dao.h"
#include "JetTranslator.h"
#include "KestalSchema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sql.h>
#include <sqlext.h>
#include <vector>

namespace {

// Measures a History query and a sign-in save, either on a cluster this program starts and fills
// or on a database reached through a given DSN. In both cases main runs engineFigures, rawFigures
// and signInFigures in that order on one open Database. rawFigures opens its own ODBC connection
// and sends kHistory after running it through the Jet translator, so both sides run the same SQL.
// The two save loops insert rows, so they run after the read figures and leave the walked row
// counts unchanged.
const QString kHistory = QStringLiteral(
    "SELECT VisitID, VTIndicator, VisitorName, CompanyName, HostName, DateIn, TimeIn, DateOut, "
    "TimeOut, BookoutMode FROM vwVisitsHistory ORDER BY DateIn DESC");

// Forwards the script's stderr and waits up to 300000 ms (five minutes). Returns false if the
// script times out, fails to finish or exits non-zero.
bool cluster(const QString& action, const QString& folder) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral(PG_TEST_CLUSTER), {action, folder});
    return p.waitForFinished(300000) && p.exitCode() == 0;
}

// Takes the vector by value so the caller's runs keep their order. For an even count it returns
// the upper middle value: with 4 runs it returns index 2, the third smallest.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double ms(const QElapsedTimer& t) {
    return t.nsecsElapsed() / 1e6;
}

// Counts only this thread's CPU time, so work done by the server process is left out.
double cpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Each long figure is taken this many times: the server shares the machine.
constexpr int kRuns = 3;

// A figure's runs as "min X median Y" in the unit given (ms or s).
void report(const char* what, const std::vector<double>& runsMs, bool seconds) {
    // Runs are kept in ms and divided only for printing: 2500 ms prints as 2.50 s.
    const double scale = seconds ? 1000.0 : 1.0;
    std::printf("%-58s min %8.2f  median %8.2f %s (%zu runs)\n", what,
                *std::min_element(runsMs.begin(), runsMs.end()) / scale, median(runsMs) / scale,
                seconds ? "s " : "ms", runsMs.size());
}

void fill(dao::Database& db, int visits) {
    kestal::schema::upgrade(db);
    QElapsedTimer t;
    t.start();
    // Long statements are written over two lines; no comma is missing.
    // NOLINTBEGIN(bugprone-suspicious-missing-comma)
    const QStringList statements = {
        "DELETE FROM VisitType",
        "INSERT INTO VisitType (VTID, VTIndicator, VTName) SELECT i, 'T' || i, 'Visit type ' "
        "|| i FROM generate_series(1, 8) AS i",
        "INSERT INTO Company (CompanyID, CompanyName) SELECT i, 'Company ' || i FROM "
        "generate_series(1, 5000) AS i",
        "INSERT INTO Host (HostID, HostName) SELECT i, 'Host ' || i FROM generate_series(1, "
        "300) AS i",
        "INSERT INTO Visitor (VisitorID, VisitorName, CompanyID) SELECT i, 'Visitor ' || i, 1 + "
        "(i * 7) % 5000 FROM generate_series(1, 20000) AS i",
        QStringLiteral(
            "INSERT INTO Visits (VisitID, VisitorID, HostID, VTID, VehicleReg, DateIn, TimeIn, "
            "DateOut, TimeOut, Archive, AdminBookOut, BookoutMode) SELECT i, 1 + (i * 13) % "
            "20000, 1 + i % 300, 1 + i % 8, CASE WHEN i % 3 = 0 THEN 'AB' || (i % 100) || ' "
            "CDE' END, DATE '2016-01-01' + (i::bigint * 3653 / %1)::int, TIME '08:00' + "
            "make_interval(secs => (i * 37) % 32400), DATE '2016-01-01' + (i::bigint * 3653 / "
            "%1)::int, TIME '17:00' + make_interval(secs => i % 3600), CASE WHEN i > %1 - 40 "
            "THEN 0 ELSE -1 END, CASE WHEN i % 2 = 0 THEN -1 ELSE 0 END, CASE WHEN i % 2 = 0 "
            "THEN 'A' ELSE 'N' END FROM generate_series(1, %1) AS i")
            .arg(visits),
        "SELECT setval(pg_get_serial_sequence('\"Visits\"', 'VisitID'), (SELECT max(VisitID) "
        "FROM Visits))",
        "ANALYZE",
    };
    // NOLINTEND(bugprone-suspicious-missing-comma)
    for (const QString& s : statements) {
        // The setval statement returns a row, so it goes through a recordset that is opened and
        // closed at once. Every other statement is passed straight through to the server.
        if (s.startsWith(QLatin1String("SELECT")))
            db.OpenRecordset(s, dao::dbOpenForwardOnly)->Close();
        else
            db.Execute(s, dao::dbSQLPassThrough);
    }
    std::printf("generated %d visits on the server in %.1f s\n", visits, t.elapsed() / 1000.0);
}

void engineFigures(dao::Database& db) {
    std::vector<double> firsts;
    // Each run reads every field of up to 40 rows, so fetching costs are counted and not just the
    // open. The loop stops early at EOF.
    for (int run = 0; run < 7; ++run) {
        QElapsedTimer t;
        t.start();
        auto rs = db.OpenRecordset(kHistory, dao::dbOpenDynaset, dao::dbReadOnly);
        for (int i = 0; i < 40 && !rs->EOF(); ++i, rs->MoveNext())
            for (int c = 0; c < rs->fieldCount(); ++c)
                rs->field(c).value();
        firsts.push_back(ms(t));
    }
    report("engine:   open and read 40 rows", firsts, false);
    std::vector<double> walks, cpus, lasts;
    long rows = 0;
    // rows is reset on each run, so the printed count comes from the last run.
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer t;
        t.start();
        const double cpu = cpuMs();
        auto rs = db.OpenRecordset(kHistory, dao::dbOpenDynaset, dao::dbReadOnly);
        rows = 0;
        for (; !rs->EOF(); rs->MoveNext(), ++rows)
            for (int c = 0; c < rs->fieldCount(); ++c)
                rs->field(c).value();
        walks.push_back(ms(t));
        cpus.push_back(cpuMs() - cpu);
        // The walked recordset is closed before the MoveLast timing starts, so it is not held open
        // during that figure.
        rs->Close();
        QElapsedTimer last;
        last.start();
        auto jump = db.OpenRecordset(kHistory, dao::dbOpenDynaset, dao::dbReadOnly);
        jump->MoveLast();
        // Reads a field so the last row's data is actually fetched after the move.
        jump->field(0).value();
        lasts.push_back(ms(last));
    }
    std::printf("engine walks %ld rows, every field read\n", rows);
    report("engine:   walk", walks, true);
    report("engine:   walk, CPU time of this process's thread", cpus, true);
    report("engine:   open and MoveLast", lasts, true);
}

// The same statement as the engine sends it, through ODBC alone: every row fetched and
// every field read as text.
void rawFigures(const QString& dsnConnect) {
    SQLHENV env;
    SQLHDBC dbc;
    // No return code is checked here, so a failed connection only shows up as empty or zero
    // figures.
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    const QByteArray c = dsnConnect.toUtf8();
    SQLDriverConnect(dbc, nullptr, (SQLCHAR*)c.constData(), SQL_NTS, nullptr, 0, nullptr,
                     SQL_DRIVER_NOPROMPT);
    // Maps each lower-case name to its spelling. The dialect keeps a pointer to this map, so it
    // must outlive d and every translation made with it; it lives until the function returns.
    QHash<QString, QString> names;
    for (const char* n :
         {"VisitID", "VTIndicator", "VisitorName", "CompanyName", "HostName", "DateIn", "TimeIn",
          "DateOut", "TimeOut", "BookoutMode", "vwVisitsHistory"})
        names.insert(QString::fromLatin1(n).toLower(), QString::fromLatin1(n));
    const dao::detail::Dialect d{dao::detail::Dialect::Postgres, &names};
    const dao::detail::Translation tr = dao::detail::translateJet(kHistory, d);
    // The translated body and the ORDER BY rebuilt from tr.order give the statement the engine
    // would send.
    const QString ordered = tr.body + QStringLiteral(" ORDER BY ") + orderByText(tr.order, d);
    // Fetches every row and reads every column as text into a 256-byte buffer; longer values are
    // truncated. The row count is written out only when rowsOut is not null.
    auto run = [&](const QString& sql, long* rowsOut) {
        SQLHSTMT st;
        SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st);
        const QByteArray q = sql.toUtf8();
        SQLExecDirect(st, (SQLCHAR*)q.constData(), SQL_NTS);
        SQLSMALLINT n = 0;
        SQLNumResultCols(st, &n);
        long rows = 0;
        char buf[256];
        SQLLEN ind;
        while (SQL_SUCCEEDED(SQLFetch(st))) {
            for (SQLUSMALLINT col = 1; col <= n; ++col)
                SQLGetData(st, col, SQL_C_CHAR, buf, sizeof buf, &ind);
            ++rows;
        }
        SQLFreeHandle(SQL_HANDLE_STMT, st);
        if (rowsOut)
            *rowsOut = rows;
    };
    std::vector<double> firsts;
    for (int i = 0; i < 7; ++i) {
        QElapsedTimer t;
        t.start();
        // The raw counterpart of the engine's 40-row figure; the server stops after 40 rows.
        run(ordered + QStringLiteral(" LIMIT 40"), nullptr);
        firsts.push_back(ms(t));
    }
    report("raw ODBC: first 40 rows (LIMIT 40)", firsts, false);
    std::vector<double> walks, keys;
    long rows = 0;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        run(ordered, &rows);
        walks.push_back(ms(t));
        // Restarting t makes the key figure separate from the walk.
        t.start();
        // Sorts by DateIn DESC with VisitID DESC to break ties, so the keys come back in one fixed
        // order for the same dates.
        run(QStringLiteral(
                "SELECT \"VisitID\" FROM (%1) AS q ORDER BY \"DateIn\" DESC, \"VisitID\" DESC")
                .arg(tr.body),
            nullptr);
        keys.push_back(ms(t));
    }
    std::printf("raw ODBC walks %ld rows\n", rows);
    report("raw ODBC: walk", walks, true);
    report("raw ODBC: every key in order (what MoveLast reads)", keys, true);

    // A sign-in as the engine sends it: a transaction, the next key, the row, commit.
    std::vector<double> saves;
    // 51 saves give the median a single middle value.
    for (int i = 0; i < 51; ++i) {
        QElapsedTimer t;
        t.start();
        // Turning autocommit off opens the transaction. It is turned back on after the commit so
        // later statements on dbc do not run inside a leftover transaction.
        SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT,
                          reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0);
        SQLHSTMT st;
        SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st);
        SQLExecDirect(st,
                      (SQLCHAR*)"SELECT nextval(pg_get_serial_sequence('\"Visits\"', 'VisitID'))",
                      SQL_NTS);
        SQLFetch(st);
        // The key is zero-filled so it stays terminated even if SQLGetData writes nothing.
        char key[32] = {};
        SQLLEN ind = 0;
        SQLGetData(st, 1, SQL_C_CHAR, key, sizeof key, &ind);
        SQLFreeHandle(SQL_HANDLE_STMT, st);
        SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st);
        // The minute is i % 60 padded to two digits, so i = 5 gives '09:05:00'. VisitorID runs
        // from 1 to 51. Identifiers are quoted to match the mixed-case names used in the setval
        // call.
        const QByteArray insert =
            QStringLiteral(
                "INSERT INTO \"Visits\" (\"VisitID\", \"VisitorID\", \"HostID\", \"VTID\", "
                "\"DateIn\", \"TimeIn\", \"Archive\") VALUES (%1, %2, 1, 1, "
                "'2026-12-12', '09:%3:00', 0)")
                .arg(QString::fromLatin1(key))
                .arg(1 + i)
                .arg(i % 60, 2, 10, QLatin1Char('0'))
                .toUtf8();
        SQLExecDirect(st, (SQLCHAR*)insert.constData(), SQL_NTS);
        SQLFreeHandle(SQL_HANDLE_STMT, st);
        SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_COMMIT);
        SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON),
                          0);
        saves.push_back(ms(t));
    }
    report("raw ODBC: sign-in save (transaction, next key, insert, commit)", saves, false);
    SQLDisconnect(dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
}

// A sign-in as the visit window saves it: a transaction, AddNew with the key read at
// once, the fields, Update, commit.
void signInFigures(dao::Database& db) {
    // main opens the database in workspace 0, so BeginTrans and CommitTrans here cover its
    // recordsets.
    dao::Workspace& ws = dao::Engine::instance().workspace(0);
    std::vector<double> saves;
    for (int i = 0; i < 51; ++i) {
        QElapsedTimer t;
        t.start();
        ws.BeginTrans();
        // The fill numbers visits from 1, so VisitID = 0 matches no row. The recordset serves only
        // to add one.
        auto rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Visits WHERE VisitID = 0"));
        rs->AddNew();
        // The key is read straight after AddNew, before any field is set, as the visit window
        // does.
        rs->value(QStringLiteral("VisitID"));
        rs->setValue(QStringLiteral("VisitorID"), 1 + i);
        rs->setValue(QStringLiteral("HostID"), 1);
        rs->setValue(QStringLiteral("VTID"), 1);
        rs->setValue(QStringLiteral("DateIn"), QDate(2026, 12, 12));
        // Holds the time on 1899-12-30, Jet's zero date, for a time-only value. With i at most 50,
        // the minute stays valid.
        rs->setValue(QStringLiteral("TimeIn"), QDateTime(QDate(1899, 12, 30), QTime(9, i)));
        rs->setValue(QStringLiteral("Archive"), false);
        rs->Update();
        rs->Close();
        ws.CommitTrans();
        saves.push_back(ms(t));
    }
    report("engine:   sign-in save (transaction, AddNew, Update, commit)", saves, false);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    // With a DSN, no cluster is started and no fill is done. The database must already hold the
    // data.
    if (argc == 3 && QByteArray(argv[1]) == "--dsn") {
        const QString dsn = QString::fromLocal8Bit(argv[2]);
        try {
            auto db = dao::Engine::instance().workspace(0).OpenDatabase(
                QString(), dao::dbDriverNoPrompt, false, QStringLiteral("ODBC;DSN=%1;").arg(dsn));
            engineFigures(*db);
            rawFigures(QStringLiteral("DSN=") + dsn);
            signInFigures(*db);
            db->Close();
            return 0;
        } catch (const dao::DaoError& e) {
            std::fprintf(stderr, "error %d: %s\n", e.number(), qPrintable(e.description()));
            return 2;
        }
    }
    // A non-numeric argument makes atoi return 0, which fills no visits.
    const int visits = argc > 1 ? std::atoi(argv[1]) : 1000000;
    QTemporaryDir dir;
    // QTemporaryDir creates the folder for its owner only; adding execute for others lets other
    // users enter it.
    QFile::setPermissions(dir.path(), QFile::permissions(dir.path()) | QFile::ExeOther);
    const QString folder = dir.filePath(QStringLiteral("cluster"));
    if (!cluster(QStringLiteral("start"), folder))
        return 1;
    // These must be set before OpenDatabase so the ODBC manager finds the cluster's odbc.ini,
    // which defines the kestaltest data source.
    qputenv("ODBCSYSINI", folder.toUtf8());
    qputenv("ODBCINI", (folder + QStringLiteral("/odbc.ini")).toUtf8());
    int code = 0;
    try {
        auto db = dao::Engine::instance().workspace(0).OpenDatabase(
            QString(), dao::dbDriverNoPrompt, false, QStringLiteral("ODBC;DSN=kestaltest;"));
        fill(*db, visits);
        engineFigures(*db);
        rawFigures(QStringLiteral("DSN=kestaltest"));
        signInFigures(*db);
        db->Close();
    } catch (const dao::DaoError& e) {
        std::fprintf(stderr, "error %d: %s\n", e.number(), qPrintable(e.description()));
        // Lists every error in the engine's Errors collection, beyond the one that was thrown.
        for (const auto& x : dao::Engine::instance().Errors())
            std::fprintf(stderr, "  %s\n", qPrintable(x.description));
        code = 2;
    }
    // The cluster is stopped whether or not an error was caught, because the catch only sets code.
    cluster(QStringLiteral("stop"), folder);
    return code;
}

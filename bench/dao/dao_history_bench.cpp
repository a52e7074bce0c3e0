// Opens the History list over a generated data file of 1,000,000 visits (20,000 visitors,
// 5,000 companies, 300 hosts, 8 visit types) and prints, for the engine and for the same
// translated statement stepped directly through the database's C API in this process:
// the time to open and read 40 rows, the time to walk every row (all fields read), the
// memory the walk added, and the ratios.
//
//   dao_history_bench [data file]   (made in a temporary folder when not given or missing)

#include "Dao.h"
#include "JetText.h"
#include "JetTranslator.h"
#include "KestalSchema.h"
#include "MillionVisitFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sqlite3.h>
#include <vector>

namespace {

const QString kPassword = QStringLiteral("rt415mw302");
const QString kHistory = QStringLiteral(
    "SELECT VisitID, VTIndicator, VisitorName, CompanyName, HostName, DateIn, TimeIn, DateOut, "
    "TimeOut, BookoutMode FROM vwVisitsHistory ORDER BY DateIn DESC;");
constexpr int kVisits = 1000000;

// Wall-clock and CPU time of the process (every thread: the engine counts on a thread of its
// own): the machine is shared, so the CPU figure is the steadier one for the ratios.
struct Clock2 {
    QElapsedTimer wall;
    double cpu0 = cpuMs();
    Clock2() { wall.start(); }
    static double cpuMs() {
        timespec ts{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
    }
    double wallMs() const { return wall.nsecsElapsed() / 1e6; }
    double cpuMsSince() const { return cpuMs() - cpu0; }
};

long residentKb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

void generate(const QString& path) {
    auto db = dao::Engine::instance().workspace().CreateDatabase(path, ";pwd=" + kPassword);
    kestal::schema::upgrade(*db);
    QElapsedTimer t;
    t.start();
    db->Execute(QStringLiteral(
                    "DELETE FROM VisitType;"
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 8) "
                    "INSERT INTO VisitType (VTID, VTIndicator, VTName) SELECT i, 'T' || i, "
                    "'Visit type ' || i FROM n;"
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                    "5000) INSERT INTO Company (CompanyID, CompanyName) SELECT i, 'Company ' || "
                    "i FROM n;"
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                    "300) INSERT INTO Host (HostID, HostName) SELECT i, 'Host ' || i FROM n;"
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                    "20000) INSERT INTO Visitor (VisitorID, VisitorName, CompanyID) SELECT i, "
                    "'Visitor ' || i, 1 + (i * 7) % 5000 FROM n;"
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                    "%1) INSERT INTO Visits (VisitID, VisitorID, HostID, VTID, VehicleReg, "
                    "DateIn, TimeIn, DateOut, TimeOut, Archive, AdminBookOut, BookoutMode) "
                    "SELECT i, 1 + (i * 13) % 20000, 1 + i % 300, 1 + i % 8, CASE WHEN i % 3 = 0 "
                    "THEN 'AB' || (i % 100) || ' CDE' END, date('2016-01-01', '+' || (i * 3653 "
                    "/ %1) || ' days'), time(28800 + (i * 37) % 32400, 'unixepoch'), "
                    "date('2016-01-01', '+' || (i * 3653 / %1) || ' days'), time(61200 + i % "
                    "3600, 'unixepoch'), CASE WHEN i > %1 - 40 THEN 0 ELSE -1 END, i % 2 = 0, "
                    "CASE WHEN i % 2 = 0 THEN 'A' ELSE 'N' END FROM n;")
                    .arg(kVisits),
                dao::dbSQLPassThrough);
    std::printf("generated %s in %.1f s\n", qPrintable(path), t.elapsed() / 1000.0);
    db->Close();
}

struct Figures {
    double first40Ms = 0;
    double first40CpuMs = 0;
    double firstSeenCpuMs = 0; // the first open, before the statement is cached
    double walkMs = 0;
    double walkCpuMs = 0;
    long growthKb = 0;
    long rows = 0;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

Figures runEngine(dao::Database& db) {
    Figures f;
    const long base = residentKb();
    std::vector<double> firsts, cpus;
    for (int run = 0; run < 5; ++run) {
        Clock2 t;
        auto rs = db.OpenRecordset(kHistory, dao::dbOpenDynaset, dao::dbReadOnly);
        for (int i = 0; i < 40 && !rs->EOF(); ++i, rs->MoveNext())
            for (int c = 0; c < rs->fieldCount(); ++c)
                (void)rs->field(c).value();
        firsts.push_back(t.wallMs());
        cpus.push_back(t.cpuMsSince());
    }
    f.first40Ms = median(firsts);
    f.first40CpuMs = median(cpus);
    f.firstSeenCpuMs = cpus.front();
    Clock2 t;
    auto rs = db.OpenRecordset(kHistory, dao::dbOpenDynaset, dao::dbReadOnly);
    long peak = base;
    for (; !rs->EOF(); rs->MoveNext(), ++f.rows) {
        for (int c = 0; c < rs->fieldCount(); ++c)
            (void)rs->field(c).value();
        if (f.rows % 20000 == 0)
            peak = std::max(peak, residentKb());
    }
    f.walkMs = t.wallMs();
    f.walkCpuMs = t.cpuMsSince();
    f.growthKb = std::max(peak, residentKb()) - base;
    return f;
}

Figures runRaw(const QString& path) {
    Figures f;
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const QByteArray key = kPassword.toUtf8();
    sqlite3_key(db, key.constData(), int(key.size()));
    dao::detail::registerJetText(db);
    // The key is derived at the first read, as the engine's open does with its probe.
    sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    const QByteArray sql = dao::detail::translateJet(kHistory).sql.toUtf8();
    auto readRow = [](sqlite3_stmt* s) {
        for (int c = 0; c < sqlite3_column_count(s); ++c)
            if (sqlite3_column_type(s, c) == SQLITE_INTEGER)
                (void)sqlite3_column_int64(s, c);
            else
                (void)sqlite3_column_text(s, c);
    };
    const long base = residentKb();
    std::vector<double> firsts, cpus;
    for (int run = 0; run < 5; ++run) {
        Clock2 t;
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr);
        for (int i = 0; i < 40 && sqlite3_step(s) == SQLITE_ROW; ++i)
            readRow(s);
        sqlite3_finalize(s);
        firsts.push_back(t.wallMs());
        cpus.push_back(t.cpuMsSince());
    }
    f.first40Ms = median(firsts);
    f.first40CpuMs = median(cpus);
    f.firstSeenCpuMs = cpus.front();
    Clock2 t;
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr);
    long peak = base;
    while (sqlite3_step(s) == SQLITE_ROW) {
        readRow(s);
        if (++f.rows % 20000 == 0)
            peak = std::max(peak, residentKb());
    }
    sqlite3_finalize(s);
    f.walkMs = t.wallMs();
    f.walkCpuMs = t.cpuMsSince();
    f.growthKb = std::max(peak, residentKb()) - base;
    sqlite3_close(db);
    return f;
}

// CPU and wall time of one action.
struct Timed {
    double cpuMs = 0;
    double wallMs = 0;
};

template <typename F> Timed timed(F&& action) {
    Clock2 t;
    action();
    return Timed{t.cpuMsSince(), t.wallMs()};
}

sqlite3* openRaw(const QString& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const QByteArray key = kPassword.toUtf8();
    sqlite3_key(db, key.constData(), int(key.size()));
    dao::detail::registerJetText(db);
    return db;
}

// Steps a statement of the database's dialect for at most `rows` rows, every column read.
void rawRows(sqlite3* db, const QString& sql, int rows) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s, nullptr);
    for (int i = 0; i < rows && sqlite3_step(s) == SQLITE_ROW; ++i)
        for (int c = 0; c < sqlite3_column_count(s); ++c)
            (void)sqlite3_column_text(s, c);
    sqlite3_finalize(s);
}

// As the raw loop, no step past the last row wanted: that step asks whether there is a
// next row, which for a filter means searching on.
void engineRows(dao::Database& db, const QString& jet, int rows) {
    auto rs = db.OpenRecordset(jet, dao::dbOpenDynaset, dao::dbReadOnly);
    for (int i = 0; i < rows && !rs->EOF(); ++i) {
        for (int c = 0; c < rs->fieldCount(); ++c)
            (void)rs->field(c).value();
        if (i + 1 < rows)
            rs->MoveNext();
    }
}

QString translated(const QString& jet) {
    QString sql = dao::detail::translateJet(jet).sql;
    while (sql.endsWith(QLatin1Char(';')))
        sql.chop(1);
    return sql;
}

void printRow(const char* what, const Timed& engine, const Timed& raw, const char* goal) {
    const QString ratio =
        raw.cpuMs > 0 ? QString::number(engine.cpuMs / raw.cpuMs, 'f', 2) : QStringLiteral("-");
    std::printf("%-42s %10.2f %10.2f %7s  %s\n", what, engine.cpuMs, raw.cpuMs, qPrintable(ratio),
                goal);
    if (engine.wallMs > 0)
        std::printf("%-42s %10.1f %10.1f\n", "    wall (ms)", engine.wallMs, raw.wallMs);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : dir.filePath(QStringLiteral("KestalDAT.MDB"));
    if (!QFileInfo::exists(path))
        generate(path);
    auto db = dao::Engine::instance().workspace().OpenDatabase(path, 0, false, ";pwd=" + kPassword);
    const Figures raw = runRaw(path);
    const Figures engine = runEngine(*db);
    std::printf("statement: %s\n", qPrintable(kHistory));
    std::printf("rows: engine %ld, raw %ld\n", engine.rows, raw.rows);
    std::printf("CPU time of the process in ms (wall time below; the machine is shared)\n");
    std::printf("%-42s %10s %10s %7s  %s\n", "", "engine", "raw C API", "ratio", "goal");
    printRow("open + first 40 rows, statement seen", {engine.first40CpuMs, engine.first40Ms},
             {raw.first40CpuMs, raw.first40Ms}, "< 50 ms");
    printRow("open + first 40 rows, first time", {engine.firstSeenCpuMs, 0},
             {raw.firstSeenCpuMs, 0}, "ratio <= 1.5");
    printRow("walk all rows, every field", {engine.walkCpuMs, engine.walkMs},
             {raw.walkCpuMs, raw.walkMs}, "ratio <= 1.2");

    sqlite3* rawDb = openRaw(path);
    const QString sql = translated(kHistory);
    // The engine's reader keeps a count while the file is unchanged: a change before each
    // count below has it counted again.
    const auto afterChange = [&](auto&& action) {
        touchMillionVisitFile(*db);
        return timed(action);
    };
    // Every row counted: the engine's MoveLast against the database's own count.
    printRow(
        "every row counted (MoveLast | count(*))", afterChange([&] {
            auto rs = db->OpenRecordset(kHistory, dao::dbOpenDynaset, dao::dbReadOnly);
            rs->MoveLast();
        }),
        timed([&] { rawRows(rawDb, QStringLiteral("SELECT count(*) FROM (%1)").arg(sql), 1); }),
        "<= 1000 ms");
    // The count a grid waits for while the window goes on: the engine counts on a read
    // connection of its own (from the base table where the view allows), against the raw
    // count of the view.
    printRow(
        "count ahead, polled (engine | raw count(*))", afterChange([&] {
            auto rs = db->OpenRecordset(kHistory, dao::dbOpenDynaset, dao::dbReadOnly);
            while (rs->countAhead() == -1)
                QThread::msleep(1);
        }),
        timed([&] { rawRows(rawDb, QStringLiteral("SELECT count(*) FROM (%1)").arg(sql), 1); }),
        "<= 1000 ms");
    // The last 40 rows: MoveLast and 40 rows back, against the reversed order's first rows.
    printRow("last 40 rows (MoveLast | reversed order)", afterChange([&] {
                 auto rs = db->OpenRecordset(kHistory, dao::dbOpenDynaset, dao::dbReadOnly);
                 rs->MoveLast();
                 for (int i = 0; i < 40 && !rs->BOF(); ++i, rs->MovePrevious())
                     for (int c = 0; c < rs->fieldCount(); ++c)
                         (void)rs->field(c).value();
             }),
             timed([&] {
                 QString reversed = sql;
                 reversed.replace(QStringLiteral(" DESC"), QStringLiteral(" ASC"));
                 rawRows(rawDb, reversed, 40);
             }),
             "<= 100 ms");
    const QString byCompany = QStringLiteral(
        "SELECT VisitID, VTIndicator, VisitorName, CompanyName, HostName, DateIn, TimeIn, DateOut, "
        "TimeOut, BookoutMode FROM vwVisitsHistory WHERE CompanyName = \"Company 17\" "
        "ORDER BY DateIn DESC");
    // A grid's first screen: the rows a tall window shows, which the engine reads as its first
    // chunk. Each row of a filter costs a search, so both sides read the same number.
    constexpr int kScreen = 64;
    printRow("filter by a company, first 64 rows",
             timed([&] { engineRows(*db, byCompany, kScreen); }),
             timed([&] { rawRows(rawDb, translated(byCompany), kScreen); }), "ratio <= 1.5");
    const QString byName = QStringLiteral(
        "SELECT VisitID, VTIndicator, VisitorName, CompanyName, HostName, DateIn, TimeIn, DateOut, "
        "TimeOut, BookoutMode FROM vwVisitsHistory ORDER BY VisitorName");
    printRow("sort by visitor name, first 64 rows",
             timed([&] { engineRows(*db, byName, kScreen); }),
             timed([&] { rawRows(rawDb, translated(byName), kScreen); }), "ratio <= 1.5");
    sqlite3_close(rawDb);
    std::printf("%-42s %10.1f %10.1f %7s  %s\n", "memory growth of the walk (MB)",
                engine.growthKb / 1024.0, raw.growthKb / 1024.0, "-", "< 64 MB resident");
    return 0;
}

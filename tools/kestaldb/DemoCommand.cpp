// kestaldb demo: sample data for trying the program, dated around today. Everything is
// written through the same views and tables the program writes.

#include "Clock.h"
#include "Command.h"
#include "DataFile.h"
#include "VisitTypes.h"

#include <QDateTime>
#include <memory>
#include <utility>
#include <vector>

namespace kestaldb {

namespace {

using Values = std::vector<std::pair<QString, kv::Value>>;

struct SampleCompany {
    const char* name;
    std::vector<const char*> visitors;
};

// Twelve companies with 25 visitors in all, one to three each; the visitor keys are collected in
// this order and picked from by index below.
const std::vector<SampleCompany>& sampleCompanies() {
    static const std::vector<SampleCompany> c = {
        {"Acorn Logistics", {"Daniel Hughes", "Priya Shah", "Tom Whitaker"}},
        {"Brightwater Engineering", {"Sarah O'Neill", "Marek Nowak"}},
        {"Calder & Finch", {"Eleanor Finch", "James Calder"}},
        {"Dunmore Catering", {"Aoife Byrne", "Kwame Mensah", "Lucy Tan"}},
        {"Eastgate Electrical", {"Gareth Price", "Hannah Lewis"}},
        {"Fenwick Office Supplies", {"Oliver Fenwick"}},
        {"Greyfield Security", {"Rachel Adams", "Samuel Okoro"}},
        {"Harbour IT Services", {"Chloe Martin", "Ivan Petrov", "Nadia Haddad"}},
        {"Ivel Valley Couriers", {"Ben Carter", "Zofia Kowalska"}},
        {"Juniper Recruitment", {"Grace Mitchell"}},
        {"Kestrel Facilities", {"Liam Murphy", "Fatima Begum"}},
        {"Lomond Print", {"Euan MacLeod", "Isla Grant"}},
    };
    return c;
}

const char* const SampleHosts[] = {"Alison Reed", "Brian Cole",   "Catherine Hall",
                                   "David Moss",  "Emma Sanders", "Frank Doyle"};

// Six registrations, two of them empty; textOrNull turns the empty ones into null, so those visits
// have no vehicle.
const char* const SampleRegistrations[] = {"AB12 CDE", "", "LK19 XYZ", "GX66 PQR", "", "YD70 HJK"};

// Every time of day is stored as a date-time on the fixed day 1899-12-30, so values differ only in
// their time part.
kv::Value timeOf(const QTime& t) {
    return kv::Value(QDateTime(QDate(1899, 12, 30), t));
}

kv::Value textOrNull(const char* s) {
    return *s ? kv::Value(QString::fromUtf8(s)) : kv::Value::null();
}

// Adds rows to tables and views through dynaset recordsets. It keeps one open recordset per
// source, so repeated adds to the same table reuse it, and closeAll must be called once writing is
// done.
class Writer {
public:
    explicit Writer(dao::Database& db) : db_(db) {}

    // The key is read straight after AddNew, before the given values are set and before Update,
    // and is returned so later rows can refer to the new row.
    qint32 add(const QString& source, const QString& key, const Values& values) {
        auto& rs = open(source);
        rs.AddNew();
        const qint32 id = rs.value(key).toInt32();
        for (const auto& [name, value] : values)
            rs.setValue(name, value);
        rs.Update();
        return id;
    }

    void closeAll() {
        for (auto& [name, rs] : open_)
            rs->Close();
        open_.clear();
    }

private:
    dao::Recordset& open(const QString& source) {
        for (auto& [name, rs] : open_) {
            if (name == source)
                return *rs;
        }
        open_.emplace_back(source, db_.OpenRecordset(QStringLiteral("SELECT * FROM ") + source,
                                                     dao::dbOpenDynaset));
        return *open_.back().second;
    }

    dao::Database& db_;
    std::vector<std::pair<QString, std::unique_ptr<dao::Recordset>>> open_;
};

// Looks for any row at all in the companies view, the visits and the bookings, and stops at the
// first source that has one.
bool holdsData(dao::Database& db) {
    for (const char* sql : {"SELECT CompanyID FROM vwCompanies", "SELECT VisitID FROM Visits",
                            "SELECT BookingID FROM Bookings"}) {
        auto rs = db.OpenRecordset(QString::fromLatin1(sql), dao::dbOpenForwardOnly);
        const bool any = !rs->EOF();
        rs->Close();
        if (any)
            return true;
    }
    return false;
}

struct Counts {
    int companies = 0, visitors = 0, hosts = 0, bookings = 0, onSite = 0, history = 0;
};

Counts addSampleData(dao::Database& db) {
    Counts n;
    Writer w(db);
    QList<qint32> visitors;
    for (const SampleCompany& c : sampleCompanies()) {
        const qint32 company = w.add(QStringLiteral("vwCompanies"), QStringLiteral("CompanyID"),
                                     {{QStringLiteral("CompanyName"), QString::fromUtf8(c.name)}});
        ++n.companies;
        for (const char* v : c.visitors) {
            visitors << w.add(QStringLiteral("vwVisitorsByCompany"), QStringLiteral("VisitorID"),
                              {{QStringLiteral("VisitorName"), QString::fromUtf8(v)},
                               {QStringLiteral("CompanyID"), company}});
            ++n.visitors;
        }
    }
    QList<qint32> hosts;
    for (const char* h : SampleHosts) {
        hosts << w.add(QStringLiteral("vwHosts"), QStringLiteral("HostID"),
                       {{QStringLiteral("HostName"), QString::fromUtf8(h)}});
        ++n.hosts;
    }
    QList<qint32> types;
    for (const VisitType& t : listVisitTypes(db))
        types << t.id;
    // Visit types are not added here but taken from the file. pick takes an index modulo the
    // list's size, so an empty list cannot be picked from.
    if (types.isEmpty())
        throw Failure(ExitRefused, QStringLiteral("the data file has no visit types"));

    const QDateTime now = kv::Clock::now();
    const QDate today = now.date();
    // Wraps the index around the list: with 25 visitors, index 27 picks the third one.
    auto pick = [](const QList<qint32>& from, int i) { return from.at(i % from.size()); };

    // Bookings for the coming week; one without a time, as the booking form allows.
    const int bookingDays[] = {1, 1, 2, 4, 7};
    const QTime bookingTimes[] = {QTime(9, 30), QTime(14, 0), QTime(10, 0), QTime(), QTime(11, 15)};
    // The fourth booking, four days ahead, has an invalid time and so a null BookedTime; visitors
    // are picked at indexes 1, 4, 7, 10 and 13.
    for (int i = 0; i < 5; ++i) {
        w.add(QStringLiteral("Bookings"), QStringLiteral("BookingID"),
              {{QStringLiteral("VisitorID"), pick(visitors, 3 * i + 1)},
               {QStringLiteral("HostID"), pick(hosts, i)},
               {QStringLiteral("VTID"), pick(types, i)},
               {QStringLiteral("BookedDate"), today.addDays(bookingDays[i])},
               {QStringLiteral("BookedTime"),
                bookingTimes[i].isValid() ? timeOf(bookingTimes[i]) : kv::Value::null()}});
        ++n.bookings;
    }

    // A history over the last thirty days; every fourth booked out by an administrator.
    for (int i = 0; i < 36; ++i) {
        // Days fall 1 to 30 days back: i = 5 gives 35 % 30 = 5, so six days ago.
        const QDate day = today.addDays(-(1 + (i * 7) % 30));
        // Arrival is 08:00 plus 0 to 539 minutes, so between 08:00 and 16:59; i = 1 arrives at
        // 08:37.
        const QTime in = QTime(8, 0).addSecs(60 * ((i * 37) % 540));
        const bool admin = i % 4 == 3;
        // A normal departure is 30 to 239 minutes after arrival, so i = 1 leaves 83 minutes later,
        // at 10:00. The nine administrator visits leave at 18:00, which is later than any arrival.
        const QTime out = admin ? QTime(18, 0) : in.addSecs(60 * (30 + (i * 53) % 210));
        // Every third visit cycles through the visit types by its own index; the rest all use the
        // first type.
        w.add(QStringLiteral("Visits"), QStringLiteral("VisitID"),
              {{QStringLiteral("VisitorID"), pick(visitors, i * 5 + 2)},
               {QStringLiteral("HostID"), pick(hosts, i)},
               {QStringLiteral("VTID"), pick(types, i % 3 == 0 ? i : 0)},
               {QStringLiteral("VehicleReg"), textOrNull(SampleRegistrations[i % 6])},
               {QStringLiteral("DateIn"), day},
               {QStringLiteral("TimeIn"), timeOf(in)},
               {QStringLiteral("DateOut"), day},
               {QStringLiteral("TimeOut"), timeOf(out)},
               {QStringLiteral("Archive"), true},
               {QStringLiteral("AdminBookOut"), admin},
               {QStringLiteral("BookoutMode"), admin ? QStringLiteral("A") : QStringLiteral("N")}});
        ++n.history;
    }

    // Visitors on site now, signed in over the last few hours; one without a host.
    const int minutesAgo[] = {15, 40, 95, 130, 200};
    for (int i = 0; i < 5; ++i) {
        // Arrivals are measured back from the current clock time, and the date is taken from the
        // result: at fifteen minutes past midnight, the 200-minute visit falls on the day before.
        const QDateTime in = now.addSecs(-60LL * minutesAgo[i]);
        // Unlike the history, these rows get no date or time out and no Archive flag, and the
        // third has a null host.
        w.add(
            QStringLiteral("Visits"), QStringLiteral("VisitID"),
            {{QStringLiteral("VisitorID"), pick(visitors, 4 * i + 3)},
             {QStringLiteral("HostID"), i == 2 ? kv::Value::null() : kv::Value(pick(hosts, i + 2))},
             {QStringLiteral("VTID"), pick(types, i)},
             {QStringLiteral("VehicleReg"), textOrNull(SampleRegistrations[(i + 2) % 6])},
             {QStringLiteral("DateIn"), in.date()},
             {QStringLiteral("TimeIn"), timeOf(in.time())}});
        ++n.onSite;
    }
    w.closeAll();
    return n;
}

} // namespace

int runDemo(const QStringList& args) {
    expectAtMost(args, 1, QStringLiteral("demo"));
    auto db = openDataFile(dataFolder(args, 0));
    // Sample data goes only into a file with no companies, visits or bookings. The file must also
    // have the current schema, which is openDataFile's default.
    if (holdsData(*db))
        throw Failure(ExitRefused, QStringLiteral("the data file already holds companies, "
                                                  "visits or bookings; sample data is only "
                                                  "added to a new file"));
    dao::Workspace& ws = dao::Engine::instance().workspace(0);
    // All rows are written in one transaction on the workspace the file was opened in. Any
    // exception rolls it back and is thrown on, so a failed run adds nothing.
    ws.BeginTrans();
    Counts n;
    try {
        n = addSampleData(*db);
        ws.CommitTrans();
    } catch (...) {
        ws.Rollback();
        throw;
    }
    db->Close();
    say(QStringLiteral("Added %1 companies, %2 visitors, %3 hosts, %4 bookings, %5 visitors "
                       "on site and %6 past visits.")
            .arg(n.companies)
            .arg(n.visitors)
            .arg(n.hosts)
            .arg(n.bookings)
            .arg(n.onSite)
            .arg(n.history));
    return ExitOk;
}

} // namespace kestaldb

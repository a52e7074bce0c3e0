// A visit's way through the data file, with the program's own statements on the system
// connection: booked, signed in (the booking deleted), on site, booked out normally or by
// an administrator, then in the history; and cancelling a booking.
#include "Clock.h"
#include "Dao.h"
#include "InstallFolder.h"
#include "Installation.h"
#include "mdlKestalMain.h"

#include <QtTest>

using namespace kv;

namespace {

// Line break placed between the clauses of the list statements below, in the form the program's
// own statements use.
const QString CRLF = "\r\n";

// Times are stored as a date-time on 30 December 1899, the zero day of the OLE date scheme. For
// example, 10:30 becomes 1899-12-30 10:30.
QDateTime timeValue(const QTime& t) {
    return QDateTime(QDate(1899, 12, 30), t);
}

// Adds one row through a table or a view, such as vwCompanies, and answers its key. Values are set
// in list order before Update stores the row.
qint32 add(const QString& source, const QString& key,
           const QList<std::pair<QString, Value>>& values) {
    auto rs = KvDAOGetRecordsetRW(kestal::SystemDB, "SELECT * FROM " + source + ";");
    rs->AddNew();
    // The key is read straight after AddNew, before any value is set, so the number returned is
    // the one the new row holds once Update stores it.
    const qint32 id = rs->value(key).toInt32();
    for (const auto& [name, value] : values)
        rs->setValue(name, value);
    rs->Update();
    // Closed at once, so no helper call leaves a recordset open on the shared system connection.
    KvDAOCloseObject(rs);
    return id;
}

// The rows of a statement, one list of values per row.
QList<QList<Value>> rows(const QString& sql) {
    // A refused statement gives a null recordset, and the loop condition then yields an empty list
    // rather than touching it.
    auto rs = KvDAOGetRecordsetRO(kestal::SystemDB, sql);
    QList<QList<Value>> out;
    for (; rs && !rs->EOF(); rs->MoveNext()) {
        QList<Value> row;
        // Fields are taken in select order, so index 0 is the first column the statement names.
        for (int i = 0; i < rs->fieldCount(); ++i)
            row << rs->field(i).value();
        out << row;
    }
    KvDAOCloseObject(rs);
    return out;
}

// Answers the first column of each row as a number. An empty result gives an empty list.
QList<qint32> keys(const QString& sql) {
    QList<qint32> out;
    for (const QList<Value>& r : rows(sql))
        out << r.at(0).toInt32();
    return out;
}

// The tests read index 0 (VisitID), 4 (VehicleReg), 6 (DateIn) and 7 (TimeIn) of each row.
const QString CurrentList = "SELECT VisitID, VTIndicator, VisitorName, CompanyName, VehicleReg, "
                            "HostName, DateIn, TimeIn" +
                            CRLF + "FROM vwVisitsCurrent" + CRLF + "ORDER BY VisitID;";
// Ordered by BookingID, so keys(FutureList) gives ascending booking numbers, the order the
// expected lists of the deletion data use.
const QString FutureList = "SELECT BookingID, VTIndicator, VisitorName, CompanyName, HostName, "
                           "BookedDate, BookedTime, CreateDate" +
                           CRLF + "FROM vwVisitsFuture" + CRLF + "ORDER BY BookingID;";
// The newest DateIn comes first. Index 7 is DateOut, 8 is TimeOut and 9 is BookoutMode.
const QString HistoryList = "SELECT VisitID, VTIndicator, VisitorName, CompanyName, HostName, "
                            "DateIn, TimeIn, DateOut, TimeOut, BookoutMode " +
                            CRLF + "FROM vwVisitsHistory" + CRLF + "ORDER BY DateIn DESC;";

} // namespace

class TstVisitLifecycle : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Installation> inst_;
    // The visitor, host and visit type made in init. Every booking and visit in the tests refers
    // to these three.
    qint32 visitor_ = 0, host_ = 0, type_ = 0;

    // A booking at 10:30 on the given day for the fixture visitor, host and type.
    qint32 book(const QDate& day) {
        return add("Bookings", "BookingID",
                   {{"VisitorID", visitor_},
                    {"HostID", host_},
                    {"VTID", type_},
                    {"BookedDate", day},
                    {"BookedTime", timeValue(QTime(10, 30))}});
    }

    // Sign-in as the visit form saves it: the new visit and the booking's removal together.
    qint32 signIn(qint32 bookingID) {
        // 0 stands for failure, since the callers expect a positive VisitID.
        if (!KvDAOBeginTrans(kestal::SystemDB))
            return 0;
        auto rs = KvDAOGetRecordsetRW(kestal::SystemDB, "SELECT * FROM Visits" + CRLF + ";");
        rs->AddNew();
        const qint32 id = rs->value("VisitID").toInt32();
        rs->setValue("VisitorID", visitor_);
        rs->setValue("HostID", host_);
        rs->setValue("VTID", type_);
        rs->setValue("VehicleReg", "AB12 CDE");
        // DateIn and TimeIn both come from Clock. With init's fixed clock they read 2026-12-07 and
        // 14:03:59.
        rs->setValue("DateIn", Clock::today());
        rs->setValue("TimeIn", timeValue(Clock::time()));
        rs->Update();
        KvDAOCloseObject(rs);
        // The deletion runs inside the same transaction, so the new visit and the booking's
        // removal commit together. Its result is not checked: signIn(0) removes nothing.
        kestal::DeleteFutureBooking(bookingID);
        // 0 when the commit fails, even though the row was written before.
        return KvDAOCommitTrans(kestal::SystemDB) ? id : 0;
    }

    void bookOut(qint32 visitID, bool admin) {
        auto rs = KvDAOGetRecordsetRW(
            kestal::SystemDB, "SELECT AdminBookOut, Archive, DateOut, TimeOut, BookoutMode" + CRLF +
                                  "FROM Visits" + CRLF +
                                  "WHERE (VisitID = " + QString::number(visitID) + ");");
        // QVERIFY returns only from this helper on failure. The test is still marked failed, but
        // the caller goes on.
        QVERIFY(KvDAORecordsetIsValid(rs.get(), true));
        rs->Edit();
        rs->setValue("AdminBookOut", admin);
        // "A" for an administrator, "N" otherwise. The history's column 9 reads it back.
        rs->setValue("BookoutMode", admin ? "A" : "N");
        rs->setValue("Archive", true);
        rs->setValue("DateOut", Clock::today());
        rs->setValue("TimeOut", timeValue(Clock::time()));
        rs->Update();
        KvDAOCloseObject(rs);
    }

private slots:
    // Each test gets a fresh installation and data file, an open system connection, and one
    // company, visitor, host and visit type.
    void init() {
        inst_ = std::make_unique<testsupport::Installation>();
        inst_->makeDataFile()->Close();
        QVERIFY(kestal::OpenSystemDatabase());
        const qint32 company = add("vwCompanies", "CompanyID", {{"CompanyName", "Acorn Ltd"}});
        visitor_ = add("vwVisitorsByCompany", "VisitorID",
                       {{"VisitorName", "Priya Shah"}, {"CompanyID", company}});
        host_ = add("vwHosts", "HostID", {{"HostName", "Alison Reed"}});
        type_ = add("VisitType", "VTID", {{"VTIndicator", "C"}, {"VTName", "Contractor"}});
        // The clock is fixed so the sign-in date and time are known values.
        Clock::setFixed(QDateTime(QDate(2026, 12, 7), QTime(14, 3, 59)));
    }
    // The clock is reset first so the next test does not inherit a fixed time. The installation is
    // ended last, after the prompter is checked.
    void cleanup() {
        Clock::reset();
        QCOMPARE(inst_->prompter->unexpected(), 0);
        inst_.reset();
    }

    void bookedVisitorSignsInAndIsBookedOut_data() {
        QTest::addColumn<bool>("admin");
        QTest::addColumn<QString>("mode");
        // Each row pairs the admin flag with the mode bookOut writes for it.
        QTest::newRow("normal") << false << "N";
        QTest::newRow("admin") << true << "A";
    }
    void bookedVisitorSignsInAndIsBookedOut() {
        QFETCH(bool, admin);
        QFETCH(QString, mode);
        // The booking is for the fixed clock's own day, 2026-12-07.
        const qint32 booking = book(QDate(2026, 12, 7));
        const QList<QList<Value>> future = rows(FutureList);
        QCOMPARE(future.size(), 1);
        QCOMPARE(future[0].at(0).toInt32(), booking);
        QCOMPARE(future[0].at(1).toText(), "C");
        QCOMPARE(future[0].at(2).toText(), "Priya Shah");
        QCOMPARE(future[0].at(3).toText(), "Acorn Ltd");
        QCOMPARE(future[0].at(4).toText(), "Alison Reed");
        QCOMPARE(future[0].at(5).toDateTime().date(), QDate(2026, 12, 7));

        const qint32 visit = signIn(booking);
        QVERIFY(visit > 0);
        QVERIFY(rows(FutureList).isEmpty());
        const QList<QList<Value>> current = rows(CurrentList);
        QCOMPARE(current.size(), 1);
        QCOMPARE(current[0].at(0).toInt32(), visit);
        QCOMPARE(current[0].at(4).toText(), "AB12 CDE");
        QCOMPARE(current[0].at(6).toDateTime().date(), QDate(2026, 12, 7));
        QCOMPARE(current[0].at(7).toDateTime().time(), QTime(14, 3, 59));
        QVERIFY(rows(HistoryList).isEmpty());

        // The clock moves to 16:45, so the history's TimeOut can only have come from this second
        // reading and not from the sign-in at 14:03:59.
        Clock::setFixed(QDateTime(QDate(2026, 12, 7), QTime(16, 45, 0)));
        bookOut(visit, admin);
        QVERIFY(rows(CurrentList).isEmpty());
        const QList<QList<Value>> history = rows(HistoryList);
        QCOMPARE(history.size(), 1);
        QCOMPARE(history[0].at(0).toInt32(), visit);
        QCOMPARE(history[0].at(7).toDateTime().date(), QDate(2026, 12, 7));
        QCOMPARE(history[0].at(8).toDateTime().time(), QTime(16, 45, 0));
        QCOMPARE(history[0].at(9).toText(), mode);
    }

    void historyIsNewestFirst() {
        // The days are out of order: 1 Dec, 5 Dec, 30 Nov. The history must give 5 Dec, 1 Dec, 30
        // Nov.
        const QDate days[] = {QDate(2026, 12, 1), QDate(2026, 12, 5), QDate(2026, 11, 30)};
        for (const QDate& d : days) {
            Clock::setFixed(QDateTime(d, QTime(9, 0)));
            // signIn(0) has no booking to remove; it still makes and commits the visit.
            bookOut(signIn(0), false);
        }
        QList<QDate> order;
        for (const QList<Value>& r : rows(HistoryList))
            order << r.at(5).toDateTime().date();
        QCOMPARE(order,
                 (QList<QDate>{QDate(2026, 12, 5), QDate(2026, 12, 1), QDate(2026, 11, 30)}));
    }

    // Only the booking with exactly that number goes; 0 deletes nothing and still succeeds.
    void deleteFutureBookingRemovesOnlyThatBooking_data() {
        QTest::addColumn<qint32>("booking");
        QTest::addColumn<QList<qint32>>("left");
        // The keys 4, 42, 142 and 420 share digits, so only an exact numeric match removes just
        // one. For example, deleting 42 leaves 4, 142 and 420.
        QTest::newRow("42") << 42 << QList<qint32>{4, 142, 420};
        QTest::newRow("4") << 4 << QList<qint32>{42, 142, 420};
        // 0, an unknown 7 and a negative -42 match no row: all four stay and the call still
        // answers true.
        QTest::newRow("none") << 0 << QList<qint32>{4, 42, 142, 420};
        QTest::newRow("unknown") << 7 << QList<qint32>{4, 42, 142, 420};
        QTest::newRow("negative") << -42 << QList<qint32>{4, 42, 142, 420};
    }
    void deleteFutureBookingRemovesOnlyThatBooking() {
        QFETCH(qint32, booking);
        QFETCH(QList<qint32>, left);
        // The rows are inserted with explicit BookingIDs, and the date is written as a Jet date
        // literal, month/day/year.
        for (int id : {4, 42, 142, 420})
            QVERIFY(KvDAOExecuteSQL(kestal::SystemDB,
                                    QString("INSERT INTO Bookings (BookingID, VisitorID, HostID, "
                                            "VTID, BookedDate) VALUES (%1, %2, %3, %4, "
                                            "#12/24/2026#)")
                                        .arg(id)
                                        .arg(visitor_)
                                        .arg(host_)
                                        .arg(type_)));
        QVERIFY(kestal::DeleteFutureBooking(booking));
        QCOMPARE(keys(FutureList), left);
        QVERIFY(inst_->prompter->calls().isEmpty());
    }

    void deleteFutureBookingFailures() {
        // A file without the table: the engine's refusal is shown by the statement box.
        KvDAOExecuteSQL(kestal::SystemDB, "DROP VIEW vwVisitsFuture");
        KvDAOExecuteSQL(kestal::SystemDB, "DROP TABLE Bookings");
        // The statement box offers a choice. No is queued as its answer, and the call then answers
        // false.
        inst_->prompter->answer(MsgResult::No);
        QVERIFY(!kestal::DeleteFutureBooking(42));
        QCOMPARE(inst_->prompter->messages().size(), 1);
        QCOMPARE(inst_->prompter->messages()[0].caption, "Get QueryDef Results Via DAO");
        QVERIFY(inst_->prompter->messages()[0].text.startsWith("Error '3078'\r\n"));
        // Without a connection nothing runs and nothing is shown.
        KvDAOCloseConnection(kestal::SystemDB);
        // The count stays at 1: with the connection closed the call fails without showing a box.
        QVERIFY(!kestal::DeleteFutureBooking(42));
        QCOMPARE(inst_->prompter->messages().size(), 1);
    }
};

// No widgets are needed, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TstVisitLifecycle)
#include "tst_visitlifecycle.moc"

/*
 * Gives a test the program over a data file copied from the kestaldb output and opened as the
 * system connection, and adds visits and bookings together with the rows they point to. newRow
 * finds or makes the company, then the visitor under that company and a fixed host, and starts a
 * new row with those keys and the first visit type. addVisit and addBooking fill in the rest of
 * the row and store it. visitField and bookingExists read stored rows back.
 */
#include "KestalFixture.h"

#include "Dao.h"
#include "InstallFolder.h"
#include "mdlKestalMain.h"

#include <QDateTime>

using kestal::SystemDB;

namespace testsupport {

namespace {

// Times alone are stored as a date-time on this base day.
const QDate kDayZero(1899, 12, 30);

dao::Database& db() {
    return *SystemDB.Database;
}

} // namespace

KestalFixture::KestalFixture() {
    // error_ keeps the first failure; the file is opened only when installing it worked.
    error_ = inst_.installToolDataFile();
    if (error_.isEmpty())
        error_ = inst_.openSystemDatabase();
}

QString KestalFixture::folder() const {
    return kv::installFolder();
}

qint32 KestalFixture::lookup(const QString& view, const QString& keyField, const QString& nameField,
                             const QString& name, qint32 companyID) {
    // A row that already has this name is reused, so repeated names give the same key; otherwise a
    // row is added and its key read before Update.
    const auto rs = db().OpenRecordset(
        QStringLiteral("SELECT * FROM %1 WHERE %2=\"%3\"").arg(view, nameField, name),
        dao::dbOpenDynaset);
    if (!rs->EOF())
        return rs->value(keyField).toInt32();
    rs->AddNew();
    rs->setValue(nameField, name);
    if (companyID > 0)
        rs->setValue(QStringLiteral("CompanyID"), companyID);
    const qint32 id = rs->value(keyField).toInt32();
    rs->Update();
    return id;
}

qint32 KestalFixture::anyVisitType() const {
    const auto rs =
        db().OpenRecordset(QStringLiteral("SELECT VTID FROM vwVisitTypes"), dao::dbOpenSnapshot);
    // The first visit type in the view, or 0 when there is none.
    return rs->EOF() ? 0 : rs->value(QStringLiteral("VTID")).toInt32();
}

std::unique_ptr<dao::Recordset> KestalFixture::newRow(const QString& table, const QString& visitor,
                                                      const QString& company) {
    // The company comes first because the visitor is stored with its CompanyID.
    const qint32 companyID = lookup(QStringLiteral("vwCompanies"), QStringLiteral("CompanyID"),
                                    QStringLiteral("CompanyName"), company);
    const qint32 visitorID =
        lookup(QStringLiteral("vwVisitorsByCompany"), QStringLiteral("VisitorID"),
               QStringLiteral("VisitorName"), visitor, companyID);
    const qint32 hostID = lookup(QStringLiteral("vwHosts"), QStringLiteral("HostID"),
                                 QStringLiteral("HostName"), QStringLiteral("Hana Host"));
    auto rs = db().OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE 1=0").arg(table),
                                 dao::dbOpenDynaset);
    rs->AddNew();
    rs->setValue(QStringLiteral("VisitorID"), visitorID);
    rs->setValue(QStringLiteral("HostID"), hostID);
    rs->setValue(QStringLiteral("VTID"), anyVisitType());
    return rs;
}

qint32 KestalFixture::addVisit(const QString& visitor, const QString& company, const QDate& dateIn,
                               const QTime& timeIn, const QString& bookoutMode) {
    const auto rs = newRow(QStringLiteral("Visits"), visitor, company);
    rs->setValue(QStringLiteral("VehicleReg"), QStringLiteral("AB12 CDE"));
    rs->setValue(QStringLiteral("DateIn"), dateIn);
    rs->setValue(QStringLiteral("TimeIn"), QDateTime(kDayZero, timeIn));
    // Example: mode "N" gives Archive true, AdminBookOut false, DateOut on the same day, TimeOut
    // one hour after timeIn and BookoutMode "N". Mode "-" does the same but leaves BookoutMode
    // unset, and "" leaves the visit on site with Archive false.
    const bool out = !bookoutMode.isEmpty();
    rs->setValue(QStringLiteral("Archive"), out);
    rs->setValue(QStringLiteral("AdminBookOut"), bookoutMode == QLatin1String("A"));
    if (out) {
        rs->setValue(QStringLiteral("DateOut"), dateIn);
        rs->setValue(QStringLiteral("TimeOut"), QDateTime(kDayZero, timeIn.addSecs(3600)));
        if (bookoutMode != QLatin1String("-"))
            rs->setValue(QStringLiteral("BookoutMode"), bookoutMode);
    }
    const qint32 id = rs->value(QStringLiteral("VisitID")).toInt32();
    rs->Update();
    return id;
}

qint32 KestalFixture::addBooking(const QString& visitor, const QString& company, const QDate& date,
                                 const QTime& time) {
    const auto rs = newRow(QStringLiteral("Bookings"), visitor, company);
    rs->setValue(QStringLiteral("BookedDate"), date);
    rs->setValue(QStringLiteral("BookedTime"), QDateTime(kDayZero, time));
    // The key is read before Update, as in lookup.
    const qint32 id = rs->value(QStringLiteral("BookingID")).toInt32();
    rs->Update();
    return id;
}

kv::Value KestalFixture::visitField(qint32 visitID, const QString& field) const {
    const auto rs = db().OpenRecordset(
        QStringLiteral("SELECT %1 FROM Visits WHERE VisitID=%2").arg(field).arg(visitID),
        dao::dbOpenSnapshot);
    return rs->EOF() ? kv::Value::null() : rs->value(field);
}

bool KestalFixture::bookingExists(qint32 bookingID) const {
    const auto rs = db().OpenRecordset(
        QStringLiteral("SELECT BookingID FROM Bookings WHERE BookingID=%1").arg(bookingID),
        dao::dbOpenSnapshot);
    return !rs->EOF();
}

} // namespace testsupport

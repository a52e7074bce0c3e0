/*
 * Reads one booking by key from the vwBooking view and writes bookings to the Bookings table. A
 * record without a key is added as a new row; a keyed record edits its row. Both functions open
 * their recordsets through the engine's error-reporting routines. SaveBooking works on a copy and
 * hands it back to the caller only after Update succeeds.
 */
#include "BookingRecords.h"

#include "RecordValues.h"

namespace kestal::records {

namespace {

const QString kCRLF = QStringLiteral("\r\n");

} // namespace

BookingRecord LoadBooking(kv::KvDAOConnection& db, qint32 bookingID) {
    BookingRecord r;
    const QString sql =
        QStringLiteral("SELECT BookingID, VisitorID, CompanyID, HostID, VTID, BookedDate, "
                       "BookedTime") +
        kCRLF + QStringLiteral("FROM vwBooking") + kCRLF + QStringLiteral("WHERE (BookingID=") +
        QString::number(bookingID) + QStringLiteral(");");
    // Opened read-only and forward-only because one row is read once. When the recordset is not
    // valid, the default record is returned, with BookingID Null and VisitorID 0.
    std::unique_ptr<dao::Recordset> rs =
        kv::KvDAOGetRecordsetRO(db, sql, dao::dbOpenForwardOnly, true);
    if (kv::KvDAORecordsetIsValid(rs.get(), true)) {
        r.BookingID = rs->value(QStringLiteral("BookingID"));
        r.VisitorID = Int32Of(rs->value(QStringLiteral("VisitorID")));
        r.CompanyID = Int32Of(rs->value(QStringLiteral("CompanyID")));
        r.HostID = rs->value(QStringLiteral("HostID"));
        r.VTID = Int32Of(rs->value(QStringLiteral("VTID")));
        r.BookedDate = rs->value(QStringLiteral("BookedDate"));
        r.BookedTime = rs->value(QStringLiteral("BookedTime"));
    }
    kv::KvDAOCloseObject(rs);
    return r;
}

bool SaveBooking(kv::KvDAOConnection& db, BookingRecord& record) {
    QString sql = QStringLiteral("SELECT * FROM Bookings") + kCRLF;
    // A Null BookingID marks a new booking: the WHERE clause is left off and the append-only open
    // is used.
    const bool isNew = record.BookingID.isNull();
    if (!isNew)
        sql += QStringLiteral("WHERE BookingID =") + QString::number(Int32Of(record.BookingID));
    sql += QStringLiteral(";");
    // A new booking only adds: opened for appending, no other booking is read.
    std::unique_ptr<dao::Recordset> rs =
        isNew ? kv::KvDAOGetRecordsetAppendOnly(db, sql)
              : kv::KvDAOGetRecordsetRW(db, sql, dao::dbOpenDynaset, true);
    if (!kv::KvDAORecordsetIsValid(rs.get()))
        return false;
    BookingRecord saved = record;
    try {
        if (isNew) {
            rs->AddNew();
            // The new key is read straight after AddNew and kept in the copy, so the caller gets
            // it once Update succeeds.
            saved.BookingID = rs->value(QStringLiteral("BookingID"));
        } else {
            rs->Edit();
        }
        rs->setValue(QStringLiteral("VisitorID"), saved.VisitorID);
        rs->setValue(QStringLiteral("HostID"), saved.HostID);
        rs->setValue(QStringLiteral("VTID"), saved.VTID);
        rs->setValue(QStringLiteral("BookedDate"), saved.BookedDate);
        rs->setValue(QStringLiteral("BookedTime"), saved.BookedTime);
        rs->Update();
    } catch (...) {
        if (rs->EditMode() != dao::dbEditNone)
            rs->CancelUpdate();
        throw;
    }
    kv::KvDAOCloseObject(rs);
    record = saved;
    return true;
}

} // namespace kestal::records

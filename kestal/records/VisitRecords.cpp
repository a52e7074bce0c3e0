/*
 * Reads visits from the vwVisit view, seeds a new visit from a booking, and writes visits to the
 * Visits table. SaveVisit runs inside a transaction: it adds or edits the row, deletes the booking
 * the visit came from, and commits. It rolls back on failure or exception, and copies the saved
 * values into the caller's record only after the commit. BookOutVisit marks one visit archived
 * with its out date and time. Times of day are written as date-times on kDayZero.
 */
#include "VisitRecords.h"

#include "RecordValues.h"

namespace kestal::records {

namespace {

const QString kCRLF = QStringLiteral("\r\n");
// A time of day is stored on the engine's zero date.
const QDate kDayZero(1899, 12, 30);

} // namespace

VisitRecord LoadVisit(kv::KvDAOConnection& db, qint32 visitID) {
    VisitRecord r;
    const QString sql = QStringLiteral("SELECT VisitID, VisitorID, CompanyID, HostID, VTID, "
                                       "VehicleReg, DateIn, TimeIn, DateOut, TimeOut, Archive") +
                        kCRLF + QStringLiteral("FROM vwVisit") + kCRLF +
                        QStringLiteral("WHERE (VisitID=") + QString::number(visitID) +
                        QStringLiteral(");");
    std::unique_ptr<dao::Recordset> rs =
        kv::KvDAOGetRecordsetRO(db, sql, dao::dbOpenForwardOnly, true);
    if (kv::KvDAORecordsetIsValid(rs.get(), true)) {
        r.VisitID = rs->value(QStringLiteral("VisitID"));
        r.VisitorID = Int32Of(rs->value(QStringLiteral("VisitorID")));
        r.CompanyID = Int32Of(rs->value(QStringLiteral("CompanyID")));
        r.HostID = rs->value(QStringLiteral("HostID"));
        r.VTID = Int32Of(rs->value(QStringLiteral("VTID")));
        r.VehicleReg = rs->value(QStringLiteral("VehicleReg"));
        r.DateIn = rs->value(QStringLiteral("DateIn"));
        r.TimeIn = rs->value(QStringLiteral("TimeIn"));
        r.DateOut = rs->value(QStringLiteral("DateOut"));
        r.TimeOut = rs->value(QStringLiteral("TimeOut"));
        const kv::Value archive = rs->value(QStringLiteral("Archive"));
        // Archive is true only for a numeric, non-Null value other than zero; Null, text and 0 all
        // read as false.
        r.Archive = archive.isNumeric() && !archive.isNull() && archive.toDouble() != 0;
    }
    kv::KvDAOCloseObject(rs);
    return r;
}

// Only the visitor, company, host and visit type are copied from the booking, and VisitID is not
// set here. IsNew is set only when the booking row was valid.
VisitRecord LoadVisitFromBooking(kv::KvDAOConnection& db, qint32 bookingID) {
    VisitRecord r;
    const QString sql = QStringLiteral("SELECT VisitorID, CompanyID, HostID, VTID") + kCRLF +
                        QStringLiteral("FROM vwBooking") + kCRLF +
                        QStringLiteral("WHERE (BookingID=") + QString::number(bookingID) +
                        QStringLiteral(");");
    std::unique_ptr<dao::Recordset> rs =
        kv::KvDAOGetRecordsetRO(db, sql, dao::dbOpenForwardOnly, true);
    if (kv::KvDAORecordsetIsValid(rs.get(), true)) {
        r.VisitorID = Int32Of(rs->value(QStringLiteral("VisitorID")));
        r.CompanyID = Int32Of(rs->value(QStringLiteral("CompanyID")));
        r.HostID = rs->value(QStringLiteral("HostID"));
        r.VTID = Int32Of(rs->value(QStringLiteral("VTID")));
        r.IsNew = true;
    }
    kv::KvDAOCloseObject(rs);
    return r;
}

bool SaveVisit(kv::KvDAOConnection& db, VisitRecord& record, qint32 bookingID,
               const QDateTime& moment) {
    QString sql = QStringLiteral("SELECT * FROM Visits") + kCRLF;
    // A blank VisitID means a new visit, which gets no WHERE clause and an append-only open.
    const bool isNew = record.VisitID.isBlank();
    if (!isNew)
        sql += QStringLiteral("WHERE VisitID =") + QString::number(record.VisitID.toInt32());
    sql += QStringLiteral(";");

    // The transaction starts before the recordset opens, so the row write and the booking delete
    // are committed together.
    if (!kv::KvDAOBeginTrans(db))
        return false;
    // The record changes only once the transaction is committed, so a failed save can be
    // tried again as it stood.
    VisitRecord saved = record;
    bool done = false;
    try {
        // A new visit only adds: opened for appending, no visit of the history is read.
        std::unique_ptr<dao::Recordset> rs =
            isNew ? kv::KvDAOGetRecordsetAppendOnly(db, sql)
                  : kv::KvDAOGetRecordsetRW(db, sql, dao::dbOpenDynaset, true);
        if (kv::KvDAORecordsetIsValid(rs.get())) {
            if (isNew) {
                rs->AddNew();
                saved.VisitID = rs->value(QStringLiteral("VisitID"));
                // The in date and time come from moment only when adding, so editing a visit never
                // changes when it started. A moment at 14:05 stores DateIn as its date and TimeIn
                // as 14:05 on kDayZero.
                saved.DateIn = kv::Value(moment.date());
                saved.TimeIn = kv::Value(QDateTime(kDayZero, moment.time()));
                rs->setValue(QStringLiteral("DateIn"), saved.DateIn);
                rs->setValue(QStringLiteral("TimeIn"), saved.TimeIn);
            } else {
                rs->Edit();
            }
            rs->setValue(QStringLiteral("VisitorID"), saved.VisitorID);
            rs->setValue(QStringLiteral("HostID"), saved.HostID);
            rs->setValue(QStringLiteral("VTID"), saved.VTID);
            rs->setValue(QStringLiteral("VehicleReg"), saved.VehicleReg);
            rs->Update();
            kv::KvDAOCloseObject(rs);
            done = true;
        }
        // A booking that could not be deleted has been reported by the statement runner; the
        // visit stands either way.
        if (done && bookingID > 0)
            DeleteBooking(db, bookingID);
    } catch (...) {
        // Any exception rolls back the whole transaction, including a booking delete that has
        // already run, and then passes on; record is untouched.
        kv::KvDAORollback(db);
        throw;
    }
    // Failure without an exception (an invalid recordset or a failed commit) rolls back only while
    // the workspace still reports a transaction, and answers false with record unchanged.
    if (!done || !kv::KvDAOCommitTrans(db)) {
        if (db.Workspace && db.Workspace->inTransaction())
            kv::KvDAORollback(db);
        return false;
    }
    // IsNew is cleared on the committed copy. The whole copy then replaces record, bringing the
    // new VisitID and the in date and time with it.
    saved.IsNew = false;
    record = saved;
    return true;
}

bool BookOutVisit(kv::KvDAOConnection& db, qint32 visitID, bool adminBookOut, const QDate& day,
                  const QTime& time) {
    // Writes the out date and time, Archive and both book-out fields of the one visit. BookoutMode
    // is "A" for an admin book-out and "N" otherwise.
    const QString sql =
        QStringLiteral("SELECT AdminBookOut, Archive, DateOut, TimeOut, BookoutMode\r\n"
                       "FROM Visits\r\nWHERE (VisitID = ") +
        QString::number(visitID) + QStringLiteral(");");
    std::unique_ptr<dao::Recordset> rs = kv::KvDAOGetRecordsetRW(db, sql, dao::dbOpenDynaset, true);
    // A recordset that is not valid answers false, with nothing written.
    if (!kv::KvDAORecordsetIsValid(rs.get(), true))
        return false;
    rs->Edit();
    rs->setValue(QStringLiteral("AdminBookOut"), adminBookOut);
    rs->setValue(QStringLiteral("BookoutMode"),
                 adminBookOut ? QStringLiteral("A") : QStringLiteral("N"));
    rs->setValue(QStringLiteral("Archive"), true);
    rs->setValue(QStringLiteral("DateOut"), day);
    // TimeOut keeps only the time of day, placed on kDayZero just as TimeIn is.
    rs->setValue(QStringLiteral("TimeOut"), QDateTime(kDayZero, time));
    rs->Update();
    return true;
}

// Runs a single DELETE through the statement runner and answers its result. SaveVisit calls it
// inside its transaction and goes on whatever it answers.
bool DeleteBooking(const kv::KvDAOConnection& db, qint32 bookingID) {
    return kv::KvDAOExecuteSQL(db, QStringLiteral("DELETE * FROM Bookings WHERE BookingID=") +
                                       QString::number(bookingID));
}

} // namespace kestal::records

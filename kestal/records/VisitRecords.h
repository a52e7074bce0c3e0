#pragma once
// The statements that change visits and bookings. Windows keep their named routines (the
// error boxes, the lists they mark for reading) and call these for the data itself, so the
// data rules can be run and tested without a window. Engine failures are raised to the caller.

#include "mdlKvLDAOUtils.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace kestal::records {

// A visit as the visit window edits it. Keys are 0 for none, except VisitID and HostID,
// which are Null for none; VehicleReg is Null when empty; dates and times are Null until
// set.
struct VisitRecord {
    kv::Value VisitID = kv::Value::null();
    qint32 VisitorID = 0;
    qint32 CompanyID = 0;
    kv::Value HostID = kv::Value::null();
    qint32 VTID = 0;
    kv::Value VehicleReg = kv::Value::null();
    kv::Value DateIn = kv::Value::null();
    kv::Value TimeIn = kv::Value::null();
    kv::Value DateOut = kv::Value::null();
    kv::Value TimeOut = kv::Value::null();
    bool IsNew = false;
    bool Archive = false;
};

// The visit of a key; a fresh record when there is no such visit or it could not be read
// (the open reports its own failure).
VisitRecord LoadVisit(kv::KvDAOConnection& db, qint32 visitID);
// A new visit filled from a booking's choices; fresh (not new) when there is no booking.
VisitRecord LoadVisitFromBooking(kv::KvDAOConnection& db, qint32 bookingID);

// Stores the visit in one transaction: a new visit gets its key and the given moment as
// its date and time in; when bookingID is above 0 that booking is deleted in the same
// transaction. Answers false, with nothing written, when the transaction or the recordset
// could not be had (reported by the engine routines). An engine error while writing rolls
// everything back and is raised to the caller; the record is then as it was.
bool SaveVisit(kv::KvDAOConnection& db, VisitRecord& record, qint32 bookingID,
               const QDateTime& moment);

// Books the visit out at the given day and time, normally ("N") or by an administrator
// ("A"), and moves it to the history. Answers false when there is no such visit.
bool BookOutVisit(kv::KvDAOConnection& db, qint32 visitID, bool adminBookOut, const QDate& day,
                  const QTime& time);

// Removes one booking. Answers what the engine's statement runner answers: false after it
// has reported the failure itself.
bool DeleteBooking(const kv::KvDAOConnection& db, qint32 bookingID);

} // namespace kestal::records

#pragma once
// Bookings as the booking window edits them: read by key and stored. Engine failures while
// the row is written are raised to the caller.

#include "mdlKvLDAOUtils.h"

namespace kestal::records {

// Keys are 0 for none, except BookingID and HostID, which are Null for none; the booked
// date and time are Null until set.
struct BookingRecord {
    kv::Value BookingID = kv::Value::null();
    qint32 VisitorID = 0;
    qint32 CompanyID = 0;
    kv::Value HostID = kv::Value::null();
    qint32 VTID = 0;
    kv::Value BookedDate = kv::Value::null();
    kv::Value BookedTime = kv::Value::null();
};

// The booking of a key; a fresh record when there is none or it could not be read (the
// open reports its own failure).
BookingRecord LoadBooking(kv::KvDAOConnection& db, qint32 bookingID);

// Adds the booking (its new key goes into the record) or updates it. Answers false when
// the recordset could not be had (reported by the engine routine); an engine error while
// writing is raised and leaves the record as it was.
bool SaveBooking(kv::KvDAOConnection& db, BookingRecord& record);

} // namespace kestal::records

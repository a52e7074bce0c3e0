#pragma once
// The statements that change visits and bookings. Windows keep their named routines (the
// error boxes, the lists they mark for reading) and call these for the data itself, so the
// data rules can be run and tested without a window. Engine failures are raised to the caller.

#include "mdlKvLDAOUtils.h"

#include <QDate>
#include <QTime>

namespace kestal::records {

// Books the visit out at the given day and time, normally ("N") or by an administrator
// ("A"), and moves it to the history. Answers false when there is no such visit.
bool BookOutVisit(kv::KvDAOConnection& db, qint32 visitID, bool adminBookOut, const QDate& day,
                  const QTime& time);

// Removes one booking. Answers what the engine's statement runner answers: false after it
// has reported the failure itself.
bool DeleteBooking(const kv::KvDAOConnection& db, qint32 bookingID);

} // namespace kestal::records

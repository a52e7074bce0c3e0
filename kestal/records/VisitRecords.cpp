#include "VisitRecords.h"

#include <QDateTime>

namespace kestal::records {

bool BookOutVisit(kv::KvDAOConnection& db, qint32 visitID, bool adminBookOut, const QDate& day,
                  const QTime& time) {
    const QString sql =
        QStringLiteral("SELECT AdminBookOut, Archive, DateOut, TimeOut, BookoutMode\r\n"
                       "FROM Visits\r\nWHERE (VisitID = ") +
        QString::number(visitID) + QStringLiteral(");");
    std::unique_ptr<dao::Recordset> rs = kv::KvDAOGetRecordsetRW(db, sql, dao::dbOpenDynaset, true);
    if (!kv::KvDAORecordsetIsValid(rs.get(), true))
        return false;
    rs->Edit();
    rs->setValue(QStringLiteral("AdminBookOut"), adminBookOut);
    rs->setValue(QStringLiteral("BookoutMode"),
                 adminBookOut ? QStringLiteral("A") : QStringLiteral("N"));
    rs->setValue(QStringLiteral("Archive"), true);
    rs->setValue(QStringLiteral("DateOut"), day);
    // A time of day is stored on the engine's zero date.
    rs->setValue(QStringLiteral("TimeOut"), QDateTime(QDate(1899, 12, 30), time));
    rs->Update();
    return true;
}

bool DeleteBooking(const kv::KvDAOConnection& db, qint32 bookingID) {
    return kv::KvDAOExecuteSQL(db, QStringLiteral("DELETE * FROM Bookings WHERE BookingID=") +
                                       QString::number(bookingID));
}

} // namespace kestal::records

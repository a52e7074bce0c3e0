// A writer for the crash and concurrency tests: signs visitors in from bookings, books
// visits out and deletes bookings on a real data file through the program's own routines,
// in a loop, until it is killed or has done the number of operations asked for.
//
//   crash_child <data file> <journal> <seed> <writer number> [operations]
//
// Before each operation it appends "? <op> <key>" to the journal and after its commit
// "<op> <key>", each with one write(2): what the journal holds survives a kill. Ops: B
// booking added, S sign-in of booking <key> (a visit with registration "B<key>" and the
// booking deleted in one transaction), O visit <key> booked out, D booking <key> deleted.
// A box of any kind is a failure: the child names it on stderr and ends with 3.
#include "KestalDataFile.h"
#include "ScriptedPrompter.h"
#include "VisitRecords.h"
#include "mdlKvLDAOUtils.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

int journal = -1;

void note(const QString& line) {
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    if (::write(journal, bytes.constData(), size_t(bytes.size())) != bytes.size()) {
        perror("crash_child: journal");
        ::_exit(2);
    }
}

std::optional<qint32> firstKey(kv::KvDAOConnection& db, const QString& sql) {
    auto rs = kv::KvDAOGetRecordsetRO(db, sql);
    if (!rs || rs->EOF())
        return std::nullopt;
    return rs->field(0).value().toInt32();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5) {
        fprintf(stderr, "usage: crash_child FILE JOURNAL SEED WRITER [OPERATIONS]\n");
        return 2;
    }
    journal = ::open(QFile::encodeName(args[2]).constData(),
                     O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (journal < 0) {
        perror("crash_child: journal");
        return 2;
    }
    QRandomGenerator random(args[3].toUInt());
    const qint32 visitor = args[4].toInt();
    const qint64 operations = args.size() > 5 ? args[5].toLongLong() : -1;
    auto prompter = kv::ScriptedPrompter::install();

    kv::KvDAOOpenArgs open;
    open.JetFile = args[1];
    open.JetPassword = kestal::DataFilePassword();
    kv::KvDAOConnection db = kv::KvDAOOpenConnection(1, open);
    const QString mine = QStringLiteral(" AND VisitorID=%1").arg(visitor);
    bool ok = kv::KvDAOIsConnected(db);
    for (qint64 done = 0; ok && done != operations; ++done) {
        const quint32 pick = random.bounded(10u);
        if (pick < 4) {
            note(QStringLiteral("? B"));
            ok = kv::KvDAOExecuteSQL(
                db, QStringLiteral("INSERT INTO Bookings (VisitorID, HostID, VTID, BookedDate, "
                                   "BookedTime) VALUES (%1, 1, 1, #24/Dec/2026#, #10:00:00#)")
                        .arg(visitor));
            const auto key = firstKey(
                db, QStringLiteral("SELECT max(BookingID) FROM Bookings WHERE 1=1") + mine);
            ok = ok && key;
            if (ok)
                note(QStringLiteral("B %1").arg(*key));
        } else if (pick < 7) {
            const auto booking =
                firstKey(db, QStringLiteral("SELECT BookingID FROM Bookings WHERE 1=1") + mine);
            if (!booking)
                continue;
            note(QStringLiteral("? S %1").arg(*booking));
            ok = kv::KvDAOBeginTrans(db);
            ok = ok && kv::KvDAOExecuteSQL(
                           db, QStringLiteral("INSERT INTO Visits (VisitorID, HostID, VTID, "
                                              "VehicleReg, DateIn, TimeIn) VALUES (%1, 1, 1, "
                                              "\"B%2\", #1/Dec/2026#, #09:00:00#)")
                                   .arg(visitor)
                                   .arg(*booking));
            ok = ok && kestal::records::DeleteBooking(db, *booking);
            ok = ok ? kv::KvDAOCommitTrans(db) : (kv::KvDAORollback(db), false);
            if (ok)
                note(QStringLiteral("S %1").arg(*booking));
        } else if (pick < 9) {
            const auto visit =
                firstKey(db, QStringLiteral("SELECT VisitID FROM Visits WHERE Archive=0") + mine);
            if (!visit)
                continue;
            note(QStringLiteral("? O %1").arg(*visit));
            ok = kestal::records::BookOutVisit(db, *visit, random.bounded(2u) == 1,
                                               QDate(2026, 12, 1), QTime(17, 0));
            if (ok)
                note(QStringLiteral("O %1").arg(*visit));
        } else {
            const auto booking =
                firstKey(db, QStringLiteral("SELECT BookingID FROM Bookings WHERE 1=1") + mine +
                                 QStringLiteral(" ORDER BY BookingID DESC"));
            if (!booking)
                continue;
            note(QStringLiteral("? D %1").arg(*booking));
            ok = kestal::records::DeleteBooking(db, *booking);
            if (ok)
                note(QStringLiteral("D %1").arg(*booking));
        }
    }
    for (const kv::ScriptedPrompter::Call& call : prompter->calls())
        fprintf(stderr, "crash_child: box \"%s\": %s\n", qPrintable(call.message.caption),
                qPrintable(call.message.text));
    kv::KvDAOCloseConnection(db);
    if (!prompter->calls().isEmpty())
        return 3;
    return ok ? 0 : 1;
}

// A second copy of the program, reduced to one act: it opens the data file of an
// installation folder through the engine and books one visit out with the program's own
// routine, as a receptionist at the other copy would.
//   bookout_helper FOLDER VISITID
// Exit 0 when the visit was booked out, 1 when there was no such visit, 2 on failure.

#include "KestalDataFile.h"
#include "VisitRecords.h"
#include "mdlKvLDAOUtils.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    try {
        kv::KvDAOConnection db = kv::KvDAOOpenConnection(
            kv::kvDAOKindJet, {.JetFile = kv::Value(QDir(args[1]).filePath(kestal::DataFileName())),
                               .JetPassword = kv::Value(kestal::DataFilePassword())});
        if (!kv::KvDAOIsConnected(db))
            return 2;
        const QDateTime now = QDateTime::currentDateTime();
        const bool done =
            kestal::records::BookOutVisit(db, args[2].toInt(), false, now.date(), now.time());
        kv::KvDAOCloseConnection(db);
        return done ? 0 : 1;
    } catch (const std::exception&) {
        return 2;
    }
}

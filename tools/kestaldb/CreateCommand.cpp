// kestaldb create and kestaldb upgrade: making a data file and bringing one up to date.

#include "Command.h"
#include "DataFile.h"
#include "FactoryPictures.h"
#include "KestalSchema.h"
#include "VisitTypes.h"

#include <QDir>
#include <QFile>

namespace kestaldb {

namespace {

// A file that could not be finished is not left behind to be mistaken for a good one.
void discard(std::shared_ptr<dao::Database>& db, const QString& path) {
    try {
        db->Close();
    } catch (...) { // closing a half-made file is best effort; it is removed anyway
    }
    db.reset();
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(suffix));
}

} // namespace

int runCreate(const QStringList& args) {
    expectAtMost(args, 1, QStringLiteral("create"));
    const QString folder = dataFolder(args, 0);
    const QString path = dataFilePath(folder);
    std::shared_ptr<dao::Database> db = createDataFile(folder);
    try {
        kestal::schema::upgrade(*db);
        for (const VisitType& t : starterVisitTypes())
            addVisitType(*db, t.code, t.name);
        db->Close();
    } catch (...) {
        if (!onServer()) // the schema on a server was made in one transaction, undone
            discard(db, path);
        throw;
    }
    const QString pictures = QDir(folder).filePath(QStringLiteral("Cache.PIC"));
    const QString problem = writeFactoryPictures(pictures);
    if (!problem.isEmpty())
        throw Failure(ExitDataFile, problem);
    say(QStringLiteral("Created %1 (schema version %2) with %3 visit types.")
            .arg(databaseName(folder))
            .arg(kestal::schema::CurrentVersion)
            .arg(starterVisitTypes().size()));
    say(QStringLiteral("Pictures are in %1.").arg(QDir::toNativeSeparators(pictures)));
    return ExitOk;
}

int runUpgrade(const QStringList& args) {
    expectAtMost(args, 1, QStringLiteral("upgrade"));
    const QString folder = dataFolder(args, 0);
    std::shared_ptr<dao::Database> db = openDataFile(folder, false);
    int before = 0;
    try {
        before = kestal::schema::upgrade(*db);
    } catch (const kestal::schema::SchemaError& e) {
        throw Failure(ExitRefused, QString::fromStdString(e.what()));
    }
    db->Close();
    if (before == kestal::schema::CurrentVersion)
        say(QStringLiteral("%1 is up to date (schema version %2).")
                .arg(databaseName(folder))
                .arg(before));
    else
        say(QStringLiteral("Upgraded %1 from schema version %2 to %3.")
                .arg(databaseName(folder))
                .arg(before)
                .arg(kestal::schema::CurrentVersion));
    return ExitOk;
}

} // namespace kestaldb

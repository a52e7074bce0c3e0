#include "DataFile.h"

#include "Command.h"
#include "KestalDataFile.h"
#include "KestalSchema.h"

#include <QDir>
#include <QFileInfo>

namespace kestaldb {

namespace {

QString connectString() {
    return QStringLiteral(";pwd=") + kestal::DataFilePassword();
}

// What the engine's refusal means for whoever runs the tool.
[[noreturn]] void refuse(const QString& path, const dao::DaoError& e) {
    QString why;
    switch (e.number()) {
    case dao::err::NotAValidPassword:
        why = QStringLiteral("it is protected with another password, or it is not a Tollan "
                             "Lite data file");
        break;
    case dao::err::UnrecognisedFormat:
    case dao::err::DamagedFile:
        why = QStringLiteral("it is damaged or it is not a Tollan Lite data file");
        break;
    case dao::err::FileInUse:
    case dao::err::FileLocked:
        why = QStringLiteral("it is in use by another program");
        break;
    default:
        why = e.description();
        break;
    }
    throw Failure(ExitDataFile, QStringLiteral("cannot open %1: %2 (error %3)")
                                    .arg(QDir::toNativeSeparators(path), why)
                                    .arg(e.number()));
}

} // namespace

QString dataFilePath(const QString& folder) {
    return QDir(folder).filePath(kestal::DataFileName());
}

std::shared_ptr<dao::Database> openDataFile(const QString& folder, bool currentSchema) {
    const QString path = dataFilePath(folder);
    if (!QFileInfo(path).isFile())
        throw Failure(ExitDataFile, QStringLiteral("there is no data file %1 (make one with "
                                                   "'kestaldb create')")
                                        .arg(QDir::toNativeSeparators(path)));
    std::shared_ptr<dao::Database> db;
    try {
        db = dao::Engine::instance().workspace(0).OpenDatabase(path, 0, false, connectString());
    } catch (const dao::DaoError& e) {
        refuse(path, e);
    }
    if (currentSchema) {
        const int v = kestal::schema::version(*db);
        if (v < kestal::schema::CurrentVersion)
            throw Failure(ExitDataFile, QStringLiteral("%1 has schema version %2; bring it up "
                                                       "to date with 'kestaldb upgrade'")
                                            .arg(QDir::toNativeSeparators(path))
                                            .arg(v));
        if (v > kestal::schema::CurrentVersion)
            throw Failure(ExitDataFile, QStringLiteral("%1 was made by a newer version of "
                                                       "the program (schema version %2)")
                                            .arg(QDir::toNativeSeparators(path))
                                            .arg(v));
    }
    return db;
}

std::shared_ptr<dao::Database> createDataFile(const QString& folder) {
    const QString path = dataFilePath(folder);
    if (QFileInfo::exists(path))
        throw Failure(ExitDataFile, QStringLiteral("%1 already exists; it is left as it is")
                                        .arg(QDir::toNativeSeparators(path)));
    try {
        return dao::Engine::instance().workspace(0).CreateDatabase(path, connectString());
    } catch (const dao::DaoError& e) {
        throw Failure(ExitDataFile, QStringLiteral("cannot create %1: %2 (error %3)")
                                        .arg(QDir::toNativeSeparators(path), e.description())
                                        .arg(e.number()));
    }
}

} // namespace kestaldb

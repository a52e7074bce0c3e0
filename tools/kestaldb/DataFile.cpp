/*
 * Decides, from one piece of shared state, whether the tool's commands work on the data file in a
 * folder or on a server database, and opens or creates that database accordingly. useServer sets
 * the connect string, and onServer, databaseName, openDataFile and createDataFile all read it, so
 * it must be set before any of them runs; openFileIn always goes to the file. Every engine error
 * on opening is turned into a Failure with ExitDataFile. With currentSchema, a database whose
 * schema version differs from this program's is refused the same way.
 */
#include "DataFile.h"

#include "Command.h"
#include "KestalDataFile.h"
#include "KestalSchema.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace kestaldb {

namespace {

// Empty means the data file; anything else is the connect string for the server.
QString serverConnect;

// The file is opened and created with the program's password, passed in the connect string.
QString connectString() {
    return QStringLiteral(";pwd=") + kestal::DataFilePassword();
}

// What the engine's refusal means for whoever runs the tool.
[[noreturn]] void refuse(const QString& path, const dao::DaoError& e) {
    QString why;
    // The error numbers the engine gives for a wrong password, an unreadable or damaged file, and
    // a file held by another program each get a plain reason; any other error keeps the engine's
    // own description.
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

std::shared_ptr<dao::Database> openServer() {
    try {
        // On failure, when the engine lists more than one error, the first one's description
        // replaces the general message.
        return dao::Engine::instance().workspace(0).OpenDatabase(QString(), dao::dbDriverNoPrompt,
                                                                 false, serverConnect);
    } catch (const dao::DaoError& e) {
        QString why = e.description();
        const QList<dao::EngineError>& errors = dao::Engine::instance().Errors();
        if (!errors.isEmpty() && errors.size() > 1) // the driver's own words say why
            why = errors.first().description;
        throw Failure(ExitDataFile, QStringLiteral("cannot open the server database: %1 (error %2)")
                                        .arg(why)
                                        .arg(e.number()));
    }
}

void checkVersion(dao::Database& db, const QString& name) {
    const int v = kestal::schema::version(db);
    if (v < kestal::schema::CurrentVersion)
        throw Failure(ExitDataFile, QStringLiteral("%1 has schema version %2; bring it up "
                                                   "to date with 'kestaldb upgrade'")
                                        .arg(name)
                                        .arg(v));
    if (v > kestal::schema::CurrentVersion)
        throw Failure(ExitDataFile, QStringLiteral("%1 was made by a newer version of "
                                                   "the program (schema version %2)")
                                        .arg(name)
                                        .arg(v));
}

} // namespace

QString dataFilePath(const QString& folder) {
    return QDir(folder).filePath(kestal::DataFileName());
}

void useServer(const QString& odbcConnect) {
    serverConnect = odbcConnect;
}

bool onServer() {
    return !serverConnect.isEmpty();
}

QString databaseName(const QString& folder) {
    if (!onServer())
        return QDir::toNativeSeparators(dataFilePath(folder));
    // The password is masked without regard to case: DSN=x;pwd=abc;UID=u is shown as
    // DSN=x;PWD=***;UID=u.
    QString shown = serverConnect;
    shown.replace(
        QRegularExpression(QStringLiteral("PWD=[^;]*"), QRegularExpression::CaseInsensitiveOption),
        QStringLiteral("PWD=***"));
    return shown;
}

// On a server the folder only feeds the name used in messages.
std::shared_ptr<dao::Database> openDataFile(const QString& folder, bool currentSchema) {
    if (onServer()) {
        std::shared_ptr<dao::Database> db = openServer();
        if (currentSchema)
            checkVersion(*db, databaseName(folder));
        return db;
    }
    return openFileIn(folder, currentSchema);
}

std::shared_ptr<dao::Database> openFileIn(const QString& folder, bool currentSchema) {
    const QString path = dataFilePath(folder);
    // Checked before opening, so a missing file gets advice to run create instead of an engine
    // error.
    if (!QFileInfo(path).isFile())
        throw Failure(ExitDataFile, QStringLiteral("there is no data file %1 (make one with "
                                                   "'kestaldb create')")
                                        .arg(QDir::toNativeSeparators(path)));
    std::shared_ptr<dao::Database> db;
    try {
        db = dao::Engine::instance().workspace(0).OpenDatabase(path, 0, false, connectString());
    } catch (const dao::DaoError& e) {
        // refuse always throws, so db is never used empty below.
        refuse(path, e);
    }
    if (currentSchema)
        checkVersion(*db, QDir::toNativeSeparators(path));
    return db;
}

std::shared_ptr<dao::Database> createDataFile(const QString& folder) {
    if (onServer()) {
        std::shared_ptr<dao::Database> db = openServer();
        // A server database counts as empty only when it has no tables at all; one that already
        // has any is refused before anything is written to it.
        if (!db->TableDefNames().isEmpty())
            throw Failure(ExitDataFile, QStringLiteral("the server database %1 already holds "
                                                       "tables; it is left as it is")
                                            .arg(databaseName(folder)));
        return db;
    }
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

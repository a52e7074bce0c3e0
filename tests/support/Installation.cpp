/*
 * Sets up and tears down a temporary installation for one test. Construction points the program at
 * the temporary folder and installs a scripted prompter; destruction closes the system connection,
 * clears the folder setting and resets the clock. The data file comes either from the schema
 * helper or from a copy of the folder that the kestaldb tool made once for the whole test program.
 */
#include "Installation.h"

#include "Clock.h"
#include "InstallFolder.h"
#include "TestDataFile.h"
#include "mdlKestalMain.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace testsupport {

namespace {

bool copyTree(const QString& from, const QString& to) {
    const QDir source(from);
    // Stops at the first directory or file that cannot be made; QFile::copy also fails when the
    // target already exists.
    if (!QDir().mkpath(to))
        return false;
    for (const QFileInfo& entry :
         source.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = QDir(to).filePath(entry.fileName());
        if (entry.isDir() ? !copyTree(entry.filePath(), target)
                          : !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}

// kestaldb runs once per test program; each test starts from a copy of what it made.
const QTemporaryDir& toolMade(QString& problem) {
    static QTemporaryDir made;
    static QString error;
    // The static state makes the tool run only on the first call; a failure is kept in error and
    // reported by every later call.
    static bool tried = false;
    if (!tried) {
        tried = true;
        QProcess tool;
        tool.start(QStringLiteral(KESTALDB_EXE), {QStringLiteral("create"), made.path()});
        if (!made.isValid() || !tool.waitForFinished(60000) ||
            tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
            error = QStringLiteral("kestaldb create failed: ") +
                    QString::fromLocal8Bit(tool.readAllStandardError());
    }
    problem = error;
    return made;
}

} // namespace

Installation::Installation() {
    kv::setInstallFolder(folder_.path());
    prompter = kv::ScriptedPrompter::install();
}

Installation::~Installation() {
    // The connection is closed here, before folder_ and its data file are removed along with the
    // members.
    kv::KvDAOCloseConnection(kestal::SystemDB);
    kv::setInstallFolder(QString());
    kv::Clock::reset();
}

QString Installation::dataFile() const {
    return folder_.filePath(kestal::DataFileName());
}

std::shared_ptr<dao::Database> Installation::makeDataFile(const QString& password) const {
    return testsupport::makeDataFile(folder_.path(), password);
}

std::shared_ptr<dao::Database> Installation::makeDataFile() const {
    return makeDataFile(kestal::DataFilePassword());
}

QString Installation::installToolDataFile() const {
    QString problem;
    const QTemporaryDir& made = toolMade(problem);
    if (!problem.isEmpty())
        return problem;
    if (!folder_.isValid() || !copyTree(made.path(), folder_.path()))
        return QStringLiteral("could not copy the data file");
    return QString();
}

QString Installation::openSystemDatabase() const {
    return kestal::OpenSystemDatabase() ? QString() : QStringLiteral("the data file did not open");
}

} // namespace testsupport

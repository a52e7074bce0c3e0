#pragma once
// What every kestaldb command shares: its help, its exit codes and the way it fails.

#include <QString>
#include <QStringList>
#include <stdexcept>

namespace kestaldb {

// Exit codes, also listed by `kestaldb --help`.
enum ExitCode : int {
    ExitOk = 0,
    ExitUsage = 1,    // unknown command, missing or extra arguments
    ExitDataFile = 2, // folder or data file missing, present when it must not be, or refused
    ExitDamaged = 3,  // the integrity check found problems
    ExitRefused = 4,  // the change asked for was refused (duplicate or unknown visit type)
};

// A command that cannot go on: the message is printed after "kestaldb: ".
class Failure : public std::runtime_error {
public:
    Failure(ExitCode code, const QString& message)
        : std::runtime_error(message.toStdString()), code_(code), message_(message) {}
    ExitCode code() const { return code_; }
    const QString& message() const { return message_; }

private:
    ExitCode code_;
    QString message_;
};

struct Command {
    QString name;
    QString summary;
    QString help; // full text shown by `kestaldb NAME --help`
    int (*run)(const QStringList& args);
};

const QList<Command>& commands();

// The data folder named on the command line, or the program's data folder. A folder that
// does not exist is a Failure.
QString dataFolder(const QStringList& positional, qsizetype index);

// Refuses arguments beyond what a command takes.
void expectAtMost(const QStringList& args, qsizetype count, const QString& command);

// Standard output and error of the tool.
void say(const QString& line);

int runCreate(const QStringList& args);
int runVisitTypes(const QStringList& args);
int runDemo(const QStringList& args);
int runCheck(const QStringList& args);
int runUpgrade(const QStringList& args);
int runMigrate(const QStringList& args);
int runFolder(const QStringList& args);

} // namespace kestaldb

/*
 * Holds the table of subcommands, with their one-line summaries and full help texts, and the
 * helpers every command uses. A command's run function receives its leftover positional arguments.
 * It first calls expectAtMost to refuse extras, then dataFolder to settle which folder it works
 * on, and it reports through say. Problems are thrown as a Failure carrying the exit code. The
 * default folder in dataFolder and in runFolder both come from kv::installFolder, so the two agree
 * on where the program keeps its data.
 */
#include "Command.h"
#include "InstallFolder.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace kestaldb {

// The list is built once, on the first call, and the same reference is returned afterwards. Each
// entry pairs a name with the function that runs it, so a new command needs both its run function
// and an entry here.
const QList<Command>& commands() {
    static const QList<Command> list = {
        {QStringLiteral("create"), QStringLiteral("create a new, empty data file"),
         QStringLiteral(
             "Usage: kestaldb create [FOLDER]\n"
             "Creates KestalDAT.MDB in FOLDER, protected with the program's password, with\n"
             "every table and view the program needs and the starter visit types, and the\n"
             "picture folder Cache.PIC with the factory pictures DEF101.jpg (no snapshot)\n"
             "and DEF102.jpg (company logo) and their working copies DEF001.jpg and\n"
             "DEF002.jpg. An existing data file is never overwritten.\n"),
         runCreate},
        {QStringLiteral("visit-types"), QStringLiteral("list, add or rename visit types"),
         QStringLiteral(
             "Usage: kestaldb visit-types list [FOLDER]\n"
             "       kestaldb visit-types add CODE NAME [FOLDER]\n"
             "       kestaldb visit-types rename CODE NAME [FOLDER]\n"
             "Visit types can only be managed here: the program has no window for them.\n"
             "CODE is the short indicator shown in the lists and printed large on the badge\n"
             "(at most 4 characters, unique without regard to case; the code S prints a\n"
             "badge without validity and host lines). NAME is at most 32 characters.\n"
             "'rename' gives the visit type with that code a new name.\n"),
         runVisitTypes},
        {QStringLiteral("demo"), QStringLiteral("add sample data for trying the program"),
         QStringLiteral(
             "Usage: kestaldb demo [FOLDER]\n"
             "Adds sample companies, visitors and hosts, bookings for the coming days,\n"
             "visitors on site now and a history of visits booked out normally and by an\n"
             "administrator, dated around today.\n"),
         runDemo},
        {QStringLiteral("check"), QStringLiteral("check the data file's integrity"),
         QStringLiteral(
             "Usage: kestaldb check [FOLDER]\n"
             "Opens the data file with the program's password, runs the database's\n"
             "integrity check and compares its tables and views with what this version of\n"
             "the program needs. Exit code 3 when anything is wrong.\n"),
         runCheck},
        {QStringLiteral("upgrade"), QStringLiteral("bring an older data file up to date"),
         QStringLiteral(
             "Usage: kestaldb upgrade [FOLDER]\n"
             "Upgrades the data file in place to the schema of this version of the program.\n"
             "A file that is already up to date is left alone; a file made by a newer\n"
             "version is refused.\n"),
         runUpgrade},
        {QStringLiteral("migrate"), QStringLiteral("copy the data file into a server database"),
         QStringLiteral(
             "Usage: kestaldb migrate [FOLDER | FILE] --dsn NAME\n"
             "       kestaldb migrate [FOLDER | FILE] --connect STRING\n"
             "Copies every row of the data file, with its key, into an empty database on a\n"
             "server and makes the tables, views and numbering there first. A server\n"
             "database that already holds tables is left as it is. The data file is not\n"
             "changed.\n"),
         runMigrate},
        {QStringLiteral("folder"), QStringLiteral("print the data folder the program uses"),
         QStringLiteral(
             "Usage: kestaldb folder\n"
             "Prints the data folder of the program: the folder of the program when it runs\n"
             "from its build folder, /var/lib/kestal when it is installed, or the folder\n"
             "named by the environment variable KESTAL_DATA_DIR. Every command uses it when\n"
             "no FOLDER is given.\n"),
         runFolder},
    };
    return list;
}

// Takes the argument at index when the command line has one, and otherwise the program's data
// folder. A missing path and a path to a file both fail with ExitDataFile before any command
// touches a database. The result is absolute, so a relative FOLDER such as data becomes the folder
// data under the current directory, and messages built from it name the full place.
QString dataFolder(const QStringList& positional, qsizetype index) {
    const QString folder = positional.size() > index ? positional.at(index) : kv::installFolder();
    const QFileInfo info(folder);
    if (!info.exists())
        throw Failure(ExitDataFile, QStringLiteral("folder %1 does not exist").arg(folder));
    if (!info.isDir())
        throw Failure(ExitDataFile, QStringLiteral("%1 is not a folder").arg(folder));
    return QDir(info.absoluteFilePath()).absolutePath();
}

// count is how many positional arguments the command accepts: check passes 1, so 'check A' is
// allowed and 'check A B' fails with ExitUsage and a pointer to that command's help.
void expectAtMost(const QStringList& args, qsizetype count, const QString& command) {
    if (args.size() > count)
        throw Failure(ExitUsage, QStringLiteral("too many arguments for %1\nTry 'kestaldb %1 "
                                                "--help'.")
                                     .arg(command));
}

int runFolder(const QStringList& args) {
    expectAtMost(args, 0, QStringLiteral("folder"));
    // Unlike dataFolder, this prints the folder without checking that it exists, so a missing
    // folder is printed rather than refused.
    say(QDir::toNativeSeparators(QDir::cleanPath(kv::installFolder())));
    return ExitOk;
}

// The newline is added here, so callers pass each line without one.
void say(const QString& line) {
    fputs(qPrintable(line + QLatin1Char('\n')), stdout);
}

} // namespace kestaldb

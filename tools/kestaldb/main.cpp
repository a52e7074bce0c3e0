// kestaldb: creates and looks after the program's data file. The program itself takes no
// command line, so everything an installer or administrator does to the file is here.

#include "Command.h"
#include "Dao.h"
#include "DataFile.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <memory>

using namespace kestaldb;

namespace {

// Built from the command table, so every registered command is listed with its name padded to 13
// columns and its summary.
QString overview() {
    QString text = QStringLiteral(
        "Usage: kestaldb COMMAND [ARGUMENTS] [FOLDER] [--dsn NAME | --connect STRING]\n"
        "Creates and looks after KestalDAT.MDB, the data file of Tollan Lite.\n"
        "FOLDER is the installation folder holding the data file; when it is left out,\n"
        "the program's data folder is used ('kestaldb folder' prints it).\n"
        "--dsn NAME works on the server database of the ODBC data source NAME instead,\n"
        "--connect STRING on the one an ODBC connect string names (\"Driver={SQL Server};\n"
        "Server=HOST[:PORT];Database=NAME;\"); the login comes from the data source or the\n"
        "driver's own credential store (~/.pgpass).\n\nCommands:\n");
    for (const Command& c : commands())
        text += QStringLiteral("  %1%2\n").arg(c.name.leftJustified(13), c.summary);
    text += QStringLiteral(
        "\n'kestaldb COMMAND --help' describes one command.\n\n"
        "Exit codes: 0 done; 1 wrong usage; 2 the folder or data file is missing, already\n"
        "there, or cannot be opened (wrong password, damaged or locked); 3 the integrity\n"
        "check found problems; 4 the change was refused.\n");
    return text;
}

// Linear search by exact, case-sensitive name; returns nullptr for an unknown name.
const Command* find(const QString& name) {
    for (const Command& c : commands()) {
        if (c.name == name)
            return &c;
    }
    return nullptr;
}

// Help is recognised anywhere among the command's arguments, not only in first place.
bool wantsHelp(const QStringList& args) {
    return args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"));
}

int usageError(const QString& message) {
    fprintf(stderr, "kestaldb: %s\nTry 'kestaldb --help'.\n", qPrintable(message));
    return ExitUsage;
}

// The tool reports through its own messages and exit codes; the toolkit's warnings about
// the desktop session it runs without (no display, no runtime folder) are only noise.
void quietToolkit(QtMsgType type, const QMessageLogContext&, const QString& message) {
    // Only critical and fatal messages reach stderr; debug, info and warning messages are dropped.
    if (type == QtCriticalMsg || type == QtFatalMsg)
        fprintf(stderr, "kestaldb: %s\n", qPrintable(message));
}

} // namespace

int main(int argc, char* argv[]) {
    qInstallMessageHandler(quietToolkit);
    const QString name = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    // The command is looked up before any application object exists, because it decides which
    // application class is built.
    const Command* command = find(name);
    // Only creating a file draws pictures; the other commands need no graphics at all.
    std::unique_ptr<QCoreApplication> app;
    if (command && command->name == QStringLiteral("create")) {
        // The offscreen platform lets drawing run without a display. A platform already chosen in
        // the environment is left alone.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    // Drops the program path and the command name, leaving only the command's own arguments.
    QStringList args = QCoreApplication::arguments().mid(2);
    // --dsn NAME or --connect "ODBC;…": the server database instead of the data file.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const bool dsn = args[i] == QStringLiteral("--dsn");
        if (!dsn && args[i] != QStringLiteral("--connect"))
            continue;
        if (i + 1 >= args.size())
            return usageError(QStringLiteral("%1 needs a value").arg(args[i]));
        QString connect = args[i + 1];
        // --dsn Site1 becomes ODBC;DSN=Site1;. A --connect string gets ODBC; in front only when it
        // does not already start with it, in any case.
        if (dsn)
            connect = QStringLiteral("ODBC;DSN=%1;").arg(connect);
        else if (!connect.startsWith(QLatin1String("ODBC;"), Qt::CaseInsensitive))
            connect.prepend(QStringLiteral("ODBC;"));
        useServer(connect);
        // Removing the pair shifts the next argument into position i, so i steps back to examine
        // it.
        args.remove(i, 2);
        --i;
    }

    if (name.isEmpty())
        return usageError(QStringLiteral("no command given"));
    if (name == QStringLiteral("--help") || name == QStringLiteral("-h") ||
        name == QStringLiteral("help")) {
        fputs(qPrintable(overview()), stdout);
        return ExitOk;
    }
    if (!command)
        return usageError(QStringLiteral("unknown command '%1'").arg(name));
    if (wantsHelp(args)) {
        fputs(qPrintable(command->help), stdout);
        return ExitOk;
    }
    // Server options were consumed above, so any argument still starting with a dash is refused as
    // unknown.
    for (const QString& a : args) {
        if (a.startsWith(QLatin1Char('-')))
            return usageError(QStringLiteral("unknown option '%1' for %2").arg(a, name));
    }
    try {
        return command->run(args);
    } catch (const Failure& f) {
        fprintf(stderr, "kestaldb: %s\n", qPrintable(f.message()));
        return f.code();
    } catch (const dao::DaoError& e) {
        fprintf(stderr, "kestaldb: %s (error %d)\n", qPrintable(e.description()), e.number());
        return ExitDataFile;
    }
}

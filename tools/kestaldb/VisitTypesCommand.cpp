// kestaldb visit-types list | add CODE NAME | rename CODE NAME

#include "Command.h"
#include "DataFile.h"
#include "VisitTypes.h"

namespace kestaldb {

namespace {

// Throws instead of returning, so callers need no return after it; the tool then exits with
// ExitUsage.
[[noreturn]] void usage(const QString& message) {
    throw Failure(ExitUsage, message + QStringLiteral("\nTry 'kestaldb visit-types --help'."));
}

} // namespace

int runVisitTypes(const QStringList& args) {
    if (args.isEmpty())
        usage(QStringLiteral("visit-types needs list, add or rename"));
    const QString& action = args.at(0);
    if (action == QStringLiteral("list")) {
        // list takes at most one more argument: the folder, at position 1.
        expectAtMost(args, 2, QStringLiteral("visit-types list"));
        auto db = openDataFile(dataFolder(args, 1));
        for (const VisitType& t : listVisitTypes(*db))
            say(QStringLiteral("%1  %2").arg(t.code.leftJustified(4), t.name));
        db->Close();
        return ExitOk;
    }
    if (action != QStringLiteral("add") && action != QStringLiteral("rename"))
        usage(QStringLiteral("unknown visit-types action '%1'").arg(action));
    // add and rename read CODE at position 1, NAME at 2, and an optional folder at 3.
    if (args.size() < 3)
        usage(QStringLiteral("visit-types %1 needs CODE and NAME").arg(action));
    expectAtMost(args, 4, QStringLiteral("visit-types ") + action);
    auto db = openDataFile(dataFolder(args, 3));
    if (action == QStringLiteral("add")) {
        addVisitType(*db, args.at(1), args.at(2));
        // The echo trims its arguments as checked does, so it shows the text that was stored.
        say(QStringLiteral("Added visit type %1 (%2).")
                .arg(args.at(1).trimmed(), args.at(2).trimmed()));
    } else {
        renameVisitType(*db, args.at(1), args.at(2));
        say(QStringLiteral("Visit type %1 is now called %2.")
                .arg(args.at(1).trimmed(), args.at(2).trimmed()));
    }
    db->Close();
    return ExitOk;
}

} // namespace kestaldb

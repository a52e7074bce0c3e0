// kestaldb check: the database's own integrity check, then the schema the program needs.

#include "Command.h"
#include "DataFile.h"
#include "KestalSchema.h"

#include <QDir>

namespace kestaldb {

namespace {

// The database's verdict: "ok", or one line per problem found.
QStringList integrityProblems(dao::Database& db) {
    auto rs = db.OpenRecordset(QStringLiteral("PRAGMA integrity_check"), dao::dbOpenForwardOnly,
                               dao::dbSQLPassThrough);
    QStringList lines;
    for (; !rs->EOF(); rs->MoveNext())
        lines << rs->field(0).value().toText();
    rs->Close();
    if (lines == QStringList{QStringLiteral("ok")})
        return {};
    return lines;
}

// The server keeps its pages sound itself; what it must do for the program is compare
// text without regard to case, which for letters beyond ASCII takes a database made with
// a UTF-8 locale.
QStringList serverProblems(dao::Database& db) {
    auto lower =
        db.OpenRecordset(QStringLiteral("SELECT lower(\"ÄÖÜ\") AS Folded"), dao::dbOpenForwardOnly);
    const bool utf8 = !lower->EOF() && lower->field(0).value().toText() == QStringLiteral("äöü");
    lower->Close();
    if (utf8)
        return {};
    return {QStringLiteral("the database does not fold letters beyond ASCII to lower case, so "
                           "names that differ only in the case of such letters count as "
                           "different; create the database with a UTF-8 locale")};
}

} // namespace

int runCheck(const QStringList& args) {
    expectAtMost(args, 1, QStringLiteral("check"));
    const QString folder = dataFolder(args, 0);
    const QString path = databaseName(folder);
    auto db = openDataFile(folder, false);
    QStringList problems;
    try {
        problems = onServer() ? serverProblems(*db) : integrityProblems(*db);
        if (problems.isEmpty())
            problems = kestal::schema::verify(*db);
    } catch (const dao::DaoError& e) {
        problems << QStringLiteral("the check could not finish: %1 (error %2)")
                        .arg(e.description())
                        .arg(e.number());
    }
    db->Close();
    if (!problems.isEmpty()) {
        fprintf(stderr, "kestaldb: %s has problems:\n", qPrintable(path));
        for (const QString& p : problems)
            fprintf(stderr, "  %s\n", qPrintable(p));
        return ExitDamaged;
    }
    say(QStringLiteral("%1 is sound (schema version %2).")
            .arg(path)
            .arg(kestal::schema::CurrentVersion));
    return ExitOk;
}

} // namespace kestaldb

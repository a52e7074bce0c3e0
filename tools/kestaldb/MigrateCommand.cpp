// kestaldb migrate: copies the data file into an empty server database, every row with
// its key, and sets the server's numbering to go on after the highest key.

#include "Command.h"
#include "DataFile.h"
#include "KestalSchema.h"

#include <QDir>
#include <QFileInfo>

namespace kestaldb {

namespace {

// One table to copy: its name and the columns read and inserted, in the same order in both
// statements.
struct Table {
    const char* name;
    QStringList columns; // the key first
};

// In the order the references between them allow.
QList<Table> tables() {
    // Fixed tables come first: Visitor refers to Company through CompanyID, so Company rows must
    // exist before Visitor rows arrive.
    QList<Table> list = {
        {"VisitType", {"VTID", "VTIndicator", "VTName"}},
        {"Company", {"CompanyID", "CompanyName"}},
        {"Visitor", {"VisitorID", "VisitorName", "CompanyID"}},
        {"Host", {"HostID", "HostName"}},
    };
    // Any written table not named Visits is copied under the name Bookings, with the columns the
    // schema lists for it.
    for (const kestal::schema::ObjectColumns& t : kestal::schema::writtenTables()) {
        Table table{t.name == QLatin1String("Visits") ? "Visits" : "Bookings", t.columns};
        list << table;
    }
    return list;
}

// A value as a literal of the engine's statements.
QString jetLiteral(const kv::Value& v) {
    switch (v.type()) {
    case kv::Value::Type::Empty:
    case kv::Value::Type::Null:
        return QStringLiteral("Null");
    case kv::Value::Type::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case kv::Value::Type::Int32:
    case kv::Value::Type::Int64:
        return QString::number(v.toInt64());
    case kv::Value::Type::Double:
        // 17 significant digits are enough for the server to read back exactly the same double.
        return QString::number(v.toDouble(), 'g', 17);
    case kv::Value::Type::DateTime: {
        const QDateTime dt = v.toDateTime();
        // The date 1899-12-30 marks a time-only value, written as #HH:mm:ss#. A midnight time
        // marks a date-only value. Any other value is written with both parts.
        if (dt.date() == QDate(1899, 12, 30))
            return dt.time().toString(QStringLiteral("'#'HH:mm:ss'#'"));
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("'#'yyyy-MM-dd'#'"));
        return dt.toString(QStringLiteral("'#'yyyy-MM-dd HH:mm:ss'#'"));
    }
    case kv::Value::Type::Text:
        break;
    }
    // Text goes in double quotes with each inner quote doubled, so He said "hi" becomes "He said
    // ""hi""".
    QString s = v.toText();
    return QLatin1Char('"') + s.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

// Reads the source table in key order and inserts the rows into the target with their keys
// unchanged. It returns how many rows were read.
qint64 copy(dao::Database& from, dao::Database& to, const Table& t) {
    const QString columns = t.columns.join(QStringLiteral(", "));
    auto rs = from.OpenRecordset(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                     .arg(columns, QLatin1String(t.name), t.columns.first()),
                                 dao::dbOpenForwardOnly);
    qint64 copied = 0;
    QStringList rows;
    // Sends the collected rows as one multi-row INSERT; dbFailOnError makes a failing statement
    // throw, not skip rows.
    auto flush = [&] {
        if (rows.isEmpty())
            return;
        to.Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                       .arg(QLatin1String(t.name), columns, rows.join(QStringLiteral(", "))),
                   dao::dbFailOnError);
        rows.clear();
    };
    for (; !rs->EOF(); rs->MoveNext()) {
        QStringList values;
        for (int i = 0; i < rs->fieldCount(); ++i)
            values << jetLiteral(rs->field(i).value());
        rows << QLatin1Char('(') + values.join(QStringLiteral(", ")) + QLatin1Char(')');
        ++copied;
        // Rows go out 500 per statement: 1,234 rows are sent as 500, 500, and a final 234 by the
        // flush after the loop.
        if (rows.size() == 500)
            flush();
    }
    flush();
    rs->Close();
    // Numbering goes on after the highest key copied.
    auto next = to.OpenRecordset(
        QStringLiteral("SELECT setval(pg_get_serial_sequence('\"%1\"', '%2'), coalesce((SELECT "
                       "max(%2) FROM %1), 1), (SELECT max(%2) FROM %1) IS NOT NULL) AS NextKey")
            .arg(QLatin1String(t.name), t.columns.first()),
        dao::dbOpenForwardOnly);
    // The setval ran when the recordset was opened, and its row is discarded here. With keys up to
    // 42 the sequence is set to 42 marked as used, so the next key is 43. With an empty table it
    // is set to 1 marked unused, so the next key is 1.
    next->Close();
    return copied;
}

// Row count of a table, read from the single row the query returns.
qint64 count(dao::Database& db, const char* table) {
    auto rs = db.OpenRecordset(
        QStringLiteral("SELECT count(*) AS Rows FROM %1").arg(QLatin1String(table)),
        dao::dbOpenForwardOnly);
    const qint64 n = rs->field(0).value().toInt64();
    rs->Close();
    return n;
}

} // namespace

// Needs a server connection from --dsn or --connect. It opens the folder's data file as the source
// and prepares the target schema. It then copies every table inside one transaction.
int runMigrate(const QStringList& args) {
    if (!onServer())
        throw Failure(ExitUsage, QStringLiteral("migrate copies a data file to a server "
                                                "database: name it with --dsn or --connect"));
    expectAtMost(args, 1, QStringLiteral("migrate"));
    QString folder;
    // A path to an existing file names its folder; any other argument is handed to dataFolder as a
    // folder.
    if (!args.isEmpty() && QFileInfo(args.first()).isFile())
        folder = QFileInfo(args.first()).absolutePath();
    else
        folder = dataFolder(args, 0);
    std::shared_ptr<dao::Database> source = openFileIn(folder);
    std::shared_ptr<dao::Database> target = createDataFile(folder);
    kestal::schema::upgrade(*target);
    dao::Workspace& ws = dao::Engine::instance().workspace(0);
    QStringList copied;
    // One transaction covers all tables: any failure, including a row count mismatch, rolls back
    // every table and is rethrown.
    ws.BeginTrans();
    try {
        for (const Table& t : tables()) {
            const qint64 n = copy(*source, *target, t);
            // Counting the target after each table checks that every row read has arrived.
            if (count(*target, t.name) != n)
                throw Failure(ExitRefused, QStringLiteral("%1 rows of %2 arrived as %3")
                                               .arg(n)
                                               .arg(QLatin1String(t.name))
                                               .arg(count(*target, t.name)));
            copied << QStringLiteral("%1 %2").arg(n).arg(QLatin1String(t.name));
        }
        ws.CommitTrans();
    } catch (...) {
        ws.Rollback();
        throw;
    }
    source->Close();
    target->Close();
    say(QStringLiteral("Copied %1 to %2: %3.")
            .arg(QDir::toNativeSeparators(dataFilePath(folder)), databaseName(folder),
                 copied.join(QStringLiteral(", "))));
    return ExitOk;
}

} // namespace kestaldb

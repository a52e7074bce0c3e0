/*
 * Holds one server connection and caches what is asked of it: the names the server knows (for the
 * translator), catalog facts per relation, result columns per SELECT text, and prepared statements
 * in most-recently-used order. loadNames empties the three other caches, since a schema change can
 * make them stale. The catalog queries read PostgreSQL's pg_class, pg_attribute, pg_index,
 * pg_depend and pg_rewrite for the current schema. The free functions map a driver column type to
 * a kind, read a cell's text as a value of that kind, and turn a value back into a literal for
 * writes.
 */
#include "OdbcSession.h"

#include "JetErrors.h"
#include "JetLexer.h"

#include <limits>
#include <sql.h>
#include <sqlext.h>

namespace dao::detail {

OdbcSession::OdbcSession(QString driverConnect, QString source, QString connect, bool readOnly)
    : link_(std::move(driverConnect), std::move(source)), connect_(std::move(connect)),
      readOnly_(readOnly) {}

void OdbcSession::loadNames() {
    // One query returns both relation names and column names, so the map holds either kind of
    // name, keyed by lower case to the server's spelling; a later row with the same lower-case
    // form replaces an earlier one.
    const Result r = link_.query(QStringLiteral(
        "SELECT c.relname FROM pg_class c WHERE c.relnamespace = current_schema()::regnamespace "
        "AND c.relkind IN ('r', 'v', 'p', 'm') UNION SELECT a.attname FROM pg_attribute a "
        "JOIN pg_class c ON c.oid = a.attrelid WHERE c.relnamespace = "
        "current_schema()::regnamespace AND c.relkind IN ('r', 'v', 'p', 'm') AND a.attnum > 0 "
        "AND NOT a.attisdropped"));
    names_.clear();
    for (const Cells& row : r.rows)
        if (row[0])
            names_.insert(row[0]->toLower(), *row[0]);
    relations_.clear();
    prepared_.clear(); // views may have changed their columns
    described_.clear();
}

// The reference points into the hash, so it holds only until the next call that inserts or clears.
const std::vector<ResultColumn>& OdbcSession::columnsOf(const QString& select) {
    auto found = described_.constFind(select);
    if (found == described_.constEnd()) {
        // The whole cache is dropped at once when it reaches 256 texts, rather than evicting one
        // entry.
        if (described_.size() >= 256) // statements built on the fly do not pile up
            described_.clear();
        // LIMIT 0 around the SELECT returns its columns with no rows.
        found = described_.insert(
            select,
            link_.query(QStringLiteral("SELECT * FROM (%1) AS kv_q LIMIT 0").arg(select)).columns);
    }
    return *found;
}

std::shared_ptr<OdbcPrepared> OdbcSession::prepared(const QString& sql,
                                                    const std::vector<ColumnKind>& kinds) {
    // The search runs from the newest entry down. A hit moves to the end, so the first entry is
    // always the least recently used. The kinds count only when a statement is created; a hit
    // returns the existing one as it was prepared.
    for (qsizetype i = prepared_.size() - 1; i >= 0; --i) {
        if (prepared_[i]->sql() == sql) {
            std::shared_ptr<OdbcPrepared> found = prepared_.takeAt(i);
            prepared_.append(found);
            return found;
        }
    }
    if (prepared_.size() >= kKept)
        prepared_.removeFirst();
    prepared_.append(std::make_shared<OdbcPrepared>(link_, sql, kinds));
    return prepared_.last();
}

// Results are cached by the name exactly as passed, including a relation with no key, so each name
// queries the catalog once until loadNames.
const RelationInfo& OdbcSession::relation(const QString& name) {
    const auto found = relations_.constFind(name);
    if (found != relations_.constEnd())
        return *found;
    RelationInfo info;
    const QString rel = sqlQuote(sqlName(name));
    const Result columns = link_.query(
        QStringLiteral("SELECT a.attname, t.typname FROM pg_attribute a JOIN pg_type t ON "
                       "t.oid = a.atttypid WHERE a.attrelid = %1::regclass AND a.attnum > 0 AND "
                       "NOT a.attisdropped")
            .arg(rel));
    // A Null type name is stored as an empty string.
    for (const Cells& row : columns.rows)
        info.types.insert(row[0]->toLower(), row[1].value_or(QString()));
    // The key: the primary key of the table, or for a view the primary key of the one table
    // it selects from, when the view shows that column under the same name. A view over
    // one table the server can write through (an auto-updatable view) takes edits itself.
    const Result key = link_.query(
        QStringLiteral(
            "SELECT a.attname, pg_get_serial_sequence(quote_ident(b.relname), a.attname), "
            "c.relkind = 'r' OR (SELECT is_insertable_into = 'YES' FROM "
            "information_schema.tables WHERE table_schema = current_schema() AND table_name = "
            "c.relname) FROM pg_class c JOIN pg_class b ON b.oid = CASE WHEN c.relkind = 'v' "
            "THEN (SELECT CASE WHEN count(DISTINCT d.refobjid) = 1 THEN min(d.refobjid) END "
            "FROM pg_rewrite w JOIN pg_depend d ON d.objid = w.oid AND d.classid = "
            "'pg_rewrite'::regclass AND d.refclassid = 'pg_class'::regclass AND d.refobjid <> "
            "c.oid WHERE w.ev_class = c.oid) ELSE c.oid END JOIN pg_index i ON i.indrelid = "
            "b.oid AND i.indisprimary AND i.indnatts = 1 JOIN pg_attribute a ON a.attrelid = "
            "b.oid AND a.attnum = i.indkey[0] WHERE c.oid = %1::regclass")
            .arg(rel));
    // The three columns are the key's name, its serial sequence (Null becomes empty), and whether
    // edits go through (a table, or a view the server reports as insertable), which the driver
    // gives as the text "1". A key is only taken when the relation itself has a column of that
    // name. For example, a view showing the table's id column as id is keyed, but one that renames
    // it is not.
    if (!key.rows.empty() && key.rows[0][0] && info.types.contains(key.rows[0][0]->toLower())) {
        info.keyColumn = *key.rows[0][0];
        info.sequence = key.rows[0][1].value_or(QString());
        info.writable = key.rows[0][2].value_or(QString()) == QLatin1String("1");
        return *relations_.insert(name, info);
    }
    // A view that joins tables (a list) is keyed, read-only, by its first column when that
    // is the primary key of one of its tables by name: the lists begin with the key of the
    // table they list, whose rows the joins only add names to.
    const Result listKey = link_.query(
        QStringLiteral(
            "SELECT a.attname FROM pg_attribute a WHERE a.attrelid = %1::regclass AND a.attnum "
            "= 1 AND EXISTS (SELECT 1 FROM pg_rewrite w JOIN pg_depend d ON d.objid = w.oid AND "
            "d.classid = 'pg_rewrite'::regclass AND d.refclassid = 'pg_class'::regclass JOIN "
            "pg_index i ON i.indrelid = d.refobjid AND i.indisprimary AND i.indnatts = 1 JOIN "
            "pg_attribute k ON k.attrelid = d.refobjid AND k.attnum = i.indkey[0] WHERE "
            "w.ev_class = %1::regclass AND d.refobjid <> w.ev_class AND k.attname = a.attname)")
            .arg(rel));
    // Keys found this way leave writable false and sequence empty.
    if (!listKey.rows.empty() && listKey.rows[0][0])
        info.keyColumn = *listKey.rows[0][0];
    return *relations_.insert(name, info);
}

ColumnKind serverColumnKind(int sqlType, const QString& typeName) {
    switch (sqlType) {
    case SQL_SMALLINT:
        // SMALLINT in the yesno domain is Boolean, and any other SMALLINT is Short. BIGINT shares
        // Integer with INTEGER, and unlisted types fall to Dynamic.
        return typeName == QLatin1String("yesno") ? ColumnKind::Boolean : ColumnKind::Short;
    case SQL_TINYINT:
        return ColumnKind::Byte;
    case SQL_INTEGER:
    case SQL_BIGINT:
        return ColumnKind::Integer;
    case SQL_BIT:
        return ColumnKind::Boolean;
    case SQL_REAL:
        return ColumnKind::Single;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_NUMERIC:
    case SQL_DECIMAL:
        return ColumnKind::Double;
    case SQL_TYPE_DATE:
        return ColumnKind::Date;
    case SQL_TYPE_TIME:
        return ColumnKind::Time;
    case SQL_TYPE_TIMESTAMP:
        return ColumnKind::DateTime;
    case SQL_VARCHAR:
    case SQL_WVARCHAR:
    case SQL_CHAR:
    case SQL_WCHAR:
        return ColumnKind::Text;
    case SQL_LONGVARCHAR:
    case SQL_WLONGVARCHAR:
        return ColumnKind::Memo;
    case SQL_LONGVARBINARY:
    case SQL_VARBINARY:
        return ColumnKind::Binary;
    default:
        return ColumnKind::Dynamic;
    }
}

kv::Value serverValue(QStringView s, ColumnKind kind) {
    switch (kind) {
    case ColumnKind::Boolean:
        // Any text other than "0" or "f" is true, so "-1", "1" and "t" all read as true.
        return kv::Value(s != QLatin1String("0") && s != QLatin1String("f"));
    case ColumnKind::Integer:
    case ColumnKind::Byte:
    case ColumnKind::Short: {
        bool ok = false;
        const qint64 v = s.toLongLong(&ok);
        if (!ok)
            break;
        // Values that fit 32 bits become int, and wider ones stay 64-bit. For example,
        // "3000000000" gives a qint64. Text that does not parse falls through to a text value.
        if (v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max())
            return kv::Value(int(v));
        return kv::Value(v);
    }
    case ColumnKind::Double:
    case ColumnKind::Single:
    case ColumnKind::Currency: {
        bool ok = false;
        const double v = s.toDouble(&ok);
        if (ok)
            return kv::Value(v);
        break;
    }
    case ColumnKind::Date:
    case ColumnKind::Time:
    case ColumnKind::DateTime: {
        // Fractions of a second, which the schema's columns do not keep, are dropped.
        char text[19];
        // Only the first 19 characters are copied, enough for a date and time to the second.
        // Non-ASCII characters become '?' so they cannot parse as digits. A failed parse falls
        // through to text.
        const int length = int(qMin<qsizetype>(s.size(), 19));
        for (int i = 0; i < length; ++i)
            text[i] = s[i].unicode() < 128 ? char(s[i].unicode()) : '?';
        const QDateTime dt = parseStoredDate(text, length);
        if (dt.isValid())
            return kv::Value(dt);
        break;
    }
    default:
        break;
    }
    return kv::Value(s.toString());
}

kv::Value serverValue(const std::optional<QString>& cell, ColumnKind kind) {
    if (!cell)
        return kv::Value::null();
    // Text and Memo keep the cell's string as it is, without going through the view overload.
    if (kind == ColumnKind::Text || kind == ColumnKind::Memo)
        return kv::Value(*cell);
    return serverValue(QStringView(*cell), kind);
}

QString serverLiteral(const kv::Value& v, ColumnKind kind) {
    // Nulls and empty values become NULL only after valueFits has accepted them for the kind.
    if (!valueFits(kind, v))
        raise(err::WrongParameterType);
    if (v.isNull() || v.isEmpty())
        return QStringLiteral("NULL");
    switch (kind) {
    case ColumnKind::Boolean:
        // Booleans are written as Jet's -1 and 0, the values the yesno domain holds.
        return v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    case ColumnKind::Integer:
    case ColumnKind::Byte:
    case ColumnKind::Short:
        return QString::number(v.toInt64());
    case ColumnKind::Double:
    case ColumnKind::Single:
    case ColumnKind::Currency:
        // Seventeen significant digits let any double be read back to the same value.
        return QString::number(v.toDouble(), 'g', 17);
    case ColumnKind::Date:
        return sqlQuote(v.toDateTime().date().toString(Qt::ISODate));
    case ColumnKind::Time:
        return sqlQuote(v.toDateTime().time().toString(QStringLiteral("HH:mm:ss")));
    case ColumnKind::DateTime:
        // Seconds are the finest unit written, matching the fraction dropped on read.
        return sqlQuote(v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    case ColumnKind::Text:
    case ColumnKind::Memo:
    case ColumnKind::Binary:
        return sqlQuote(v.toText());
    case ColumnKind::Dynamic:
        break;
    }
    // For Dynamic the literal follows the value's own type. Dates go through storedDateText, and
    // any other type is quoted as text.
    switch (v.type()) {
    case kv::Value::Type::Bool:
        return v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    case kv::Value::Type::Int32:
    case kv::Value::Type::Int64:
        return QString::number(v.toInt64());
    case kv::Value::Type::Double:
        return QString::number(v.toDouble(), 'g', 17);
    case kv::Value::Type::DateTime:
        return sqlQuote(storedDateText(v.toDateTime()));
    default:
        return sqlQuote(v.toText());
    }
}

} // namespace dao::detail

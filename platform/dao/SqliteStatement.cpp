/*
 * Wraps one prepared SQLite statement together with its connection and its text, and turns SQLite
 * failure codes into Jet error numbers through raiseDatabaseError, which both construction and
 * step call. A Statement is prepared once, then stepped, reset and bound again; reset also clears
 * every binding, so each parameter must be bound again before the next step. A move hands the
 * handle over and leaves the source empty. exec runs a statement to its end and discards any rows.
 */
#include "SqliteStatement.h"

#include "JetErrors.h"
#include "StoredForm.h"

#include <sqlite3.h>

namespace dao::detail {

namespace {

// The text after a marker in the database's message ("no such table: Foo" -> "Foo").
QString after(const QString& message, const QString& marker) {
    // Empty when the marker is absent; otherwise the trimmed rest of the message after the first
    // occurrence.
    const qsizetype at = message.indexOf(marker);
    return at < 0 ? QString() : message.mid(at + marker.size()).trimmed();
}

} // namespace

void raiseDatabaseError(sqlite3* db, int rc, const QString& sql) {
    // With no connection, rc stands in for the extended code and the message is empty, so only the
    // primary-code switch can match and the text tests below all fail.
    const int extended = db ? sqlite3_extended_errcode(db) : rc;
    const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
    // The low byte of an extended code is its primary code, so a NOT NULL failure lands in the
    // constraint case and is then told apart by the connection's extended code.
    switch (rc & 0xff) {
    case SQLITE_CONSTRAINT:
        switch (extended) {
        case SQLITE_CONSTRAINT_UNIQUE:
        case SQLITE_CONSTRAINT_PRIMARYKEY:
            raise(3022);
        case SQLITE_CONSTRAINT_NOTNULL:
            raise(3314, after(message, QStringLiteral("failed: ")));
        case SQLITE_CONSTRAINT_FOREIGNKEY:
            raise(3201, QString());
        default:
            raise(3317, after(message, QStringLiteral("failed: ")));
        }
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        raise(3050);
    case SQLITE_READONLY:
        raise(3027);
    case SQLITE_IOERR:
    case SQLITE_FULL:
        raise(3043);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        raise(3049, db ? QString::fromUtf8(sqlite3_db_filename(db, "main")) : QString());
    case SQLITE_MISMATCH:
        raise(3464);
    case SQLITE_RANGE:
        raise(3001);
    default:
        break;
    }
    // Codes the switch leaves unmapped are told apart by the start of the database's message.
    if (message.startsWith(QLatin1String("no such table: ")))
        raise(3078, after(message, QStringLiteral("no such table: ")));
    if (message.startsWith(QLatin1String("no such column: ")))
        raise(3061, QStringLiteral("1"));
    if (message.startsWith(QLatin1String("no such function: ")))
        raise(3085, after(message, QStringLiteral("no such function: ")));
    if (message.contains(QLatin1String("syntax error")) ||
        message.startsWith(QLatin1String("unrecognized token")) ||
        message.startsWith(QLatin1String("incomplete input")))
        raise(3075, sql.simplified());
    // Anything else becomes error 3000, carrying the numeric code followed by the database's own
    // message.
    raiseText(3000, jetErrorText(3000, QString::number(rc)) + QStringLiteral(" ") + message);
}

Statement::Statement(sqlite3* db, const QString& sql) : db_(db), sql_(sql) {
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &stmt_, nullptr);
    // The handle is released and cleared before raising, because a constructor that does not
    // return leaves no object whose destructor could finalize it.
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        raiseDatabaseError(db, rc, sql);
    }
}

Statement::~Statement() {
    // Finalizing a null handle does nothing, so default and moved-from Statements can be destroyed
    // safely.
    sqlite3_finalize(stmt_);
}

Statement::Statement(Statement&& o) noexcept
    : db_(o.db_), stmt_(std::exchange(o.stmt_, nullptr)), sql_(std::move(o.sql_)) {}

// The self-move guard prevents finalize from destroying the very handle that would then be taken
// back.
Statement& Statement::operator=(Statement&& o) noexcept {
    if (this != &o) {
        sqlite3_finalize(stmt_);
        db_ = o.db_;
        stmt_ = std::exchange(o.stmt_, nullptr);
        sql_ = std::move(o.sql_);
    }
    return *this;
}

bool Statement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Resetting returns the statement to its start, so a later step begins again instead of
    // continuing a failed run.
    sqlite3_reset(stmt_);
    raiseDatabaseError(db_, rc, sql_);
}

void Statement::reset() {
    if (stmt_) {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
}

void Statement::bind(int index, const kv::Value& v) {
    bindStored(stmt_, index, v);
}

void Statement::bindInt64(int index, qint64 v) {
    sqlite3_bind_int64(stmt_, index, v);
}

void Statement::bindNull(int index) {
    sqlite3_bind_null(stmt_, index);
}

int Statement::parameterCount() const {
    return sqlite3_bind_parameter_count(stmt_);
}

int Statement::columnCount() const {
    return sqlite3_column_count(stmt_);
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

qint64 Statement::int64(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

void exec(sqlite3* db, const QString& sql) {
    Statement s(db, sql);
    while (s.step()) {
    }
}

} // namespace dao::detail

#pragma once
// A prepared statement of the embedded database, owned; and the translation of the
// database's failures into Jet's errors.

#include "Value.h"

#include <QByteArray>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace dao::detail {

// Raises the Jet error that matches the database's failure rc on db; sql is the statement
// text that failed, for the syntax error's text.
[[noreturn]] void raiseDatabaseError(sqlite3* db, int rc, const QString& sql = QString());

class Statement {
public:
    Statement() = default;
    Statement(sqlite3* db, const QString& sql); // raises on failure
    ~Statement();
    Statement(Statement&& o) noexcept;
    Statement& operator=(Statement&& o) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool isValid() const { return stmt_ != nullptr; }
    sqlite3_stmt* get() const { return stmt_; }
    const QString& sql() const { return sql_; }

    // True when a row is ready, false when done; raises on failure.
    bool step();
    void reset();
    // Binds by 1-based index, in the stored form of the value.
    void bind(int index, const kv::Value& v);
    void bindInt64(int index, qint64 v);
    void bindNull(int index);
    int parameterCount() const;

    int columnCount() const;
    bool isNull(int column) const;
    qint64 int64(int column) const;

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    QString sql_;
};

// Runs a statement that returns no rows we read.
void exec(sqlite3* db, const QString& sql);

} // namespace dao::detail

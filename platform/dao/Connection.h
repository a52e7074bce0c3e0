#pragma once
// One open data file: the database handle shared by the database object and every
// recordset opened from it, with the stamp that tells cached rows they may be stale.

#include "SqliteStatement.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

struct sqlite3;

namespace dao::detail {

class ReadAhead;

class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(sqlite3* db, QString path, bool readOnly);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The handle; raises 3420 once the database is closed.
    sqlite3* handle() const;
    bool isOpen() const { return db_ != nullptr; }
    void close();

    const QString& path() const { return path_; }
    // The key the file was opened with (empty for a plain file): a second reader of the
    // same file, on another thread, opens with it.
    const QByteArray& key() const { return key_; }
    void setKey(QByteArray key) { key_ = std::move(key); }
    // The reader that counts rows and reads first rows apart (made at the first call; closed
    // with the file).
    ReadAhead& readAhead();
    bool readOnly() const { return readOnly_; }

    // Bumped by every change made through this connection.
    quint64 stamp() const { return stamp_; }
    void touch() { ++stamp_; }

    // Prepared statements are kept for reuse: the lists read the same statements again and
    // again. prepare() takes a kept one of the same text, or prepares it; recycle() keeps
    // one that is done with (reset, bindings cleared).
    Statement prepare(const QString& sql);
    void recycle(Statement&& s);

    bool inTransaction() const { return inTransaction_; }
    void begin();
    void commit();
    void rollback();

    // Runs fn as one atomic change: inside the workspace's transaction when there is one
    // (under a savepoint), otherwise in a transaction of its own that takes the write lock
    // first, so that a change never fails half-way for another process's sake.
    void atomically(const std::function<void()>& fn);

    // The next AutoNumber of table keyColumn, taken for the caller now: a row added later
    // with it can never meet a key handed to someone else.
    qint64 reserveKey(const QString& table, const QString& keyColumn);

private:
    sqlite3* db_ = nullptr;
    QString path_;
    QByteArray key_;
    bool readOnly_ = false;
    quint64 stamp_ = 0;
    bool inTransaction_ = false;
    int savepoints_ = 0;
    std::vector<Statement> kept_; // oldest first
    std::unique_ptr<ReadAhead> readAhead_;
};

} // namespace dao::detail

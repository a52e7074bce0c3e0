/*
 * Wraps one SQLite handle for a data file, and every use goes through handle(), which raises 3420
 * after close(). Prepared statements move between prepare() and recycle() through a small cache,
 * oldest first. Transactions are tracked by a flag for the workspace's begin, commit and rollback,
 * and by a depth counter for atomically(), which nests as savepoints inside either. Close,
 * rollback and each atomic change bump the stamp that cached rows compare against. reserveKey()
 * uses atomically() to take an AutoNumber under the write lock.
 */
#include "Connection.h"

#include "JetErrors.h"
#include "JetLexer.h"
#include "ReadAhead.h"

#include <sqlite3.h>

namespace dao::detail {

Connection::Connection(sqlite3* db, QString path, bool readOnly)
    : db_(db), path_(std::move(path)), readOnly_(readOnly) {}

Connection::~Connection() {
    close();
}

sqlite3* Connection::handle() const {
    if (!db_)
        raise(3420);
    return db_;
}

// Made on the first call from the file's path and key, and reused until close() resets it.
ReadAhead& Connection::readAhead() {
    if (!readAhead_)
        readAhead_ = std::make_unique<ReadAhead>(path_, key_);
    return *readAhead_;
}

void Connection::close() {
    if (!db_)
        return;
    // The kept statements are dropped too, while the handle they were prepared on is still open.
    readAhead_.reset(); // its connection closes before this one
    kept_.clear();
    // A workspace transaction still open at close is rolled back, never committed.
    if (inTransaction_)
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    inTransaction_ = false;
    // Statements still held by recordsets are finalised by them later.
    sqlite3_close_v2(db_);
    db_ = nullptr;
    // Readers holding cached rows see the close as a change.
    ++stamp_;
}

Statement Connection::prepare(const QString& sql) {
    // A linear search by exact text. A match leaves the cache, so two users never hold one
    // statement at once.
    for (auto it = kept_.begin(); it != kept_.end(); ++it) {
        if (it->sql() == sql) {
            Statement s = std::move(*it);
            kept_.erase(it);
            return s;
        }
    }
    return Statement(handle(), sql);
}

void Connection::recycle(Statement&& s) {
    // Once the cache is full, the oldest is dropped: the 33rd kept statement pushes out kept_[0].
    constexpr size_t kKept = 32;
    // After close, or for a statement that failed to prepare, nothing is kept.
    if (!db_ || !s.isValid())
        return;
    s.reset();
    if (kept_.size() >= kKept)
        kept_.erase(kept_.begin());
    kept_.push_back(std::move(s));
}

void Connection::begin() {
    if (inTransaction_)
        raise(3003);
    // IMMEDIATE takes the write lock at once, so a later write in the transaction cannot meet a
    // busy lock.
    exec(handle(), QStringLiteral("BEGIN IMMEDIATE"));
    inTransaction_ = true;
}

void Connection::commit() {
    if (!inTransaction_)
        raise(3034);
    exec(handle(), QStringLiteral("COMMIT"));
    inTransaction_ = false;
}

void Connection::rollback() {
    if (!inTransaction_)
        raise(3034);
    // The flag is cleared and the stamp bumped before ROLLBACK runs, so both hold even if exec
    // raises.
    inTransaction_ = false;
    touch();
    exec(handle(), QStringLiteral("ROLLBACK"));
}

void Connection::atomically(const std::function<void()>& fn) {
    sqlite3* db = handle();
    const bool own = !inTransaction_ && savepoints_ == 0;
    // The name carries the depth: the first savepoint inside a workspace transaction is
    // kv_change_0, and one nested in it is kv_change_1.
    const QString name = QStringLiteral("kv_change_%1").arg(savepoints_);
    exec(db, own ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("SAVEPOINT ") + name);
    ++savepoints_;
    try {
        fn();
    } catch (...) {
        --savepoints_;
        if (own)
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        else {
            // ROLLBACK TO undoes the changes but leaves the savepoint open. RELEASE then removes
            // it, so the outer transaction goes on as it was.
            const QByteArray undo = ("ROLLBACK TO " + name + "; RELEASE " + name).toUtf8();
            sqlite3_exec(db, undo.constData(), nullptr, nullptr, nullptr);
        }
        touch();
        throw;
    }
    --savepoints_;
    exec(db, own ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE ") + name);
    touch();
}

qint64 Connection::reserveKey(const QString& table, const QString& keyColumn) {
    sqlite3* db = handle();
    const QString t = sqlName(table);
    const QString highest =
        QStringLiteral("coalesce((SELECT max(%1) FROM %2), 0)").arg(sqlName(keyColumn), t);
    // A sequence is used only when sqlite_sequence exists and the table's CREATE text says
    // AUTOINCREMENT.
    bool sequenced = false;
    {
        Statement s(db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' "
                                       "AND name = 'sqlite_sequence'"));
        sequenced = s.step() && s.int64(0) > 0;
    }
    if (sequenced) {
        Statement s(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND "
                                       "name = ?1 COLLATE NOCASE"));
        s.bind(1, table);
        sequenced = s.step() && QString::fromUtf8(
                                    reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0)))
                                    .contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
    }
    qint64 key = 0;
    if (!sequenced) {
        // Without a sequence the next key is only known, not reserved.
        Statement s(db, QStringLiteral("SELECT %1 + 1").arg(highest));
        s.step();
        return s.int64(0);
    }
    // seq becomes max(seq, highest key) + 1: seq 7 with a highest key of 10 gives 11, and seq 12
    // gives 13. A table with no row in sqlite_sequence gets one.
    atomically([&] {
        Statement up(db, QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, %1) + 1 "
                                        "WHERE name = ?1")
                             .arg(highest));
        up.bind(1, table);
        up.step();
        if (sqlite3_changes(db) == 0) {
            Statement ins(db, QStringLiteral("INSERT INTO sqlite_sequence(name, seq) VALUES "
                                             "(?1, %1 + 1)")
                                  .arg(highest));
            ins.bind(1, table);
            ins.step();
        }
        Statement get(db, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?1"));
        get.bind(1, table);
        get.step();
        key = get.int64(0);
    });
    return key;
}

} // namespace dao::detail

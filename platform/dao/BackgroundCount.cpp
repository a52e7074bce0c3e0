#include "BackgroundCount.h"

#include "FileDatabase.h"
#include "JetText.h"

#include <QFile>
#include <sqlite3.h>

namespace dao::detail {

namespace {

// The count itself. No Jet error is raised here: this is not the thread of the engine's
// errors collection, and a count that fails is simply counted another way.
qint64 count(sqlite3* db, const QByteArray& key, const QByteArray& sql) {
    if (!key.isEmpty())
        sqlite3_key(db, key.constData(), int(key.size()));
    sqlite3_busy_timeout(db, lockTimeoutMs());
    registerJetText(db);
    // One pass over an index: a page cache would only hold memory the process keeps after.
    sqlite3_exec(db, "PRAGMA cache_size = -256", nullptr, nullptr, nullptr);
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &s, nullptr) != SQLITE_OK)
        return -1;
    const qint64 n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
    sqlite3_finalize(s);
    return n;
}

} // namespace

BackgroundCount::BackgroundCount(const QString& path, const QByteArray& key, const QString& sql)
    : state_(std::make_shared<State>()) {
    thread_ =
        std::thread([state = state_, file = QFile::encodeName(path), key, text = sql.toUtf8()] {
            sqlite3* db = nullptr;
            qint64 n = -1;
            if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                                nullptr) == SQLITE_OK) {
                bool stopped;
                {
                    std::lock_guard<std::mutex> hold(state->lock);
                    state->db = db;
                    stopped = state->stop;
                }
                if (!stopped)
                    n = count(db, key, text);
                std::lock_guard<std::mutex> hold(state->lock);
                state->db = nullptr;
            }
            sqlite3_close_v2(db);
            state->result = n;
            state->done.store(true, std::memory_order_release);
        });
}

BackgroundCount::~BackgroundCount() {
    {
        std::lock_guard<std::mutex> hold(state_->lock);
        state_->stop = true;
        if (state_->db)
            sqlite3_interrupt(state_->db);
    }
    if (thread_.joinable())
        thread_.join();
}

qint64 BackgroundCount::wait() {
    if (thread_.joinable())
        thread_.join();
    return state_->result;
}

} // namespace dao::detail

#include "ReadAhead.h"

#include "FileDatabase.h"
#include "JetText.h"

#include <QFile>
#include <malloc.h>
#include <sqlite3.h>

namespace dao::detail {

namespace {
constexpr qint64 kTrimAfterRows = 100000;
} // namespace

ReadAhead::Job::~Job() {
    for (sqlite3_value* v : last)
        sqlite3_value_free(v);
}

ReadAhead::ReadAhead(const QString& path, QByteArray key)
    : file_(QFile::encodeName(path)), key_(std::move(key)) {
    thread_ = std::thread([this] { run(); });
}

ReadAhead::~ReadAhead() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        stop_ = true;
        if (running_ && db_)
            sqlite3_interrupt(db_);
    }
    changed_.notify_all();
    thread_.join();
}

std::shared_ptr<ReadAhead::Job> ReadAhead::queue(std::shared_ptr<Job> job) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        queue_.push_back(job);
    }
    changed_.notify_all();
    return job;
}

std::shared_ptr<ReadAhead::Job> ReadAhead::submit(const QString& sql) {
    auto job = std::make_shared<Job>();
    job->sql = sql.toUtf8();
    return queue(std::move(job));
}

std::shared_ptr<ReadAhead::Job> ReadAhead::submitRows(const QString& sql, qint64 limit) {
    auto job = std::make_shared<Job>();
    job->sql = sql.toUtf8();
    job->limit = limit;
    return queue(std::move(job));
}

qint64 ReadAhead::wait(const std::shared_ptr<Job>& job) {
    std::unique_lock<std::mutex> hold(lock_);
    changed_.wait(hold, [&] { return job->done.load(); });
    return job->result;
}

void ReadAhead::cancel(const std::shared_ptr<Job>& job) {
    std::lock_guard<std::mutex> hold(lock_);
    job->cancelled = true;
    if (running_ == job && db_)
        sqlite3_interrupt(db_);
}

void ReadAhead::run() {
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock<std::mutex> hold(lock_);
            changed_.wait(hold, [&] { return stop_ || !queue_.empty(); });
            if (stop_)
                break;
            job = queue_.front();
            queue_.pop_front();
            if (job->cancelled) {
                job->done = true;
                changed_.notify_all();
                continue;
            }
            running_ = job;
        }
        if (open()) {
            if (job->limit < 0)
                count(*job);
            else
                readRows(*job);
        }
        {
            std::lock_guard<std::mutex> hold(lock_);
            running_.reset();
            job->done = true;
        }
        changed_.notify_all();
    }
    std::lock_guard<std::mutex> hold(lock_);
    for (const auto& job : queue_)
        job->done = true;
    queue_.clear();
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

// No Jet error is raised on this thread: it is not the thread of the engine's errors
// collection, and whatever fails here is done again by the caller, who reports it.
bool ReadAhead::open() {
    if (db_)
        return true;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file_.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return false;
    }
    if (!key_.isEmpty())
        sqlite3_key(db, key_.constData(), int(key_.size()));
    sqlite3_busy_timeout(db, lockTimeoutMs());
    registerJetText(db);
    std::lock_guard<std::mutex> hold(lock_);
    db_ = db;
    return !stop_ && !running_->cancelled;
}

// The file's version is read before the count: a change committed while counting moves it,
// so a count is never kept past the state it was made of.
void ReadAhead::count(Job& job) {
    const qint64 version = dataVersion();
    if (version < 0 || version != countsVersion_) {
        counts_.clear();
        countsVersion_ = version;
    }
    const std::string key(job.sql.constData(), size_t(job.sql.size()));
    if (const auto known = counts_.find(key); known != counts_.end()) {
        job.result = known->second;
        return;
    }
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, job.sql.constData(), int(job.sql.size()), &s, nullptr) != SQLITE_OK)
        return;
    job.result = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
    sqlite3_finalize(s);
    if (job.result >= 0 && version >= 0)
        counts_.emplace(key, job.result);
}

// Moves whenever another connection commits a change (this one only reads); -1 when it
// cannot be read.
qint64 ReadAhead::dataVersion() {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA data_version", -1, &s, nullptr) != SQLITE_OK)
        return -1;
    const qint64 version = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
    sqlite3_finalize(s);
    return version;
}

void ReadAhead::readRows(Job& job) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, job.sql.constData(), int(job.sql.size()), &s, nullptr) != SQLITE_OK)
        return;
    const int columns = sqlite3_column_count(s);
    int step = SQLITE_ROW;
    while (qint64(job.keys.size()) < job.limit && (step = sqlite3_step(s)) == SQLITE_ROW) {
        job.keys.push_back(sqlite3_column_int64(s, 0));
        if (qint64(job.keys.size()) == job.limit && columns > 0) {
            for (int c = 1; c < columns; ++c)
                job.last.push_back(sqlite3_value_dup(sqlite3_column_value(s, c)));
            job.last.push_back(sqlite3_value_dup(sqlite3_column_value(s, 0)));
        }
    }
    job.sorted = sqlite3_stmt_status(s, SQLITE_STMTSTATUS_SORT, 0) > 0;
    job.ok = step == SQLITE_ROW || step == SQLITE_DONE;
    sqlite3_finalize(s);
    // Sorting a whole list takes tens of megabytes (the database sorts in memory, so that
    // no visitor's name reaches a temporary file unencrypted); the allocator would keep
    // them for this thread after the statement has freed them.
    if (job.sorted && qint64(job.keys.size()) > kTrimAfterRows)
        malloc_trim(0);
}

} // namespace dao::detail

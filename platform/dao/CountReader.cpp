/*
 * Runs row counts one after another on a single worker thread, over a read-only connection it
 * opens on the first job and keeps. submit() queues a job in order, wait() blocks until the worker
 * marks it done, and cancel() skips a queued job or interrupts the running one. All shared state
 * sits behind lock_ and one condition variable, which every completion notifies.
 */
#include "CountReader.h"

#include "FileDatabase.h"
#include "JetText.h"

#include <QFile>
#include <sqlite3.h>

namespace dao::detail {

CountReader::CountReader(const QString& path, QByteArray key)
    : file_(QFile::encodeName(path)), key_(std::move(key)) {
    thread_ = std::thread([this] { run(); });
}

CountReader::~CountReader() {
    {
        // Only a running count is interrupted. The thread is then joined, so the destructor
        // returns after the worker has closed its connection.
        std::lock_guard<std::mutex> hold(lock_);
        stop_ = true;
        if (running_ && db_)
            sqlite3_interrupt(db_);
    }
    changed_.notify_all();
    thread_.join();
}

std::shared_ptr<CountReader::Job> CountReader::submit(const QString& sql) {
    auto job = std::make_shared<Job>();
    job->sql = sql.toUtf8();
    {
        std::lock_guard<std::mutex> hold(lock_);
        queue_.push_back(job);
    }
    changed_.notify_all();
    return job;
}

qint64 CountReader::wait(const std::shared_ptr<Job>& job) {
    std::unique_lock<std::mutex> hold(lock_);
    // The condition variable is shared by all jobs, so each completion wakes every waiter to
    // recheck its own job.
    changed_.wait(hold, [&] { return job->done.load(); });
    return job->result;
}

void CountReader::cancel(const std::shared_ptr<Job>& job) {
    std::lock_guard<std::mutex> hold(lock_);
    job->cancelled = true;
    // A queued job is not interrupted. The worker sees the flag when it takes that job and skips
    // it.
    if (running_ == job && db_)
        sqlite3_interrupt(db_);
}

void CountReader::run() {
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock<std::mutex> hold(lock_);
            changed_.wait(hold, [&] { return stop_ || !queue_.empty(); });
            // Stop wins over queued jobs. They are marked done, without a count, after the loop.
            if (stop_)
                break;
            job = queue_.front();
            queue_.pop_front();
            // A cancelled job is marked done without a count.
            if (job->cancelled) {
                job->done = true;
                changed_.notify_all();
                continue;
            }
            running_ = job;
        }
        const qint64 n = count(job->sql);
        {
            std::lock_guard<std::mutex> hold(lock_);
            running_.reset();
            job->result = n;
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

// No Jet error is raised here: this is not the thread of the engine's errors collection,
// and a count that fails is made another way.
qint64 CountReader::count(const QByteArray& sql) {
    // The connection is opened on the first job and kept for the later ones.
    if (!db_) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(file_.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            sqlite3_close_v2(db);
            return -1;
        }
        if (!key_.isEmpty())
            sqlite3_key(db, key_.constData(), int(key_.size()));
        sqlite3_busy_timeout(db, lockTimeoutMs());
        registerJetText(db);
        // One pass over an index at a time: a large page cache would only hold memory.
        sqlite3_exec(db, "PRAGMA cache_size = -256", nullptr, nullptr, nullptr);
        std::lock_guard<std::mutex> hold(lock_);
        db_ = db;
        // This check comes after db_ is published, because a cancel or stop during the open found
        // no handle to interrupt.
        if (stop_ || running_->cancelled)
            return -1;
    }
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, sql.constData(), int(sql.size()), &s, nullptr) != SQLITE_OK)
        return -1;
    const qint64 n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
    sqlite3_finalize(s);
    return n;
}

} // namespace dao::detail

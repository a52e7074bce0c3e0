#pragma once
// Counts of rows made on a thread of its own, over a read connection of its own to the data
// file, so that the connection of the lists (and the window that reads them) never waits for
// them. Under the write-ahead log the reader sees the last committed state and blocks no one.
// One per open file: the key is derived once, and the reader closes with the file.

#include <QByteArray>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

struct sqlite3;

namespace dao::detail {

class CountReader {
public:
    struct Job {
        QByteArray sql;
        std::atomic<bool> done{false};
        qint64 result = -1; // -1: the count failed (the caller counts another way)
        bool cancelled = false;
    };

    // key: the file's password, empty for a plain file.
    CountReader(const QString& path, QByteArray key);
    // Stops the count running (interrupted, not waited for) and drops the queued ones.
    ~CountReader();
    CountReader(const CountReader&) = delete;
    CountReader& operator=(const CountReader&) = delete;

    // Queues a statement of one row and one integer column.
    std::shared_ptr<Job> submit(const QString& sql);
    qint64 wait(const std::shared_ptr<Job>& job);
    // A queued count is dropped, a running one interrupted.
    void cancel(const std::shared_ptr<Job>& job);

private:
    void run();
    qint64 count(const QByteArray& sql);

    const QByteArray file_;
    const QByteArray key_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<std::shared_ptr<Job>> queue_;
    std::shared_ptr<Job> running_;
    sqlite3* db_ = nullptr; // the worker's; set under lock_ for an interrupt
    bool stop_ = false;
    std::thread thread_;
};

} // namespace dao::detail

#pragma once
// Reading done on a thread of its own, over a read connection of its own to the data file,
// so that the connection of the lists (and the window that reads them) never waits for it:
// counts of rows, and the first rows of a list that the database must sort or search for
// at length. Under the write-ahead log the reader sees the last committed state and blocks
// no one. One per open file: the key is derived once, and the reader closes with the file.

#include <QByteArray>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
typedef struct Mem sqlite3_value; // as the database's header declares it

namespace dao::detail {

class ReadAhead {
public:
    struct Job {
        Job() = default;
        Job(const Job&) = delete;
        Job& operator=(const Job&) = delete;
        ~Job();

        QByteArray sql;
        qint64 limit = -1; // -1: a count; else the rows to read
        std::atomic<bool> done{false};
        bool cancelled = false;
        // A count: the number, -1 when it failed (the caller counts another way).
        qint64 result = -1;
        // Rows (a statement whose first column is the key): the keys in order, every value
        // of the last row (its first column last, as an anchor wants them), whether the
        // database sorted the rows itself, and false when the read failed (the caller reads
        // them itself, and reports the trouble).
        std::vector<qint64> keys;
        std::vector<sqlite3_value*> last;
        bool sorted = false;
        bool ok = false;
    };

    // key: the file's password, empty for a plain file.
    ReadAhead(const QString& path, QByteArray key);
    // Stops the job running (interrupted, not waited for) and drops the queued ones.
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // Queues a statement of one row and one integer column.
    std::shared_ptr<Job> submit(const QString& sql);
    // Queues a statement of rows, to be read up to limit rows.
    std::shared_ptr<Job> submitRows(const QString& sql, qint64 limit);
    qint64 wait(const std::shared_ptr<Job>& job);
    // A queued job is dropped, a running one interrupted.
    void cancel(const std::shared_ptr<Job>& job);

private:
    std::shared_ptr<Job> queue(std::shared_ptr<Job> job);
    void run();
    bool open();
    void count(Job& job);
    qint64 dataVersion();
    void readRows(Job& job);

    // Counts made since the file last changed, by statement: a list counted again over an
    // unchanged file (a tab shown again, a second window) is answered at once.
    std::unordered_map<std::string, qint64> counts_;
    qint64 countsVersion_ = -1;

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

#pragma once
// A count of rows run on a thread of its own, over a read connection of its own, so that
// the connection of the lists (and the window that reads them) never waits for it. Under
// the write-ahead log the reader sees the last committed state and blocks no one.

#include <QByteArray>
#include <QString>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

struct sqlite3;

namespace dao::detail {

class BackgroundCount {
public:
    // Starts counting on the file at path (key: its password, empty for a plain file):
    // `sql` is a statement of one row and one integer column.
    BackgroundCount(const QString& path, const QByteArray& key, const QString& sql);
    // Stops a count still running (it is interrupted, not waited for to the end).
    ~BackgroundCount();
    BackgroundCount(const BackgroundCount&) = delete;
    BackgroundCount& operator=(const BackgroundCount&) = delete;

    bool ready() const { return state_->done.load(std::memory_order_acquire); }
    // Waits for the count; -1 when it failed (the caller counts another way).
    qint64 wait();

private:
    struct State {
        std::atomic<bool> done{false};
        qint64 result = -1;
        std::mutex lock;
        sqlite3* db = nullptr; // while the count runs, for an interrupt
        bool stop = false;
    };
    std::shared_ptr<State> state_;
    std::thread thread_;
};

} // namespace dao::detail

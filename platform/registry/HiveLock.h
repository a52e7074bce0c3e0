#pragma once
// Serialises the read-modify-write of one hive between processes and threads: an exclusive
// flock on "<hive file>.lock". The kernel drops the lock when its holder ends, so a crashed
// writer never leaves the hive locked. The lock file itself is never removed (removing it
// would let two writers lock different files).

#include <QString>

namespace reg::detail {

// How long a writer waits for the lock before the change fails.
constexpr int kLockWaitMs = 5000;

class HiveLock {
public:
    explicit HiveLock(const QString& hiveFile);
    ~HiveLock();
    HiveLock(const HiveLock&) = delete;
    HiveLock& operator=(const HiveLock&) = delete;

    // False when the lock could not be had within kLockWaitMs.
    bool locked() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

} // namespace reg::detail

#pragma once
// The one clock of the system. Tests fix it so date-dependent results are repeatable.

#include <QDateTime>
#include <optional>

namespace kv {

class Clock {
public:
    // Local wall-clock time as a naive date-time (no zone), to the second.
    static QDateTime now();
    static QDate today();
    static QTime time();

    // Freezes the clock at the given moment; reset() returns to the real clock.
    static void setFixed(const QDateTime& moment);
    static void reset();
};

} // namespace kv

#include "Clock.h"

namespace kv {
namespace {
std::optional<QDateTime>& fixedMoment() {
    static std::optional<QDateTime> moment;
    return moment;
}
} // namespace

// Date-times are naive wall-clock values; they are tagged UTC only so that Qt
// never shifts them across a daylight-saving change.
QDateTime Clock::now() {
    if (fixedMoment()) {
        return *fixedMoment();
    }
    const QDateTime local = QDateTime::currentDateTime();
    const QTime t = local.time();
    return QDateTime(local.date(), QTime(t.hour(), t.minute(), t.second()), Qt::UTC);
}

QDate Clock::today() {
    return now().date();
}

QTime Clock::time() {
    return now().time();
}

void Clock::setFixed(const QDateTime& moment) {
    fixedMoment() = QDateTime(moment.date(), moment.time(), Qt::UTC);
}

void Clock::reset() {
    fixedMoment().reset();
}

} // namespace kv

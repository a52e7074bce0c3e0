/*
 * Builds calendar dates from year, month and day counts that may lie outside their ranges. The
 * month is first turned into a year offset and a month from 1 to 12. The days are then added from
 * the first of that month.
 */
#include "DateSerial.h"

#include "AutomationError.h"

namespace brindle::detail {
namespace {

constexpr qint64 kFirstYear = 100;
constexpr qint64 kLastYear = 9999;

[[noreturn]] void raiseOverflow() {
    throw kv::AutomationError(6, QStringLiteral("KvLUtilities"), QStringLiteral("Overflow"));
}

// Divides rounding toward minus infinity, so negative month counts step back whole years:
// floorDiv(-1, 12) is -1.
qint64 floorDiv(qint64 a, qint64 b) {
    return a / b - ((a % b != 0 && (a < 0) != (b < 0)) ? 1 : 0);
}

} // namespace

QDate dateSerial(qint64 year, qint64 month, qint64 day) {
    const qint64 monthsFromYear = month - 1;
    // Month 0 gives monthsFromYear -1, so y is year - 1 and m is 12; month 13 gives year + 1 and m
    // 1.
    const qint64 y = year + floorDiv(monthsFromYear, 12);
    const qint64 m = monthsFromYear - floorDiv(monthsFromYear, 12) * 12 + 1;
    // Checked before and after the day roll so no intermediate date leaves QDate's range.
    if (y < kFirstYear - 1 || y > kLastYear + 1) {
        raiseOverflow();
    }
    const QDate date = QDate(static_cast<int>(y), static_cast<int>(m), 1).addDays(day - 1);
    if (!date.isValid() || date.year() < kFirstYear || date.year() > kLastYear) {
        raiseOverflow();
    }
    return date;
}

} // namespace brindle::detail

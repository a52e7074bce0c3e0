#pragma once

#include <QDate>

namespace brindle::detail {

// The calendar date of (year, month, day) with months and days outside their range rolled
// into the neighbouring months and years: month 13 is January of the next year, day 0 the
// last day of the previous month. A date outside the years 100 to 9999 raises the
// overflow error (6).
QDate dateSerial(qint64 year, qint64 month, qint64 day);

} // namespace brindle::detail

/*
 * Converts between calendar months and logical months of a year that starts in logicalMonthOne_,
 * the one piece of state every member reads. Month numbers pass through folded before the modular
 * arithmetic. The year and date members build on GetCutoffDate, which takes today from kv::Clock,
 * so their results change with the clock.
 */
#include "clsKvLogicalDates.h"

#include "AutomationError.h"
#include "Clock.h"
#include "DateSerial.h"

namespace brindle {

using detail::dateSerial;

void clsKvLogicalDates::setLogicalMonthOne(qint32 inMonth) {
    if (inMonth < 1 || inMonth > 12) {
        throw kv::AutomationError(13, QStringLiteral("KvLUtils::Date"),
                                  QLatin1Char('\'') + QString::number(inMonth) +
                                      QLatin1String("' is not a valid logical month."));
    }
    // Stored only after the check, so a rejected month leaves the old value in place.
    logicalMonthOne_ = inMonth;
}

qint32 clsKvLogicalDates::folded(qint32 month) const {
    // 14 folds to 2 and 25 to 1; 0 or a negative month becomes logicalMonthOne_ itself.
    return month > 0 ? (month - 1) % 12 + 1 : logicalMonthOne_;
}

qint32 clsKvLogicalDates::GetLogicalMonthFromActual(qint32 inMonth) const {
    // With month one 4, actual 4 gives 1, actual 3 gives (3 - 4 + 12) % 12 + 1 = 12 and actual 1
    // gives 10.
    return (folded(inMonth) - logicalMonthOne_ + 12) % 12 + 1;
}

qint32 clsKvLogicalDates::GetActualMonthFromLogical(qint32 inMonth) const {
    // The reverse of the above: with month one 4, logical 10 gives (3 + 10 - 1) % 12 + 1 = 1,
    // January.
    return ((logicalMonthOne_ - 1) + folded(inMonth) - 1) % 12 + 1;
}

kv::Value clsKvLogicalDates::GetLogicalMonthFromActualDate(const kv::Value& inDate) const {
    if (!inDate.isDate()) {
        return kv::Value::null();
    }
    return GetLogicalMonthFromActual(inDate.toDateTime().date().month());
}

QDateTime clsKvLogicalDates::yearEnd(const kv::Value& inDate) const {
    if (!inDate.isDate()) {
        return {};
    }
    const QDate d = inDate.toDateTime().date();
    // With month one 4, 2024-03-15 ends its year on 2024-03-31 at 23:59:59, and 2024-04-01 on
    // 2025-03-31. With month one 1, every date ends on 31 December of its own year.
    const int endYear = d.month() < logicalMonthOne_ ? d.year() : d.year() + 1;
    return QDateTime(dateSerial(endYear, logicalMonthOne_, 1).addDays(-1), QTime(23, 59, 59));
}

kv::Value clsKvLogicalDates::GetYearEndFromDate(const kv::Value& inDate) const {
    const QDateTime end = yearEnd(inDate);
    return end.isValid() ? kv::Value(end) : kv::Value::null();
}

kv::Value clsKvLogicalDates::GetLogicalYearFromActualDate(const kv::Value& inDate) const {
    const QDateTime end = yearEnd(inDate);
    return end.isValid() ? kv::Value(end.date().year()) : kv::Value::null();
}

QDate clsKvLogicalDates::GetCutoffDate() const {
    const QDate today = kv::Clock::today();
    const QDate cutoff = dateSerial(today.year(), logicalMonthOne_, 1);
    // If the first day of month one is still ahead this year, the current logical year began last
    // year.
    return cutoff > today ? dateSerial(today.year() - 1, logicalMonthOne_, 1) : cutoff;
}

qint32 clsKvLogicalDates::GetActualYearFromLogicalMonth(qint32 inMonth) const {
    const qint32 base = inMonth > 0 ? folded(inMonth) : 1;
    const qint32 yearsOn = inMonth > 0 ? (inMonth - 1) / 12 : 0;
    // Logical months above 13 - logicalMonthOne_ fall after December: with month one 4, logical 9
    // is December of the cutoff year and logical 10 is January of the following year.
    return GetCutoffDate().year() + yearsOn + (base > 13 - logicalMonthOne_ ? 1 : 0);
}

QDate clsKvLogicalDates::GetActualDateFromLogicalMonth(qint32 inMonth) const {
    return dateSerial(GetActualYearFromLogicalMonth(inMonth),
                      GetActualMonthFromLogical(folded(inMonth)), 1);
}

// Logical year inYear ends in calendar year inYear, so unless it starts in January it
// starts in month LogicalMonthOne of the year before; the month is counted on from there.
// (Comparing the logical month itself with LogicalMonthOne would put the months from
// LogicalMonthOne to December a year late for most choices of LogicalMonthOne.)
QDate clsKvLogicalDates::GetActualDateFromLogicals(qint32 inMonth, qint32 inYear) const {
    const qint64 startYear = qint64(inYear) - (logicalMonthOne_ > 1 ? 1 : 0);
    // With month one 4, logical 10 of year 2025 passes year 2024 and month 13 to dateSerial.
    return dateSerial(startYear, qint64(logicalMonthOne_) + folded(inMonth) - 1, 1);
}

QDate clsKvLogicalDates::GetSOMfromLogical(qint32 inMonth) const {
    return GetActualDateFromLogicalMonth(inMonth);
}

QDate clsKvLogicalDates::GetEOMfromLogical(qint32 inMonth) const {
    const QDate first = GetActualDateFromLogicalMonth(inMonth);
    // Asks dateSerial for day 0 of the month after the first day found.
    return dateSerial(first.year(), first.month() + 1, 0);
}

} // namespace brindle

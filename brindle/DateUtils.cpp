/*
 * Answers calendar questions directly through QDate and passes every logical-month question to a
 * clsKvLogicalDates object. That object is created on first use and then kept, so a logical month
 * one set through setLogicalMonthOne holds for later calls on the same DateUtils. The const
 * calendar methods never touch it; those taking a variant answer null, or the unknown name, when
 * it is not a date.
 */
#include "DateUtils.h"

#include "Format.h"
#include "LibraryVersion.h"
#include "clsKvLogicalDates.h"

namespace brindle {
namespace {

// Any variant for which isDate is false gives an invalid QDate, which the callers below use as the
// sign of a non-date.
QDate dateOf(const kv::Value& v) {
    return v.isDate() ? v.toDateTime().date() : QDate();
}

// Shared by the day and month names: inShortName picks the pattern, and kv::Format applies it, so
// the names follow that formatter's conventions.
QString nameOf(const kv::Value& inDate, bool inShortName, const char* fullPattern,
               const char* shortPattern) {
    const QDate d = dateOf(inDate);
    if (!d.isValid()) {
        return QLatin1String(inShortName ? "UNK" : "Unknown");
    }
    return kv::Format(kv::Value(d), QLatin1String(inShortName ? shortPattern : fullPattern));
}

} // namespace

DateUtils::DateUtils() = default;
DateUtils::~DateUtils() = default;

clsKvLogicalDates& DateUtils::logical() {
    // Built only when a logical method first needs it; the same instance then serves every later
    // logical call.
    if (!logical_) {
        logical_ = std::make_unique<clsKvLogicalDates>();
    }
    return *logical_;
}

QString DateUtils::Version(bool inDigitsOnly) const {
    return detail::libraryVersion("DateUtils", inDigitsOnly);
}

kv::Value DateUtils::GetValidDate(const QString& inChkDate) const {
    // Parsing is left to kv::Value::parseDate; text it cannot read gives null rather than an
    // error.
    const QDateTime d = kv::Value::parseDate(inChkDate);
    return d.isValid() ? kv::Value(d) : kv::Value::null();
}

kv::Value DateUtils::GetSOMofDate(const kv::Value& inDate) const {
    const QDate d = dateOf(inDate);
    // Only the date is kept, so the start of the month carries no time part.
    return d.isValid() ? kv::Value(QDate(d.year(), d.month(), 1)) : kv::Value::null();
}

kv::Value DateUtils::GetEOMofDate(const kv::Value& inDate) const {
    const QDate d = dateOf(inDate);
    if (!d.isValid()) {
        return kv::Value::null();
    }
    // The end of a month is its last second, e.g. the 29th at 23:59:59 for a February in a leap
    // year, so comparisons against it include the whole last day.
    return kv::Value(QDateTime(QDate(d.year(), d.month(), d.daysInMonth()), QTime(23, 59, 59)));
}

kv::Value DateUtils::GetDaysInMonth(const kv::Value& inDate) const {
    const QDate d = dateOf(inDate);
    return d.isValid() ? kv::Value(d.daysInMonth()) : kv::Value::null();
}

QString DateUtils::GetDayName(const kv::Value& inDate, bool inShortName) const {
    return nameOf(inDate, inShortName, "dddd", "ddd");
}

QString DateUtils::GetMonthName(const kv::Value& inDate, bool inShortName) const {
    return nameOf(inDate, inShortName, "mmmm", "mmm");
}

// The logical-month methods below pass straight through; their ranges and errors are those of
// clsKvLogicalDates.
qint32 DateUtils::GetLogicalMonthFromActual(qint32 inMonth) {
    return logical().GetLogicalMonthFromActual(inMonth);
}

kv::Value DateUtils::GetLogicalMonthFromActualDate(const kv::Value& inDate) {
    return logical().GetLogicalMonthFromActualDate(inDate);
}

kv::Value DateUtils::GetLogicalYearFromActualDate(const kv::Value& inDate) {
    return logical().GetLogicalYearFromActualDate(inDate);
}

qint32 DateUtils::GetActualMonthFromLogical(qint32 inMonth) {
    return logical().GetActualMonthFromLogical(inMonth);
}

qint32 DateUtils::GetActualYearFromLogicalMonth(qint32 inMonth) {
    return logical().GetActualYearFromLogicalMonth(inMonth);
}

QDate DateUtils::GetCutoffDate() {
    return logical().GetCutoffDate();
}

kv::Value DateUtils::GetYearEndFromDate(const kv::Value& inDate) {
    return logical().GetYearEndFromDate(inDate);
}

QDate DateUtils::GetActualDateFromLogicalMonth(qint32 inMonth) {
    return logical().GetActualDateFromLogicalMonth(inMonth);
}

QDate DateUtils::GetActualDateFromLogicals(qint32 inMonth, qint32 inYear) {
    return logical().GetActualDateFromLogicals(inMonth, inYear);
}

QDate DateUtils::GetSOMfromLogical(qint32 inMonth) {
    return logical().GetSOMfromLogical(inMonth);
}

QDate DateUtils::GetEOMfromLogical(qint32 inMonth) {
    return logical().GetEOMfromLogical(inMonth);
}

qint32 DateUtils::LogicalMonthOne() {
    return logical().LogicalMonthOne();
}

void DateUtils::setLogicalMonthOne(qint32 inMonth) {
    logical().setLogicalMonthOne(inMonth);
}

} // namespace brindle

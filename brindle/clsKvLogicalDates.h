#pragma once
// Logical (financial-year) month arithmetic. A logical year starts in the calendar month
// LogicalMonthOne (4, April, unless changed); logical month 1 is that month and logical
// month 12 the month before it. Month numbers outside 1 to 12 are folded back into range;
// 0 or less stands for LogicalMonthOne itself.

#include "Value.h"

#include <QDate>

namespace brindle {

class clsKvLogicalDates {
public:
    qint32 LogicalMonthOne() const { return logicalMonthOne_; }
    // Raises error 13 (source "KvLUtils::Date") for a month outside 1 to 12 and keeps the
    // old value.
    void setLogicalMonthOne(qint32 inMonth);

    qint32 GetLogicalMonthFromActual(qint32 inMonth) const;
    kv::Value GetLogicalMonthFromActualDate(const kv::Value& inDate) const;
    // A logical year is numbered by the calendar year in which it ends.
    kv::Value GetLogicalYearFromActualDate(const kv::Value& inDate) const;
    qint32 GetActualMonthFromLogical(qint32 inMonth) const;
    // Counted from the year in which the current logical year starts; logical months 13
    // to 24 fall in the next logical year, and so on.
    qint32 GetActualYearFromLogicalMonth(qint32 inMonth) const;
    // The first day of the current logical year.
    QDate GetCutoffDate() const;
    kv::Value GetYearEndFromDate(const kv::Value& inDate) const;
    QDate GetActualDateFromLogicalMonth(qint32 inMonth) const;
    QDate GetActualDateFromLogicals(qint32 inMonth, qint32 inYear) const;
    QDate GetSOMfromLogical(qint32 inMonth) const;
    QDate GetEOMfromLogical(qint32 inMonth) const;

private:
    qint32 folded(qint32 month) const;
    // The last moment of the logical year holding the date; invalid for a non-date.
    QDateTime yearEnd(const kv::Value& inDate) const;

    qint32 logicalMonthOne_ = 4;
};

} // namespace brindle

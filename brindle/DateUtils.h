#pragma once
// Calendar routines (valid dates, first and last moment of a month, days in a month, day
// and month names) and logical (financial-year) month arithmetic. Results that may fail
// are variants: null for input that is not a date.

#include "BrindleExport.h"
#include "Value.h"

#include <QDate>
#include <memory>

namespace brindle {

class clsKvLogicalDates;

class BRINDLE_EXPORT DateUtils {
public:
    DateUtils();
    ~DateUtils();
    DateUtils(const DateUtils&) = delete;
    DateUtils& operator=(const DateUtils&) = delete;

    QString Version(bool inDigitsOnly = false) const;

    kv::Value GetValidDate(const QString& inChkDate) const;
    kv::Value GetSOMofDate(const kv::Value& inDate) const;
    kv::Value GetEOMofDate(const kv::Value& inDate) const;
    kv::Value GetDaysInMonth(const kv::Value& inDate) const;
    // "Unknown" ("UNK" when short) for a value that is not a date.
    QString GetDayName(const kv::Value& inDate, bool inShortName = false) const;
    QString GetMonthName(const kv::Value& inDate, bool inShortName = false) const;

    qint32 GetLogicalMonthFromActual(qint32 inMonth);
    kv::Value GetLogicalMonthFromActualDate(const kv::Value& inDate);
    kv::Value GetLogicalYearFromActualDate(const kv::Value& inDate);
    qint32 GetActualMonthFromLogical(qint32 inMonth);
    qint32 GetActualYearFromLogicalMonth(qint32 inMonth);
    QDate GetCutoffDate();
    kv::Value GetYearEndFromDate(const kv::Value& inDate);
    QDate GetActualDateFromLogicalMonth(qint32 inMonth);
    QDate GetActualDateFromLogicals(qint32 inMonth, qint32 inYear);
    QDate GetSOMfromLogical(qint32 inMonth);
    QDate GetEOMfromLogical(qint32 inMonth);

    qint32 LogicalMonthOne();
    // Raises kv::AutomationError 13 for a month outside 1 to 12; the old value stays.
    void setLogicalMonthOne(qint32 inMonth);

private:
    clsKvLogicalDates& logical();

    std::unique_ptr<clsKvLogicalDates> logical_;
};

} // namespace brindle

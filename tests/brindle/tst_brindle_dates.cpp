// Calendar routines and logical (financial-year) months of DateUtils.

#include "AutomationError.h"
#include "Clock.h"
#include "DateUtils.h"
#include "ValueText.h"

#include <QtTest>
#include <climits>

using brindle::DateUtils;
using kv::Value;

namespace {
// Builds expected values in UTC with the time of day defaulting to midnight, so a row can give a
// plain date or an exact second in one short call.
QDateTime at(int y, int m, int d, int hh = 0, int mm = 0, int ss = 0) {
    return QDateTime(QDate(y, m, d), QTime(hh, mm, ss), Qt::UTC);
}
} // namespace

// Each test with a matching _data function runs once per row added there, and QFETCH or QTEST read
// that row's columns by name.
class TestBrindleDates : public QObject {
    Q_OBJECT

private slots:
    // Several tests pin the time with kv::Clock::setFixed; resetting after every test keeps a
    // fixed "now" from leaking into the next one.
    void cleanup() { kv::Clock::reset(); }

    void daysInMonth_data();
    void daysInMonth();
    void monthBounds();
    void names_data();
    void names();
    void validDate_data();
    void validDate();
    void monthsRoundTripForEveryStart_data();
    void monthsRoundTripForEveryStart();
    void monthsOutsideRangeFold_data();
    void monthsOutsideRangeFold();
    void cutoffDate_data();
    void cutoffDate();
    void yearEnd_data();
    void yearEnd();
    void datesFromLogicalMonths_data();
    void datesFromLogicalMonths();
    void datesFromLogicalsLieInThatLogicalYear_data();
    void datesFromLogicalsLieInThatLogicalYear();
    void invalidLogicalMonthOneRaises_data();
    void invalidLogicalMonthOneRaises();
    void yearsBeyondTheCalendarRaiseOverflow();
};

// GetDaysInMonth also takes a date written as day/month/year text ("15/04/2023" is in April, so
// 30). For text that is no date, and for null, it returns null instead of raising.
void TestBrindleDates::daysInMonth_data() {
    QTest::addColumn<Value>("date");
    QTest::addColumn<Value>("days");
    QTest::newRow("leap February") << Value(QDate(2024, 2, 15)) << Value(29);
    QTest::newRow("common February") << Value(QDate(2023, 2, 15)) << Value(28);
    QTest::newRow("December") << Value(QDate(2023, 12, 1)) << Value(31);
    QTest::newRow("date as text") << Value("15/04/2023") << Value(30);
    QTest::newRow("not a date") << Value("not a date") << Value::null();
    QTest::newRow("null") << Value::null() << Value::null();
}

void TestBrindleDates::daysInMonth() {
    QFETCH(Value, date);
    QFETCH(Value, days);
    QCOMPARE(DateUtils().GetDaysInMonth(date), days);
}

// The start of a month is midnight on the 1st and its end is 23:59:59 on the last day, whatever
// time the input had; 2024 is a leap year, so February ends on the 29th.
void TestBrindleDates::monthBounds() {
    DateUtils du;
    const Value inside(at(2024, 2, 15, 10, 30, 5));
    QCOMPARE(du.GetSOMofDate(inside).toDateTime(), at(2024, 2, 1));
    QCOMPARE(du.GetEOMofDate(inside).toDateTime(), at(2024, 2, 29, 23, 59, 59));
    // The very last month of the calendar has an end too.
    QCOMPARE(du.GetEOMofDate(Value(QDate(9999, 12, 5))).toDateTime(), at(9999, 12, 31, 23, 59, 59));
    // Text that is no date and null both give null, not an error.
    QVERIFY(du.GetSOMofDate(Value("soon")).isNull());
    QVERIFY(du.GetEOMofDate(Value::null()).isNull());
}

// 31 Mar 2026 is a Tuesday; any input that is not a date gets "Unknown" for long names and "UNK"
// for short ones.
void TestBrindleDates::names_data() {
    QTest::addColumn<Value>("date");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("shortDay");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("shortMonth");
    QTest::newRow("date") << Value(QDate(2026, 3, 31)) << "Tuesday"
                          << "Tue"
                          << "March"
                          << "Mar";
    QTest::newRow("not a date") << Value("x") << "Unknown"
                                << "UNK"
                                << "Unknown"
                                << "UNK";
    QTest::newRow("null") << Value::null() << "Unknown"
                          << "UNK"
                          << "Unknown"
                          << "UNK";
}

// QTEST compares each result with the named column of the current row, so one row checks all four
// calls; passing true asks for the short form.
void TestBrindleDates::names() {
    QFETCH(Value, date);
    DateUtils du;
    QTEST(du.GetDayName(date), "day");
    QTEST(du.GetDayName(date, true), "shortDay");
    QTEST(du.GetMonthName(date), "month");
    QTEST(du.GetMonthName(date, true), "shortMonth");
}

// Text is read as day/month/year, and an impossible day such as 31 February gives null rather than
// rolling over into March.
void TestBrindleDates::validDate_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<Value>("date");
    QTest::newRow("leap day") << "29/02/2024" << Value(QDate(2024, 2, 29));
    QTest::newRow("no such day") << "31/02/2024" << Value::null();
    QTest::newRow("words") << "next Tuesday" << Value::null();
    QTest::newRow("empty") << "" << Value::null();
}

void TestBrindleDates::validDate() {
    QFETCH(QString, text);
    QTEST(DateUtils().GetValidDate(text), "date");
}

// One row for each possible first month of the logical year;
// datesFromLogicalsLieInThatLogicalYear_data reuses these rows.
void TestBrindleDates::monthsRoundTripForEveryStart_data() {
    QTest::addColumn<int>("monthOne");
    for (int l = 1; l <= 12; ++l) {
        QTest::addRow("L=%d", l) << l;
    }
}

// Both month mappings must invert each other for every choice of month one.
void TestBrindleDates::monthsRoundTripForEveryStart() {
    QFETCH(int, monthOne);
    DateUtils du;
    du.setLogicalMonthOne(monthOne);
    QCOMPARE(du.GetActualMonthFromLogical(1), monthOne);
    QCOMPARE(du.GetLogicalMonthFromActual(monthOne), 1);
    for (int n = 1; n <= 12; ++n) {
        QCOMPARE(du.GetLogicalMonthFromActual(du.GetActualMonthFromLogical(n)), n);
        // The logical month n is n - 1 months after month one, wrapped past December: with month
        // one 4 and n = 10, (3 + 9) % 12 + 1 = 1, so January.
        const int expected = (monthOne - 1 + n - 1) % 12 + 1;
        QCOMPARE(du.GetActualMonthFromLogical(n), expected);
        // With January as month one, logical and calendar months are the same.
        if (monthOne == 1) {
            QCOMPARE(du.GetActualMonthFromLogical(n), n);
        }
    }
}

// Column actual holds GetActualMonthFromLogical(month) and logical holds
// GetLogicalMonthFromActual(month); the month numbers outside 1..12 fold back into that range.
void TestBrindleDates::monthsOutsideRangeFold_data() {
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("actual");
    QTest::addColumn<int>("logical");
    // With April as logical month one.
    QTest::newRow("9") << 9 << 12 << 6;
    QTest::newRow("10") << 10 << 1 << 7;
    // 13 behaves as 1 and 24 as 12: logical 1 is April, and January is logical 10.
    QTest::newRow("13 folds to 1") << 13 << 4 << 10;
    QTest::newRow("24 folds to 12") << 24 << 3 << 9;
    // Zero and negatives are replaced by the month-one setting itself (4 here): logical 4 is July,
    // and actual April is logical 1.
    QTest::newRow("0 means month one") << 0 << 7 << 1;
    QTest::newRow("negative") << -5 << 7 << 1;
    // INT_MAX leaves 7 after dividing by 12, so it acts as 7: logical 7 is October and July is
    // logical 4, with no overflow on the way.
    QTest::newRow("largest") << INT_MAX << 10 << 4;
}

void TestBrindleDates::monthsOutsideRangeFold() {
    QFETCH(int, month);
    DateUtils du;
    // A new DateUtils starts with April as month one; every row above depends on that default.
    QCOMPARE(du.LogicalMonthOne(), 4);
    QTEST(du.GetActualMonthFromLogical(month), "actual");
    QTEST(du.GetLogicalMonthFromActual(month), "logical");
}

// The cutoff is the first day of the logical year that holds "now": 31 Mar 2026 with an April
// start still lies in the year begun 1 Apr 2025, and 30 Nov 2026 with a December start lies in the
// year begun 1 Dec 2025.
void TestBrindleDates::cutoffDate_data() {
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("monthOne");
    QTest::addColumn<QDate>("cutoff");
    QTest::newRow("day before year start") << at(2026, 3, 31, 17) << 4 << QDate(2025, 4, 1);
    QTest::newRow("first day of year") << at(2026, 4, 1, 9) << 4 << QDate(2026, 4, 1);
    QTest::newRow("calendar year") << at(2026, 1, 1) << 1 << QDate(2026, 1, 1);
    QTest::newRow("December start") << at(2026, 11, 30) << 12 << QDate(2025, 12, 1);
}

void TestBrindleDates::cutoffDate() {
    QFETCH(QDateTime, now);
    QFETCH(int, monthOne);
    // DateUtils takes "now" from kv::Clock, so fixing the clock makes the cutoff predictable;
    // cleanup undoes it.
    kv::Clock::setFixed(now);
    DateUtils du;
    du.setLogicalMonthOne(monthOne);
    QTEST(du.GetCutoffDate(), "cutoff");
}

// The year end is the last second of the month before month one, and the logical year is the
// calendar year in which it ends: March 2026 closes the year that ends in 2026, while April 2026
// opens the one that ends in 2027.
void TestBrindleDates::yearEnd_data() {
    QTest::addColumn<Value>("date");
    QTest::addColumn<int>("monthOne");
    QTest::addColumn<Value>("end");
    QTest::addColumn<Value>("year");
    QTest::addColumn<Value>("logicalMonth");
    QTest::newRow("March") << Value(QDate(2026, 3, 15)) << 4 << Value(at(2026, 3, 31, 23, 59, 59))
                           << Value(2026) << Value(12);
    QTest::newRow("April") << Value(QDate(2026, 4, 1)) << 4 << Value(at(2027, 3, 31, 23, 59, 59))
                           << Value(2027) << Value(1);
    QTest::newRow("calendar year")
        << Value(QDate(2026, 3, 15)) << 1 << Value(at(2026, 12, 31, 23, 59, 59)) << Value(2026)
        << Value(3);
    QTest::newRow("not a date") << Value("x") << 4 << Value::null() << Value::null()
                                << Value::null();
    QTest::newRow("null") << Value::null() << 4 << Value::null() << Value::null() << Value::null();
}

void TestBrindleDates::yearEnd() {
    QFETCH(Value, date);
    QFETCH(int, monthOne);
    DateUtils du;
    du.setLogicalMonthOne(monthOne);
    QTEST(du.GetYearEndFromDate(date), "end");
    QTEST(du.GetLogicalYearFromActualDate(date), "year");
    QTEST(du.GetLogicalMonthFromActualDate(date), "logicalMonth");
}

// Logical months count from the start of the current logical year and may run past 12. 13 is April
// 2027, and 23 is February 2028, which ends on the 29th because 2028 is a leap year. 0 stands for
// logical month 4, which is July 2026.
void TestBrindleDates::datesFromLogicalMonths_data() {
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    // Today 15 Jun 2026, April as month one: the logical year started on 1 Apr 2026.
    QTest::newRow("1") << 1 << 2026 << QDate(2026, 4, 1) << QDate(2026, 4, 30);
    QTest::newRow("9") << 9 << 2026 << QDate(2026, 12, 1) << QDate(2026, 12, 31);
    QTest::newRow("10") << 10 << 2027 << QDate(2027, 1, 1) << QDate(2027, 1, 31);
    QTest::newRow("12") << 12 << 2027 << QDate(2027, 3, 1) << QDate(2027, 3, 31);
    QTest::newRow("13") << 13 << 2027 << QDate(2027, 4, 1) << QDate(2027, 4, 30);
    QTest::newRow("23") << 23 << 2028 << QDate(2028, 2, 1) << QDate(2028, 2, 29);
    QTest::newRow("0") << 0 << 2026 << QDate(2026, 7, 1) << QDate(2026, 7, 31);
}

void TestBrindleDates::datesFromLogicalMonths() {
    QFETCH(int, month);
    QFETCH(QDate, first);
    // With the clock on 15 Jun 2026 and the default April start, the current logical year began on
    // 1 Apr 2026.
    kv::Clock::setFixed(at(2026, 6, 15, 12));
    DateUtils du;
    QTEST(du.GetActualYearFromLogicalMonth(month), "year");
    // GetActualDateFromLogicalMonth and GetSOMfromLogical must both give the first day of the
    // month.
    QCOMPARE(du.GetActualDateFromLogicalMonth(month), first);
    QCOMPARE(du.GetSOMfromLogical(month), first);
    QTEST(du.GetEOMfromLogical(month), "last");
}

// One run for each possible month one, as in the round-trip test.
void TestBrindleDates::datesFromLogicalsLieInThatLogicalYear_data() {
    monthsRoundTripForEveryStart_data();
}

// The date of logical month b of logical year y must read back as month b of year y.
void TestBrindleDates::datesFromLogicalsLieInThatLogicalYear() {
    QFETCH(int, monthOne);
    DateUtils du;
    du.setLogicalMonthOne(monthOne);
    // With April as month one, logical year 2027 runs from April 2026, so b = 10 must be 1 Jan
    // 2027 and must read back as month 10 of 2027.
    for (int b = 1; b <= 12; ++b) {
        const QDate d = du.GetActualDateFromLogicals(b, 2027);
        QCOMPARE(d.day(), 1);
        QCOMPARE(du.GetLogicalYearFromActualDate(Value(d)), Value(2027));
        QCOMPARE(du.GetLogicalMonthFromActualDate(Value(d)), Value(b));
    }
    // Logical month 0 stands for the logical month numbered like the month-one setting.
    QCOMPARE(du.GetActualDateFromLogicals(0, 2027), du.GetActualDateFromLogicals(monthOne, 2027));
}

// Only 1..12 are accepted, and the description quotes the value that was refused.
void TestBrindleDates::invalidLogicalMonthOneRaises_data() {
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("description");
    QTest::newRow("0") << 0 << "'0' is not a valid logical month.";
    QTest::newRow("13") << 13 << "'13' is not a valid logical month.";
    QTest::newRow("-1") << -1 << "'-1' is not a valid logical month.";
}

void TestBrindleDates::invalidLogicalMonthOneRaises() {
    QFETCH(int, month);
    QFETCH(QString, description);
    DateUtils du;
    // A valid value other than the default 4 is set first, so the final check proves that a
    // refused value leaves the previous setting in place.
    du.setLogicalMonthOne(7);
    try {
        du.setLogicalMonthOne(month);
        QFAIL("no error raised");
    } catch (const kv::AutomationError& e) {
        // The error carries number 13 and this source string.
        QCOMPARE(e.number(), 13);
        QCOMPARE(e.source(), QStringLiteral("KvLUtils::Date"));
        QCOMPARE(e.description(), description);
    }
    QCOMPARE(du.LogicalMonthOne(), 7);
}

void TestBrindleDates::yearsBeyondTheCalendarRaiseOverflow() {
    // All logical months count from the year that holds 15 Jun 2026.
    kv::Clock::setFixed(at(2026, 6, 15));
    DateUtils du;
    // Both INT_MAX months and 96000 months (8000 years after 2026) land past year 9999, the latest
    // year monthBounds shows working, and must raise error 6 rather than wrap.
    for (int month : {INT_MAX, 12 * 8000}) {
        try {
            du.GetActualDateFromLogicalMonth(month);
            QFAIL("no error raised");
        } catch (const kv::AutomationError& e) {
            QCOMPARE(e.number(), 6);
        }
    }
    // A logical year of INT_MIN cannot be turned into a date either.
    QVERIFY_THROWS_EXCEPTION(kv::AutomationError, du.GetActualDateFromLogicals(1, INT_MIN));
    // The largest year that still fits.
    QCOMPARE(du.GetActualYearFromLogicalMonth(INT_MAX), 2026 + (INT_MAX - 1) / 12);
}

// Runs the tests under a QCoreApplication, with no GUI needed.
QTEST_GUILESS_MAIN(TestBrindleDates)
#include "tst_brindle_dates.moc"

// The variant's conversion rules: every routine that turns a value into text, a number, a
// boolean or a date goes through these, so a wrong row here is wrong everywhere.
#include "Locale.h"
#include "Value.h"

#include <QtTest>
#include <limits>

using kv::Value;

// Registers Value so it can be a QTest data column.
Q_DECLARE_METATYPE(kv::Value)

class TstValue : public QObject {
    Q_OBJECT
private slots:
    // The machine's locale decides day/month order; these rows assume day first, the
    // order of a British desk and of a machine left on the C locale.
    void initTestCase() {
        // When the machine locale reads the month first, the whole class is skipped instead of
        // failing its rows.
        if (!kv::dayBeforeMonth()) {
            QSKIP("machine locale reads the month first");
        }
    }

    // Each row states what one value reports as numeric, as a date, as text, as a 32-bit integer,
    // as a boolean and as blank.
    void conversions_data() {
        QTest::addColumn<Value>("v");
        QTest::addColumn<bool>("numeric");
        QTest::addColumn<bool>("date");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("asLong");
        QTest::addColumn<bool>("asBool");
        QTest::addColumn<bool>("blank");

        QTest::newRow("null") << Value::null() << false << false << "" << 0 << false << true;
        // A default-constructed value is empty, not null: unlike null it counts as numeric, though
        // both are blank, empty text and 0.
        QTest::newRow("empty") << Value() << true << false << "" << 0 << false << true;
        QTest::newRow("empty text") << Value("") << false << false << "" << 0 << false << true;
        QTest::newRow("int") << Value(42) << true << false << "42" << 42 << true << false;
        QTest::newRow("zero") << Value(0) << true << false << "0" << 0 << false << false;
        // True converts to -1 as an integer and prints as "True".
        QTest::newRow("true is -1")
            << Value(true) << true << false << "True" << -1 << true << false;
        // Surrounding spaces do not stop text from reading as a number, and the text keeps them.
        // Any nonzero number reads as true.
        QTest::newRow("numeric text")
            << Value(" 12.5 ") << true << false << " 12.5 " << 12 << true << false;
        // Halves go to the even neighbour: 3.5 becomes 4 here, while 12.5 above became 12.
        QTest::newRow("half to even up")
            << Value(3.5) << true << false << "3.5" << 4 << true << false;
        QTest::newRow("negative text")
            << Value("-7") << true << false << "-7" << -7 << true << false;
        // Comma grouping is accepted, so "1,234" reads as 1234.
        QTest::newRow("grouped text")
            << Value("1,234") << true << false << "1,234" << 1234 << true << false;
        QTest::newRow("word") << Value("abc") << false << false << "abc" << 0 << false << false;
        // 5000000000 is numeric and true, but it is beyond 32 bits, so toInt32 gives 0 instead of
        // a wrapped value.
        QTest::newRow("too big for 32 bits")
            << Value(qint64(5000000000)) << true << false << "5000000000" << 0 << true << false;
        // Date text is not numeric and reads as 0 and false. A date that cannot exist, such as 31
        // February, is not a date at all.
        QTest::newRow("date text d/m/yy")
            << Value("07/12/26") << false << true << "07/12/26" << 0 << false << false;
        QTest::newRow("date text d mmm yyyy")
            << Value("7 Dec 2026") << false << true << "7 Dec 2026" << 0 << false << false;
        QTest::newRow("date text iso")
            << Value("2026-12-07") << false << true << "2026-12-07" << 0 << false << false;
        QTest::newRow("impossible date")
            << Value("31/02/2026") << false << false << "31/02/2026" << 0 << false << false;
        // Date values print day first with a four-digit year, and a date-only value prints with no
        // time.
        QTest::newRow("date value")
            << Value(QDateTime(QDate(2026, 12, 7), QTime(14, 3, 59))) << false << true
            << "07/12/2026 14:03:59" << 0 << false << false;
        QTest::newRow("date only")
            << Value(QDate(2026, 12, 7)) << false << true << "07/12/2026" << 0 << false << false;
    }
    // Each row checks all six readings of the same value.
    void conversions() {
        QFETCH(Value, v);
        QFETCH(bool, numeric);
        QFETCH(bool, date);
        QFETCH(QString, text);
        QFETCH(int, asLong);
        QFETCH(bool, asBool);
        QFETCH(bool, blank);
        QCOMPARE(v.isNumeric(), numeric);
        QCOMPARE(v.isDate(), date);
        QCOMPARE(v.toText(), text);
        QCOMPARE(v.toInt32(), asLong);
        QCOMPARE(v.toBool(), asBool);
        QCOMPARE(v.isBlank(), blank);
    }

    // A double outside the 64-bit range has no integer: a wrapped one would pass for a
    // real key or count.
    void integersOfOutOfRangeNumbers_data() {
        // Doubles at or above 2^63, below -2^63, infinite or NaN give 0. Exactly -2^63 fits, and
        // 2^53 converts exactly.
        QTest::addColumn<double>("d");
        QTest::addColumn<qint64>("asInt64");
        const double two63 = 9223372036854775808.0;
        QTest::newRow("2^63") << two63 << qint64(0);
        QTest::newRow("-2^63 is the least integer") << -two63 << std::numeric_limits<qint64>::min();
        QTest::newRow("below -2^63") << -two63 * 2 << qint64(0);
        QTest::newRow("1e308") << 1e308 << qint64(0);
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << qint64(0);
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << qint64(0);
        QTest::newRow("-infinity") << -std::numeric_limits<double>::infinity() << qint64(0);
        QTest::newRow("2^53 stays exact") << 9007199254740992.0 << qint64(9007199254740992);
    }
    void integersOfOutOfRangeNumbers() {
        QFETCH(double, d);
        QFETCH(qint64, asInt64);
        // The 32-bit reading is 0 in every row, and the same number written as 17-digit text must
        // convert the same way.
        QCOMPARE(Value(d).toInt64(), asInt64);
        QCOMPARE(Value(d).toInt32(), 0);
        QCOMPARE(Value(QString::number(d, 'g', 17)).toInt64(), asInt64);
    }

    void dateReading_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");
        // Builds expected moments in UTC, with the time defaulting to midnight.
        const auto dt = [](int y, int m, int d, int h = 0, int n = 0, int s = 0) {
            return QDateTime(QDate(y, m, d), QTime(h, n, s), Qt::UTC);
        };
        QTest::newRow("day first") << "07/12/26" << dt(2026, 12, 7);
        // Two-digit years below 30 are read as 20xx, and from 30 on as 19xx.
        QTest::newRow("two-digit year before 30") << "1/1/29" << dt(2029, 1, 1);
        QTest::newRow("two-digit year from 30") << "1/1/30" << dt(1930, 1, 1);
        QTest::newRow("month name") << "7/Dec/2026" << dt(2026, 12, 7);
        QTest::newRow("full month name") << "7 December 2026" << dt(2026, 12, 7);
        QTest::newRow("with time") << "7/Dec/2026 14:03:00" << dt(2026, 12, 7, 14, 3);
        // When the second number cannot be a month, as 25 cannot, the first is taken as the month.
        QTest::newRow("month that cannot be") << "12/25/2026" << dt(2026, 12, 25);
        // A time with no date falls on 30 December 1899, and PM adds twelve hours.
        QTest::newRow("time alone") << "14:03" << dt(1899, 12, 30, 14, 3);
        QTest::newRow("pm") << "2:03 PM" << dt(1899, 12, 30, 14, 3);
        // An unknown month name or a lone number gives an invalid QDateTime.
        QTest::newRow("not a date") << "7/Foo/2026" << QDateTime();
        QTest::newRow("number only") << "42" << QDateTime();
    }
    void dateReading() {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        // Compares parseDate's result with the expected moment; both are invalid when the text is
        // not a date.
        QCOMPARE(Value::parseDate(text), expected);
    }
};

QTEST_GUILESS_MAIN(TstValue)
#include "tst_value.moc"

// Format is the one place dates and numbers become display text: lists, reports, log
// lines and file names all depend on these rows.
#include "Format.h"

#include <QtTest>
#include <limits>

using kv::Value;
// Registers Value so it can be a QTest data column.
Q_DECLARE_METATYPE(kv::Value)

class TstFormat : public QObject {
    Q_OBJECT
private slots:
    // Each row formats one value with one pattern. After hh, mm means minutes, and upper-case YY,
    // MM and MMM read the same as lower case.
    void table_data() {
        QTest::addColumn<Value>("v");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        // Two fixed moments are used: a December afternoon, and a January morning whose
        // single-digit day, month, hour and minute test zero padding.
        const Value when(QDateTime(QDate(2026, 12, 7), QTime(14, 3, 9)));
        const Value jan(QDateTime(QDate(2027, 1, 5), QTime(9, 5, 0)));
        QTest::newRow("dd/mm/yy") << when << "dd/mm/yy"
                                  << "07/12/26";
        QTest::newRow("d/mmm/yyyy") << when << "d/mmm/yyyy"
                                    << "7/Dec/2026";
        QTest::newRow("d/mmm/yyyy hh:nn:ss") << when << "d/mmm/yyyy hh:nn:ss"
                                             << "7/Dec/2026 14:03:09";
        QTest::newRow("dd mmmm yyyy") << when << "dd mmmm yyyy"
                                      << "07 December 2026";
        QTest::newRow("log stamp") << when << "yyyy-mm-dd hh:nn:ss"
                                   << "2026-12-07 14:03:09";
        QTest::newRow("YYMM") << when << "YYMM"
                              << "2612";
        QTest::newRow("YYMM january") << jan << "YYMM"
                                      << "2701";
        QTest::newRow("ddMMMyyyy") << jan << "ddMMMyyyy"
                                   << "05Jan2027";
        QTest::newRow("hh:nn") << jan << "hh:nn"
                               << "09:05";
        QTest::newRow("hh:mm is minutes") << jan << "hh:mm"
                                          << "09:05";
        // 7 December 2026 is a Monday, giving the full and short day names.
        QTest::newRow("dddd") << when << "dddd"
                              << "Monday";
        QTest::newRow("ddd") << when << "ddd"
                             << "Mon";
        QTest::newRow("mmmm") << when << "mmmm"
                              << "December";
        QTest::newRow("mmm") << when << "mmm"
                             << "Dec";
        // Text that reads as a date is formatted as that date.
        QTest::newRow("date text") << Value("07/12/26") << "d/mmm/yyyy"
                                   << "7/Dec/2026";
        // Null gives empty text, and text that is not a date passes through unchanged.
        QTest::newRow("null") << Value::null() << "dd/mm/yy"
                              << "";
        QTest::newRow("not a date") << Value("abc") << "dd/mm/yy"
                                    << "abc";
        // Numbers are read as day counts. One day past the end of 9999, or far before year 100,
        // they cannot be dates and print as the plain number.
        QTest::newRow("day count past 9999") << Value(2958466.0) << "yyyy"
                                             << "2958466";
        QTest::newRow("day count before 100") << Value(-657435.0) << "yyyy"
                                              << "-657435";
        QTest::newRow("last day of 9999") << Value(2958465.0) << "d/mmm/yyyy"
                                          << "31/Dec/9999";
        // Huge and NaN numbers print as the value's own text. The expected text is computed from
        // the same value, so the row does not fix its spelling.
        QTest::newRow("1e308 as a date") << Value(1e308) << "dd/mm/yy" << Value(1e308).toText();
        QTest::newRow("NaN as a date")
            << Value(std::numeric_limits<double>::quiet_NaN()) << "dd/mm/yy"
            << Value(std::numeric_limits<double>::quiet_NaN()).toText();
        // Zeros pad to the pattern's width, and text that reads as a number is padded too.
        QTest::newRow("000000") << Value(42) << "000000"
                                << "000042";
        QTest::newRow("000000 text") << Value("123") << "000000"
                                     << "000123";
        QTest::newRow("#,##0") << Value(1234567) << "#,##0"
                               << "1,234,567";
        QTest::newRow("#,##0 small") << Value(12) << "#,##0"
                                     << "12";
        QTest::newRow("#,##0 zero") << Value(0) << "#,##0"
                                    << "0";
        // -1234.4 rounds to -1234 before its thousands are grouped.
        QTest::newRow("#,##0 negative") << Value(-1234.4) << "#,##0"
                                        << "-1,234";
        // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3.
        QTest::newRow("0 rounds half away") << Value(2.5) << "0"
                                            << "3";
        QTest::newRow("0 negative half") << Value(-2.5) << "0"
                                         << "-3";
        QTest::newRow("0.00") << Value(3.14159) << "0.00"
                              << "3.14";
        // Text that is not a number is returned unchanged, and an empty pattern gives the value's
        // plain text.
        QTest::newRow("number pattern on text") << Value("abc") << "0"
                                                << "abc";
        QTest::newRow("no pattern") << Value(3.5) << ""
                                    << "3.5";
    }
    // Compares the formatted text with the row's expected string.
    void table() {
        QFETCH(Value, v);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(kv::Format(v, pattern), expected);
    }
};

// Generates a main that runs the table without a GUI application object.
QTEST_GUILESS_MAIN(TstFormat)
#include "tst_format.moc"

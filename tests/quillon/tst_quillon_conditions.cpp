// Criterion texts into SQL conditions, the literal rule, and the comparison dialog's
// conditions: pure text, both dialects.
#include "FLTCondition.h"
#include "SSCondition.h"

#include <QtTest>

using namespace quillon;

namespace {

// A single double-quote character, the quote that wraps every text literal in the expected SQL.
const QString Q = QStringLiteral("\"");

} // namespace

class TstQuillonConditions : public QObject {
    Q_OBJECT

private slots:
    // SSLiteral's rules, row by row. Numbers and numeric text stay unquoted as typed. Dates become
    // #d/Mon/yyyy# with no leading zero on the day, and any time of day is dropped. Other text is
    // wrapped in double quotes.
    void literal_data() {
        QTest::addColumn<kv::Value>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("integer") << kv::Value(12) << "12";
        QTest::newRow("double") << kv::Value(2.5) << "2.5";
        // The leading blank is kept and the value is not quoted: numeric text is written exactly
        // as it stands.
        QTest::newRow("numeric text as it stands") << kv::Value(" 12") << " 12";
        QTest::newRow("date") << kv::Value(QDate(2023, 12, 31)) << "#31/Dec/2023#";
        QTest::newRow("time of day dropped")
            << kv::Value(QDateTime(QDate(2026, 12, 7), QTime(14, 3))) << "#7/Dec/2026#";
        // Date text is read day first with a two-digit year, so 07/12/26 is 7 December 2026.
        QTest::newRow("date text, day first") << kv::Value("07/12/26") << "#7/Dec/2026#";
        QTest::newRow("text") << kv::Value("abc") << Q + "abc" + Q;
        QTest::newRow("quote doubled") << kv::Value("O\"Brien") << Q + "O\"\"Brien" + Q;
        // Grouping commas are removed, which turns 1,234 into a bare number.
        QTest::newRow("grouped number") << kv::Value("1,234") << "1234";
        QTest::newRow("grouped decimal") << kv::Value("1,234.5") << "1234.5";
        // Empty text is still text, so the result is two quote characters with nothing between
        // them.
        QTest::newRow("empty text") << kv::Value("") << Q + Q;
    }
    void literal() {
        QFETCH(kv::Value, value);
        QFETCH(QString, expected);
        QCOMPARE(SSLiteral(value), expected);
    }

    // Every rule of the criterion notation, in both dialects. "=" in the server column
    // means the same result as Jet.
    void condition_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("jet");
        QTest::addColumn<QString>("server");
        // Empty criterion text gives an empty condition, meaning no filter, in both dialects.
        QTest::newRow("empty") << "F"
                               << ""
                               << ""
                               << "=";
        // The null markers NULL, @blank, not null, Is Not Null, @NOT BLANK and @notblank are
        // matched whatever their case, and each becomes an Is Null or Is Not Null test.
        QTest::newRow("NULL") << "Notes"
                              << "NULL"
                              << "(Notes Is Null)"
                              << "=";
        QTest::newRow("@blank any case") << "Notes"
                                         << "@blank"
                                         << "(Notes Is Null)"
                                         << "=";
        QTest::newRow("not null") << "Notes"
                                  << "not null"
                                  << "(Notes Is Not Null)"
                                  << "=";
        QTest::newRow("IS NOT NULL") << "Notes"
                                     << "Is Not Null"
                                     << "(Notes Is Not Null)"
                                     << "=";
        QTest::newRow("@NOT BLANK") << "Notes"
                                    << "@NOT BLANK"
                                    << "(Notes Is Not Null)"
                                    << "=";
        QTest::newRow("@NOTBLANK") << "Notes"
                                   << "@notblank"
                                   << "(Notes Is Not Null)"
                                   << "=";
        // A leading blank stops the marker from matching, so the whole text, blank included, is
        // compared as quoted text.
        QTest::newRow("marker with a blank is text") << "Notes"
                                                     << " null"
                                                     << "(Notes=" + Q + " null" + Q + ")"
                                                     << "=";
        // Between and And are rewritten in a fixed case whatever case was typed. Each bound then
        // goes through the literal rule on its own: numbers bare, text quoted, dates in #...#
        // form.
        QTest::newRow("between numbers") << "Qty"
                                         << "Between 1 And 5"
                                         << "(Qty Between 1 And 5)"
                                         << "=";
        QTest::newRow("between any case") << "Qty"
                                          << "BETWEEN 1 and 5"
                                          << "(Qty Between 1 And 5)"
                                          << "=";
        QTest::newRow("between texts")
            << "Surname"
            << "Between a And m"
            << "(Surname Between " + Q + "a" + Q + " And " + Q + "m" + Q + ")"
            << "=";
        QTest::newRow("between dates") << "DateIn"
                                       << "Between 1/12/2026 And 31/12/2026"
                                       << "(DateIn Between #1/Dec/2026# And #31/Dec/2026#)"
                                       << "=";
        // Between is recognised before wildcards, so "a*" is quoted text in both dialects and is
        // never turned into a LIKE pattern.
        QTest::newRow("between wins over wildcards")
            << "Surname"
            << "Between a* And b"
            << "(Surname Between " + Q + "a*" + Q + " And " + Q + "b" + Q + ")"
            << "=";
        // A missing bound gives an empty condition rather than a half-formed Between.
        QTest::newRow("between, high missing") << "Qty"
                                               << "Between 1 And "
                                               << ""
                                               << "=";
        QTest::newRow("between, low missing") << "Qty"
                                              << "Between  And 5"
                                              << ""
                                              << "=";
        // In "Between And 5" the space after Between is also the start of " And ", so there is no
        // low bound and the result is empty.
        QTest::newRow("between, And overlapping") << "Qty"
                                                  << "Between And 5"
                                                  << ""
                                                  << "=";
        // With no blank after the final And, the separator " And " is not found, so the whole text
        // becomes a quoted equality.
        QTest::newRow("between without ' And ' is text") << "Qty"
                                                         << "Between 1 And"
                                                         << "(Qty=" + Q + "Between 1 And" + Q + ")"
                                                         << "=";
        // Jet keeps its own wildcards (*, ?, # and [!...]). The server dialect rewrites them: *
        // becomes %, ? and # each become _, and [!...] becomes [^...].
        QTest::newRow("star") << "Name"
                              << "Sm*th"
                              << "(Name LIKE " + Q + "Sm*th" + Q + ")"
                              << "(Name LIKE " + Q + "Sm%th" + Q + ")";
        QTest::newRow("hash and question") << "Code"
                                           << "A#?"
                                           << "(Code LIKE " + Q + "A#?" + Q + ")"
                                           << "(Code LIKE " + Q + "A__" + Q + ")";
        QTest::newRow("negated class") << "Code"
                                       << "[!a]*"
                                       << "(Code LIKE " + Q + "[!a]*" + Q + ")"
                                       << "(Code LIKE " + Q + "[^a]%" + Q + ")";
        // _ and % are not Jet wildcards, so Jet compares for equality. The server treats them as
        // wildcards and uses LIKE with the text unchanged.
        QTest::newRow("server wildcard only") << "Code"
                                              << "a_b"
                                              << "(Code=" + Q + "a_b" + Q + ")"
                                              << "(Code LIKE " + Q + "a_b" + Q + ")";
        QTest::newRow("percent kept for the server") << "Code"
                                                     << "50%"
                                                     << "(Code=" + Q + "50%" + Q + ")"
                                                     << "(Code LIKE " + Q + "50%" + Q + ")";
        // Once a wildcard is present, the whole text becomes the pattern, including the leading
        // "<".
        QTest::newRow("wildcard wins over operator") << "Name"
                                                     << "<a*"
                                                     << "(Name LIKE " + Q + "<a*" + Q + ")"
                                                     << "(Name LIKE " + Q + "<a%" + Q + ")";
        QTest::newRow("not equal") << "F"
                                   << "<>5"
                                   << "(F<>5)"
                                   << "=";
        // Only the operator is taken off; the blank after it stays in front of the value, as in
        // the literal rule for numeric text.
        QTest::newRow("blank after operator kept") << "F"
                                                   << "< 5"
                                                   << "(F< 5)"
                                                   << "=";
        QTest::newRow("greater or equal") << "Cost"
                                          << ">=10"
                                          << "(Cost>=10)"
                                          << "=";
        // The operator is built from the operator characters of the leading run, giving >=. The
        // run's two blanks stay in front of the value, which is why the output shows two spaces
        // before 3.
        QTest::newRow("blank inside the operator run") << "F"
                                                       << "> = 3"
                                                       << "(F>=  3)"
                                                       << "=";
        // The run >>= spells no known operator; the result keeps > and drops the rest of the run.
        QTest::newRow("operator run with no operator") << "F"
                                                       << ">>=3"
                                                       << "(F>3)"
                                                       << "=";
        QTest::newRow("operator on text") << "Surname"
                                          << ">m"
                                          << "(Surname>" + Q + "m" + Q + ")"
                                          << "=";
        QTest::newRow("operator on a date") << "DateIn"
                                            << "<31/12/2023"
                                            << "(DateIn<#31/Dec/2023#)"
                                            << "=";
        // Operator characters later in the text are removed from the value too, so a=b becomes the
        // quoted text ab.
        QTest::newRow("every operator character removed") << "F"
                                                          << "<a=b"
                                                          << "(F<" + Q + "ab" + Q + ")"
                                                          << "=";
        QTest::newRow("text") << "F"
                              << "abc"
                              << "(F=" + Q + "abc" + Q + ")"
                              << "=";
        QTest::newRow("number unquoted") << "F"
                                         << "123"
                                         << "(F=123)"
                                         << "=";
        QTest::newRow("date") << "F"
                              << "31/12/2023"
                              << "(F=#31/Dec/2023#)"
                              << "=";
        QTest::newRow("two-digit year") << "DateIn"
                                        << "07/12/26"
                                        << "(DateIn=#7/Dec/2026#)"
                                        << "=";
        // A leading "=" is not taken as an operator; the whole text is compared as quoted text.
        QTest::newRow("leading equals is text") << "F"
                                                << "=5"
                                                << "(F=" + Q + "=5" + Q + ")"
                                                << "=";
        QTest::newRow("quote doubled") << "Surname"
                                       << "O\"Brien"
                                       << "(Surname=" + Q + "O\"\"Brien" + Q + ")"
                                       << "=";
        // The doubled quote is applied before the * is rewritten for the server, so both dialects
        // keep "" inside the pattern.
        QTest::newRow("quote doubled in a pattern") << "Surname"
                                                    << "O\"B*"
                                                    << "(Surname LIKE " + Q + "O\"\"B*" + Q + ")"
                                                    << "(Surname LIKE " + Q + "O\"\"B%" + Q + ")";
    }
    // A server column of "=" is replaced by the Jet expectation before comparing. Both dialects
    // are then checked on the same field and text.
    void condition() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, jet);
        QFETCH(QString, server);
        if (server == QLatin1String("=")) {
            server = jet;
        }
        QCOMPARE(SSConditionSQL(field, text, SSDialect::Jet), jet);
        QCOMPARE(SSConditionSQL(field, text, SSDialect::SQLServer), server);
    }

    // FLTConditionSQL maps a numeric comparison code and a value to a condition without outer
    // parentheses. Values go through the same literal rule, and codes 7 to 11 build Jet patterns.
    void comparison_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Equals") << 1 << "Smith"
                                << "Surname=" + Q + "Smith" + Q;
        QTest::newRow("Equals, number") << 1 << "12"
                                        << "Surname=12";
        // The value is not trimmed: its blanks stay inside the quotes.
        QTest::newRow("Equals, as typed") << 1 << " x "
                                          << "Surname=" + Q + " x " + Q;
        QTest::newRow("Not Equal") << 2 << "12"
                                   << "Surname<>12";
        QTest::newRow("Less Than") << 3 << "m"
                                   << "Surname<" + Q + "m" + Q;
        QTest::newRow("Less than or equal to") << 4 << "31/12/2023"
                                               << "Surname<=#31/Dec/2023#";
        QTest::newRow("Greater Than") << 5 << "5"
                                      << "Surname>5";
        QTest::newRow("Greater Than or Equal to") << 6 << "5"
                                                  << "Surname>=5";
        // The value is wrapped in stars as it stands, so a star typed inside it still acts as a
        // wildcard.
        QTest::newRow("Contains, star not escaped") << 7 << "a*b"
                                                    << "Surname LIKE " + Q + "*a*b*" + Q;
        // Codes 8 to 11 put each character in its own bracket class, [c] or [!c] for the "Not"
        // forms. A star or other wildcard in the value therefore matches only itself, as the [*]
        // row shows.
        QTest::newRow("Begins With") << 8 << "ab"
                                     << "Surname LIKE " + Q + "[a][b]*" + Q;
        QTest::newRow("Does Not Begin With") << 9 << "ab"
                                             << "Surname LIKE " + Q + "[!a][!b]*" + Q;
        QTest::newRow("Ends With") << 10 << "ab"
                                   << "Surname LIKE " + Q + "*[a][b]" + Q;
        QTest::newRow("Does Not End With") << 11 << "ab"
                                           << "Surname LIKE " + Q + "*[!a][!b]" + Q;
        QTest::newRow("Begins With, wildcard is literal") << 8 << "*"
                                                          << "Surname LIKE " + Q + "[*]*" + Q;
        // Codes 13 and 14 ignore the value entirely.
        QTest::newRow("Is Blank") << 13 << ""
                                  << "Surname Is Null";
        QTest::newRow("Is Not Blank") << 14 << "ignored"
                                      << "Surname Is Not Null";
        // Code 12 produces an empty condition.
        QTest::newRow("unused code") << 12 << "x"
                                     << "";
    }
    void comparison() {
        QFETCH(int, code);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        QCOMPARE(FLTConditionSQL(QStringLiteral("Surname"), code, value), expected);
    }
};

QTEST_GUILESS_MAIN(TstQuillonConditions)
#include "tst_quillon_conditions.moc"

/*
 * Tokenizes Jet SQL for SQLite. lexJet makes one pass over the statement, and every character ends
 * up in exactly one token, whitespace included. Joining the tokens' text fields therefore rebuilds
 * the statement in the database's dialect. String literals are re-quoted with sqlQuote, and
 * bracketed and backtick names with sqlName. A #…# date is parsed by readDate and readTime, turned
 * into stored text, and then quoted as a string. Any failure raises 3075 with the whole statement,
 * whitespace simplified.
 */
#include "JetLexer.h"

#include "JetErrors.h"
#include "StoredForm.h"

#include <QDate>
#include <QTime>

namespace dao::detail {

namespace {

bool isWordStart(QChar c) {
    // Words start with a letter or underscore. Digits and "$" may only continue a word, so "$x" is
    // not a word.
    return c.isLetter() || c == QLatin1Char('_');
}

bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Accepts three-letter or full English month names in any case, plus "SEPT". It returns 1 to 12,
// or 0, which later makes the QDate invalid.
int monthNumber(const QString& word) {
    static const char* const names[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    static const char* const full[] = {"JANUARY",   "FEBRUARY", "MARCH",    "APRIL",
                                       "MAY",       "JUNE",     "JULY",     "AUGUST",
                                       "SEPTEMBER", "OCTOBER",  "NOVEMBER", "DECEMBER"};
    const QString w = word.toUpper();
    for (int i = 0; i < 12; ++i)
        if (w == QLatin1String(names[i]) || w == QLatin1String(full[i]) ||
            (i == 8 && w == QLatin1String("SEPT")))
            return i + 1;
    return 0;
}

int fullYear(const QString& digits) {
    const int y = digits.toInt();
    // Three or more digits are taken as written, so "005" gives year 5.
    if (digits.size() > 2)
        return y;
    // One or two digits are windowed: "29" gives 2029, "30" gives 1930 and "5" gives 2005.
    return y < 30 ? 2000 + y : 1900 + y;
}

// Reads "h:nn[:ss] [AM|PM]" from parts; false when they are not a time.
bool readTime(const QStringList& parts, QTime* out) {
    // parts is the time, optionally followed by AM or PM.
    if (parts.isEmpty() || parts.size() > 2)
        return false;
    const QStringList hms = parts[0].split(QLatin1Char(':'));
    if (hms.size() < 2 || hms.size() > 3)
        return false;
    bool ok = true;
    int h = hms[0].toInt(&ok);
    bool okM = false;
    const int m = hms[1].toInt(&okM);
    bool okS = true;
    const int s = hms.size() == 3 ? hms[2].toInt(&okS) : 0;
    if (!ok || !okM || !okS)
        return false;
    if (parts.size() == 2) {
        const QString ap = parts[1].toUpper();
        // With AM or PM, the hour must be 1 to 12. Then 3 PM becomes 15, 12 PM stays 12 and 12 AM
        // becomes 0.
        if ((ap != QLatin1String("AM") && ap != QLatin1String("PM")) || h < 1 || h > 12)
            return false;
        if (ap == QLatin1String("PM") && h != 12)
            h += 12;
        else if (ap == QLatin1String("AM") && h == 12)
            h = 0;
    }
    *out = QTime(h, m, s);
    // QTime validity rejects out-of-range fields such as "25:00" or "10:60".
    return out->isValid();
}

bool allDigits(const QString& s) {
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (!c.isDigit())
            return false;
    return true;
}

bool readDate(const QString& text, QDate* out) {
    QChar sep;
    for (QChar c : text)
        if (c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('.')) {
            sep = c;
            break;
        }
    // Splitting uses only the first separator found, so "2020-01/02" splits into two parts and is
    // not a date.
    if (sep.isNull())
        return false;
    const QStringList p = text.split(sep);
    if (p.size() != 3)
        return false;
    int y = 0, m = 0, d = 0;
    // A four-digit first part means year-month-day order.
    if (allDigits(p[0]) && p[0].size() == 4 && allDigits(p[1]) && allDigits(p[2])) {
        y = p[0].toInt(); // yyyy-mm-dd
        m = p[1].toInt();
        d = p[2].toInt();
    } else if (allDigits(p[0]) && !allDigits(p[1]) && allDigits(p[2])) {
        d = p[0].toInt(); // d/mmm/yyyy
        m = monthNumber(p[1]);
        y = fullYear(p[2]);
    } else if (!allDigits(p[0]) && allDigits(p[1]) && allDigits(p[2])) {
        m = monthNumber(p[0]); // mmm/d/yyyy
        d = p[1].toInt();
        y = fullYear(p[2]);
    } else if (allDigits(p[0]) && allDigits(p[1]) && allDigits(p[2])) {
        m = p[0].toInt(); // m/d/yyyy, month first
        d = p[1].toInt();
        y = fullYear(p[2]);
    } else {
        return false;
    }
    *out = QDate(y, m, d);
    // QDate validity rejects impossible days such as "2/30/2021".
    return out->isValid();
}

} // namespace

bool Token::isWord(const char* upper) const {
    // The comparison ignores case, so isWord("SELECT") also matches "select".
    return kind == Word && name.compare(QLatin1String(upper), Qt::CaseInsensitive) == 0;
}

QString jetDateLiteral(const QString& inner) {
    // Whitespace is collapsed first. Then either a date with an optional time follows, or the
    // whole text must be a time alone.
    const QStringList parts = inner.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return QString();
    // A time-only literal keeps this date, and a date-only literal keeps midnight. For example,
    // "1/2/2003 3:04 PM" gives 2003-01-02 15:04.
    QDate date(1899, 12, 30);
    QTime time(0, 0);
    if (readDate(parts[0], &date)) {
        if (parts.size() > 1 && !readTime(parts.mid(1), &time))
            return QString();
    } else if (!readTime(parts, &time)) {
        return QString();
    }
    return storedDateText(QDateTime(date, time, Qt::UTC));
}

QString sqlQuote(const QString& s) {
    QString out = s;
    // Apostrophes are doubled inside the literal, so it's becomes 'it''s'.
    out.replace(QLatin1Char('\''), QLatin1String("''"));
    if (!out.contains(QChar(0)))
        return QLatin1Char('\'') + out + QLatin1Char('\'');
    // The database reads a statement only up to its first NUL, so a NUL inside a literal
    // would cut the statement short: it is joined in as a character instead.
    out.replace(QChar(0), QLatin1String("' || char(0) || '"));
    // For example, "a", NUL, "b" becomes ('a' || char(0) || 'b').
    return QStringLiteral("('") + out + QStringLiteral("')");
}

QString sqlName(const QString& s) {
    QString out = s;
    // Embedded double quotes are doubled, so a"b becomes "a""b".
    out.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

QList<Token> lexJet(const QString& sql) {
    QList<Token> out;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    // raise never returns, so calling this from inside readQuoted leaves the loop by throwing.
    auto unterminated = [&]() { raise(3075, sql.simplified()); };
    // Reads a literal closed by `close`, where a doubled `close` stands for one.
    auto readQuoted = [&](QChar close, bool doubling) {
        QString value;
        ++i;
        for (;;) {
            if (i >= n)
                unterminated();
            const QChar c = sql[i];
            if (c == close) {
                // With doubling, a doubled closer stands for one closer, so 'it''s' yields it's.
                // Dates and bracketed names take no doubling, so "]" cannot appear inside [..].
                if (doubling && i + 1 < n && sql[i + 1] == close) {
                    value += c;
                    i += 2;
                    continue;
                }
                ++i;
                return value;
            }
            value += c;
            ++i;
        }
    };
    while (i < n) {
        const QChar c = sql[i];
        Token t;
        if (c.isSpace()) {
            const qsizetype start = i;
            while (i < n && sql[i].isSpace())
                ++i;
            t.kind = Token::Space;
            t.text = sql.mid(start, i - start);
        } else if (isWordStart(c)) {
            const qsizetype start = i;
            while (i < n && isWordChar(sql[i]))
                ++i;
            t.kind = Token::Word;
            t.text = t.name = sql.mid(start, i - start);
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && sql[i + 1].isDigit())) {
            const qsizetype start = i;
            while (i < n && (sql[i].isDigit() || sql[i] == QLatin1Char('.')))
                ++i;
            // An exponent is taken only when a digit or sign follows the "e". So "1.5e-3" is one
            // token, while "2e" lexes as the number "2" followed by the word "e".
            if (i < n && (sql[i] == QLatin1Char('e') || sql[i] == QLatin1Char('E')) && i + 1 < n &&
                (sql[i + 1].isDigit() || sql[i + 1] == QLatin1Char('+') ||
                 sql[i + 1] == QLatin1Char('-'))) {
                i += 2;
                while (i < n && sql[i].isDigit())
                    ++i;
            }
            t.kind = Token::Number;
            t.text = sql.mid(start, i - start);
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            t.kind = Token::String;
            // Both quote kinds become single-quoted literals: "a""b" gives the name a"b and the
            // text 'a"b'.
            t.name = readQuoted(c, true);
            t.text = sqlQuote(t.name);
        } else if (c == QLatin1Char('#')) {
            const QString inner = readQuoted(QLatin1Char('#'), false);
            t.kind = Token::Date;
            t.text = jetDateLiteral(inner);
            if (t.text.isEmpty())
                raise(3075, sql.simplified());
            // The stored date text is emitted as an ordinary string literal.
            t.text = sqlQuote(t.text);
        } else if (c == QLatin1Char('[')) {
            t.kind = Token::Name;
            t.name = readQuoted(QLatin1Char(']'), false);
            t.text = sqlName(t.name);
        } else if (c == QLatin1Char('`')) {
            t.kind = Token::Name;
            t.name = readQuoted(QLatin1Char('`'), true);
            t.text = sqlName(t.name);
        } else {
            // A single character, or a pair for the five listed operators. Any other pair, such as
            // "==", becomes two tokens.
            t.kind = Token::Punct;
            t.text = c;
            ++i;
            if (i < n) {
                const QString two = t.text + sql[i];
                if (two == QLatin1String("<>") || two == QLatin1String("<=") ||
                    two == QLatin1String(">=") || two == QLatin1String("!=") ||
                    two == QLatin1String("||")) {
                    t.text = two;
                    ++i;
                }
            }
        }
        out.append(t);
    }
    return out;
}

} // namespace dao::detail

/*
 * Implements Value's conversions over its stored types: empty, null, bool, 32- and 64-bit
 * integers, double, text and date-time. Text is read as a number by readNumber with the machine's
 * separators, and as a date by parseDate, which tokenizes it, finds where a time starts and passes
 * the parts to readDate and readTime; a missing date means day zero and a missing time means
 * midnight. Each to* method switches on the stored type, and a date-time becomes a number as days
 * from day zero.
 */
#include "Value.h"

#include "Locale.h"

#include <QStringList>
#include <cmath>
#include <limits>

namespace kv {
namespace {

// The runtime's day zero: a time of day alone is a date-time on this day.
const QDate kDayZero(1899, 12, 30);

const char* const kMonths[] = {"january",   "february", "march",    "april",
                               "may",       "june",     "july",     "august",
                               "september", "october",  "november", "december"};

// Matches a full English month name or its first three letters, ignoring case: "mar" and "March"
// give 3, "sept" gives 9, "ma" and "Marc" give 0.
int monthFromName(const QString& word) {
    const QString w = word.toLower();
    if (w.size() < 3) {
        return 0;
    }
    for (int i = 0; i < 12; ++i) {
        const QString full = QString::fromLatin1(kMonths[i]);
        if (w == full || w == full.left(3)) {
            return i + 1;
        }
    }
    // "Sept" is also a common abbreviation.
    return w == QLatin1String("sept") ? 9 : 0;
}

// Two-digit years pivot at 30: 29 becomes 2029 and 30 becomes 1930; four-digit years pass through.
int expandYear(int y, int digits) {
    if (digits <= 2) {
        return y < 30 ? 2000 + y : 1900 + y;
    }
    return y;
}

// Splits text into number and word tokens; the separators between them are remembered
// only as far as telling a time (":") from a date.
struct Token {
    QString text;
    bool number = false;
    QChar before; // separator before this token
};

// "12/03/2024 14:05" gives 12, 03 after '/', 2024 after '/', 14 after ' ' and 05 after ':'. A
// space after punctuation keeps the punctuation as the separator, punctuation after a space
// replaces it, and two punctuation marks in a row or any other character set *ok to false while
// tokenizing carries on.
QList<Token> tokenize(const QString& s, bool* ok) {
    QList<Token> out;
    *ok = true;
    QChar sep;
    int i = 0;
    while (i < s.size()) {
        const QChar c = s.at(i);
        if (c.isDigit() || c.isLetter()) {
            Token t;
            t.number = c.isDigit();
            t.before = sep;
            while (i < s.size() && (t.number ? s.at(i).isDigit() : s.at(i).isLetter())) {
                t.text += s.at(i++);
            }
            out.append(t);
            sep = QChar();
            continue;
        }
        if (c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('.') ||
            c == QLatin1Char(':') || c == QLatin1Char(',')) {
            if (!sep.isNull() && sep != QLatin1Char(' ')) {
                *ok = false; // two separators in a row
            }
            sep = c;
        } else if (c.isSpace()) {
            if (sep.isNull()) {
                sep = QLatin1Char(' ');
            }
        } else {
            *ok = false;
        }
        ++i;
    }
    return out;
}

// Needs a number, then a number after ':', then optionally seconds after ':'. Anything after that
// must be a lone AM or PM as the last token with an hour from 1 to 12: "2:30 PM" gives 14:30,
// "12:15 AM" gives 00:15, and "14:05 xyz" fails.
bool readTime(const QList<Token>& toks, int from, QTime* out) {
    // hh:nn[:ss] [AM|PM]
    int n = static_cast<int>(toks.size()) - from;
    if (n < 2 || !toks[from].number || !toks[from + 1].number ||
        toks[from + 1].before != QLatin1Char(':')) {
        return false;
    }
    int h = toks[from].text.toInt();
    const int m = toks[from + 1].text.toInt();
    int s = 0;
    int used = 2;
    if (n >= 3 && toks[from + 2].number && toks[from + 2].before == QLatin1Char(':')) {
        s = toks[from + 2].text.toInt();
        used = 3;
    }
    if (from + used < toks.size()) {
        const QString ap = toks[from + used].text.toUpper();
        if (toks[from + used].number || (ap != QLatin1String("AM") && ap != QLatin1String("PM")) ||
            from + used + 1 != toks.size() || h < 1 || h > 12) {
            return false;
        }
        if (ap == QLatin1String("PM") && h != 12) {
            h += 12;
        } else if (ap == QLatin1String("AM") && h == 12) {
            h = 0;
        }
    }
    // QTime rejects out-of-range fields such as 25:00 or 10:75.
    const QTime t(h, m, s);
    if (!t.isValid()) {
        return false;
    }
    *out = t;
    return true;
}

// Takes exactly three tokens; the year must have two or four digits and the date must exist, so 31
// April fails.
bool readDate(const QList<Token>& toks, int count, QDate* out) {
    int d = 0;
    int m = 0;
    int y = 0;
    int yDigits = 4;
    if (count != 3) {
        return false;
    }
    const Token& a = toks[0];
    const Token& b = toks[1];
    const Token& c = toks[2];
    // A four-digit first number means year first, whatever the locale.
    if (a.number && a.text.size() == 4 && b.number && c.number) { // yyyy-mm-dd
        y = a.text.toInt();
        m = b.text.toInt();
        d = c.text.toInt();
    } else if (a.number && !b.number && c.number) { // d mmm yyyy
        d = a.text.toInt();
        m = monthFromName(b.text);
        y = c.text.toInt();
        yDigits = static_cast<int>(c.text.size());
    } else if (!a.number && b.number && c.number) { // mmm d, yyyy
        m = monthFromName(a.text);
        d = b.text.toInt();
        y = c.text.toInt();
        yDigits = static_cast<int>(c.text.size());
    } else if (a.number && b.number && c.number) {
        const int p = a.text.toInt();
        const int q = b.text.toInt();
        y = c.text.toInt();
        yDigits = static_cast<int>(c.text.size());
        if (dayBeforeMonth()) {
            d = p;
            m = q;
        } else {
            m = p;
            d = q;
        }
        // As the runtime does, a first number that cannot be a month reads the other way.
        if (m > 12 && d <= 12) {
            std::swap(d, m);
        }
    } else {
        return false;
    }
    if (yDigits != 2 && yDigits != 4) {
        return false;
    }
    const QDate date(expandYear(y, yDigits), m, d);
    if (!date.isValid()) {
        return false;
    }
    *out = date;
    return true;
}

// Drops the locale's group separators, maps its decimal point to '.', then accepts only a sign,
// digits, an optional point and digits, and an optional exponent, with nothing after. On a British
// machine "1,234.5" becomes 1234.5; ".5" passes, while "." and "-" have no digit and fail.
std::optional<double> readNumber(QString s) {
    s = s.trimmed();
    if (s.isEmpty()) {
        return std::nullopt;
    }
    const QLocale loc = machineLocale();
    const QChar group = loc.groupSeparator().isEmpty() ? QChar() : loc.groupSeparator().at(0);
    const QChar point = loc.decimalPoint().isEmpty() ? QLatin1Char('.') : loc.decimalPoint().at(0);
    QString plain;
    plain.reserve(s.size());
    for (const QChar c : s) {
        if (c == group) {
            continue;
        }
        plain += (c == point) ? QLatin1Char('.') : c;
    }
    // Only plain decimal notation: sign, digits, point, exponent.
    int i = 0;
    if (i < plain.size() && (plain[i] == QLatin1Char('+') || plain[i] == QLatin1Char('-'))) {
        ++i;
    }
    int digits = 0;
    while (i < plain.size() && plain[i].isDigit()) {
        ++i;
        ++digits;
    }
    if (i < plain.size() && plain[i] == QLatin1Char('.')) {
        ++i;
        while (i < plain.size() && plain[i].isDigit()) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0) {
        return std::nullopt;
    }
    if (i < plain.size() && (plain[i] == QLatin1Char('e') || plain[i] == QLatin1Char('E'))) {
        ++i;
        if (i < plain.size() && (plain[i] == QLatin1Char('+') || plain[i] == QLatin1Char('-'))) {
            ++i;
        }
        int expDigits = 0;
        while (i < plain.size() && plain[i].isDigit()) {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0) {
            return std::nullopt;
        }
    }
    if (i != plain.size()) {
        return std::nullopt;
    }
    bool ok = false;
    const double v = plain.toDouble(&ok);
    // Overflowing text such as "1e999" is rejected rather than read as infinity.
    if (!ok || !std::isfinite(v)) {
        return std::nullopt;
    }
    return v;
}

// Whole numbers under 1e15 print without point or exponent, so 3.0 gives "3"; others get 15
// significant digits, so 0.1 gives "0.1" and 1e20 gives "1e+20".
QString doubleText(double d) {
    if (d == std::floor(d) && std::fabs(d) < 1e15) {
        return QString::number(static_cast<qint64>(d));
    }
    QString s = QString::number(d, 'g', 15);
    return s;
}

} // namespace

// Keeps the date and clock fields but marks them UTC, dropping any zone; an invalid date-time
// becomes Null.
Value::Value(const QDateTime& dt) {
    if (dt.isValid()) {
        v_ = QDateTime(dt.date(), dt.time(), Qt::UTC);
    } else {
        v_ = NullTag{};
    }
}

QDateTime Value::parseDate(const QString& text) {
    bool ok = false;
    const QList<Token> toks = tokenize(text.trimmed(), &ok);
    if (!ok || toks.isEmpty()) {
        return {};
    }
    // Where does a time start? The first number followed by ":".
    int timeAt = static_cast<int>(toks.size());
    // The time starts at the first number whose next token follows ':'; in "1 Mar 2024 09:15" that
    // is token 3, so tokens 0 to 2 go to readDate.
    for (int i = 0; i + 1 < toks.size(); ++i) {
        if (toks[i].number && toks[i + 1].before == QLatin1Char(':')) {
            timeAt = i;
            break;
        }
    }
    QDate date = kDayZero;
    QTime time(0, 0);
    // A date part must be three tokens, so "Mar 2024 10:00" fails, while "09:15" alone keeps day
    // zero.
    if (timeAt > 0 && !readDate(toks, timeAt, &date)) {
        return {};
    }
    if (timeAt < toks.size() && !readTime(toks, timeAt, &time)) {
        return {};
    }
    return QDateTime(date, time, Qt::UTC);
}

std::optional<double> Value::parseNumber(const QString& text) {
    return readNumber(text);
}

// Bool counts as a number here; Empty, Null, Text and DateTime do not.
bool Value::holdsNumber() const {
    switch (type()) {
    case Type::Bool:
    case Type::Int32:
    case Type::Int64:
    case Type::Double:
        return true;
    default:
        return false;
    }
}

// Empty counts as numeric and text only when readNumber accepts it; a DateTime or Null never does.
bool Value::isNumeric() const {
    if (holdsNumber() || isEmpty()) {
        return true;
    }
    if (isText()) {
        return readNumber(std::get<QString>(v_)).has_value();
    }
    return false;
}

bool Value::isDate() const {
    if (isDateTime()) {
        return true;
    }
    return isText() && parseDate(std::get<QString>(v_)).isValid();
}

QString Value::toText() const {
    switch (type()) {
    case Type::Empty:
    case Type::Null:
        return {};
    case Type::Bool:
        return std::get<bool>(v_) ? QStringLiteral("True") : QStringLiteral("False");
    case Type::Int32:
        return QString::number(std::get<qint32>(v_));
    case Type::Int64:
        return QString::number(std::get<qint64>(v_));
    case Type::Double:
        return doubleText(std::get<double>(v_));
    case Type::Text:
        return std::get<QString>(v_);
    case Type::DateTime: {
        const QDateTime& dt = std::get<QDateTime>(v_);
        const QLocale loc = machineLocale();
        // Midnight prints only the date, and a time on day zero only the time: 14:05 alone gives
        // "14:05:00", and 5 March 2024 at midnight gives "05/03/2024" on a day-first machine,
        // "3/5/2024" otherwise.
        const bool hasTime = dt.time() != QTime(0, 0);
        QString datePart;
        if (dt.date() != kDayZero || !hasTime) {
            datePart = loc.toString(dt.date(), dayBeforeMonth() ? QStringLiteral("dd/MM/yyyy")
                                                                : QStringLiteral("M/d/yyyy"));
        }
        if (!hasTime) {
            return datePart;
        }
        const QString t = dt.time().toString(QStringLiteral("HH:mm:ss"));
        return datePart.isEmpty() ? t : datePart + QLatin1Char(' ') + t;
    }
    }
    return {};
}

double Value::toDouble() const {
    switch (type()) {
    case Type::Bool:
        return std::get<bool>(v_) ? -1.0 : 0.0;
    case Type::Int32:
        return std::get<qint32>(v_);
    case Type::Int64:
        return static_cast<double>(std::get<qint64>(v_));
    case Type::Double:
        return std::get<double>(v_);
    case Type::Text:
        // Text that readNumber rejects counts as 0.
        return readNumber(std::get<QString>(v_)).value_or(0.0);
    case Type::DateTime: {
        const QDateTime& dt = std::get<QDateTime>(v_);
        // Days from 30 December 1899 plus the elapsed fraction of the day: 31 December 1899 at
        // 12:00 gives 1.5.
        const double days = static_cast<double>(kDayZero.daysTo(dt.date()));
        return days + dt.time().msecsSinceStartOfDay() / 86400000.0;
    }
    default:
        return 0.0;
    }
}

qint64 Value::toInt64() const {
    // Non-numeric text, Null and DateTime all give 0.
    if (!isNumeric() || isNull()) {
        return 0;
    }
    // Int64 is returned directly because a double holds integers exactly only up to 2^53.
    if (type() == Type::Int64) {
        return std::get<qint64>(v_);
    }
    // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    const double d = std::nearbyint(toDouble()); // half to even, as CLng
    // 2^63 itself is out of range (the largest integer is 2^63 - 1), and NaN fails
    // every comparison: only a range test written the positive way keeps both out.
    constexpr double kLimit = 9223372036854775808.0; // 2^63
    if (!(d >= -kLimit && d < kLimit)) {
        return 0;
    }
    return static_cast<qint64>(d);
}

qint32 Value::toInt32() const {
    // Rounding happens in toInt64, so 2.5 gives 2 here and 3000000000 gives 0.
    const qint64 v = toInt64();
    // Out of range is "not a 32-bit number": 0 rather than a wrapped value.
    if (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max()) {
        return 0;
    }
    return static_cast<qint32>(v);
}

bool Value::toBool() const {
    // Only a nonzero number is true: Empty, Null, "0" and "abc" are all false.
    return !isNull() && isNumeric() && toDouble() != 0.0;
}

// A number gives an invalid date-time here; Format turns numbers into dates itself.
QDateTime Value::toDateTime() const {
    if (isDateTime()) {
        return std::get<QDateTime>(v_);
    }
    if (isText()) {
        return parseDate(std::get<QString>(v_));
    }
    return {};
}

// Text that is empty counts as blank too; False and 0 do not.
bool Value::isBlank() const {
    return isNull() || isEmpty() || toText().isEmpty();
}

} // namespace kv

/*
 * Formats a Value by a pattern in one of two ways. Patterns made only of 0, #, comma and point go
 * to formatNumber; every other pattern goes to formatDate once the value has become a date-time,
 * either read from a DateTime or date text, or counted in days from 30 December 1899 when the
 * value holds a number. A value that fits neither path, including a number outside the supported
 * day range, comes back as its plain text.
 */
#include "Format.h"

#include <QLocale>
#include <cmath>

namespace kv {
namespace {

// Day counts from 30 December 1899 of 1 January 100 and 31 December 9999.
constexpr double kFirstDay = -657434.0;
constexpr double kLastDay = 2958465.0;

const QLocale& english() {
    static const QLocale loc(QLocale::English, QLocale::UnitedKingdom);
    return loc;
}

// True only for non-empty text of those four characters: "0.00" and "#,##0" qualify, "dd/mm" and
// "" do not.
bool isNumberPattern(const QString& p) {
    for (const QChar c : p) {
        if (c != QLatin1Char('0') && c != QLatin1Char('#') && c != QLatin1Char(',') &&
            c != QLatin1Char('.')) {
            return false;
        }
    }
    return !p.isEmpty();
}

// Rounds half away from zero, as Format does (unlike CLng).
QString formatNumber(double v, const QString& pattern) {
    // The pattern splits at its first point: zeros before it set the minimum whole digits, zeros
    // and hashes after it the decimals, and zeros after it the decimals kept even when zero;
    // "#,##0.0#" gives minInt 1, decimals 2, minFrac 1.
    const auto point = pattern.indexOf(QLatin1Char('.'));
    const QString intPart = point < 0 ? pattern : pattern.left(point);
    const QString fracPart = point < 0 ? QString() : pattern.mid(point + 1);
    const bool grouping = intPart.contains(QLatin1Char(','));
    const auto minInt = intPart.count(QLatin1Char('0'));
    const auto decimals = fracPart.count(QLatin1Char('0')) + fracPart.count(QLatin1Char('#'));
    const auto minFrac = fracPart.count(QLatin1Char('0'));

    const double scale = std::pow(10.0, static_cast<double>(decimals));
    // Rounding works on the magnitude and the sign is added back at the end; 1234.5 with "#,##0"
    // rounds to 1235 and prints "1,235".
    const double rounded = std::round(std::fabs(v) * scale) / scale;
    QString digits = QString::number(rounded, 'f', static_cast<int>(decimals));
    QString whole = digits;
    QString frac;
    if (decimals > 0) {
        const auto dot = digits.indexOf(QLatin1Char('.'));
        whole = digits.left(dot);
        frac = digits.mid(dot + 1);
        // Trailing zeros beyond the required ones are dropped: 2.5 with "0.0#" is "2.50" here and
        // "2.5" after.
        while (frac.size() > minFrac && frac.endsWith(QLatin1Char('0'))) {
            frac.chop(1);
        }
    }
    // With no zero before the point a lone 0 disappears, so 0.5 with "#.##" gives ".5".
    if (whole == QLatin1String("0") && minInt == 0) {
        whole.clear();
    }
    while (whole.size() < minInt) {
        whole.prepend(QLatin1Char('0'));
    }
    if (grouping) {
        // Commas go in from the right so earlier positions do not move: "1234567" becomes
        // "1234,567", then "1,234,567".
        for (auto i = whole.size() - 3; i > 0; i -= 3) {
            whole.insert(i, QLatin1Char(','));
        }
    }
    QString out = whole;
    if (!frac.isEmpty() || (point >= 0 && minFrac > 0)) {
        out += QLatin1Char('.') + frac;
    } else if (point >= 0 && decimals == 0) {
        out += QLatin1Char('.');
    }
    // A value that rounds to zero shows no sign: -0.001 with "0" gives "0".
    const bool negative = v < 0 && rounded != 0.0;
    return negative ? QLatin1Char('-') + out : out;
}

int runLength(const QString& p, qsizetype i, QChar letter) {
    int n = 0;
    while (i + n < p.size() && p.at(i + n).toLower() == letter) {
        ++n;
    }
    return n;
}

// Walks the pattern once, taking each run of one letter as a field whose length picks its form.
// lastWasHour makes a run of one or two m's after an hour mean minutes; only literal characters,
// escapes and quoted text between the hour and the m keep that reading, so "hh:mm" gives minutes
// while "dd/mm/yyyy" and "hh dd mm" give the month.
QString formatDate(const QDateTime& dt, const QString& p) {
    QString out;
    bool lastWasHour = false;
    qsizetype i = 0;
    while (i < p.size()) {
        const QChar c = p.at(i).toLower();
        // A backslash copies the next character as it stands; a backslash at the very end falls
        // through and is copied as a literal.
        if (c == QLatin1Char('\\') && i + 1 < p.size()) {
            out += p.at(i + 1);
            i += 2;
            continue;
        }
        if (c == QLatin1Char('"')) {
            const auto end = p.indexOf(QLatin1Char('"'), i + 1);
            const auto stop = end < 0 ? p.size() : end;
            out += p.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        const int n = runLength(p, i, c);
        const QDate d = dt.date();
        const QTime t = dt.time();
        if (c == QLatin1Char('d')) {
            if (n == 1) {
                out += QString::number(d.day());
            } else if (n == 2) {
                out += QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0'));
            } else if (n == 3) {
                out += english().dayName(d.dayOfWeek(), QLocale::ShortFormat);
            } else {
                out += english().dayName(d.dayOfWeek(), QLocale::LongFormat);
            }
            lastWasHour = false;
        } else if (c == QLatin1Char('m') && lastWasHour && n <= 2) {
            out += n == 1 ? QString::number(t.minute())
                          : QStringLiteral("%1").arg(t.minute(), 2, 10, QLatin1Char('0'));
            lastWasHour = false;
        } else if (c == QLatin1Char('m')) {
            if (n == 1) {
                out += QString::number(d.month());
            } else if (n == 2) {
                out += QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0'));
            } else if (n == 3) {
                out += english().monthName(d.month(), QLocale::ShortFormat);
            } else {
                out += english().monthName(d.month(), QLocale::LongFormat);
            }
        } else if (c == QLatin1Char('y')) {
            // One or two y's give the last two year digits, so 2024 gives "24"; three or more give
            // the full year.
            out += n <= 2 ? QStringLiteral("%1").arg(d.year() % 100, 2, 10, QLatin1Char('0'))
                          : QString::number(d.year());
        } else if (c == QLatin1Char('h')) {
            out += n == 1 ? QString::number(t.hour())
                          : QStringLiteral("%1").arg(t.hour(), 2, 10, QLatin1Char('0'));
            lastWasHour = true;
            i += n;
            continue;
        } else if (c == QLatin1Char('n')) {
            out += n == 1 ? QString::number(t.minute())
                          : QStringLiteral("%1").arg(t.minute(), 2, 10, QLatin1Char('0'));
        } else if (c == QLatin1Char('s')) {
            out += n == 1 ? QString::number(t.second())
                          : QStringLiteral("%1").arg(t.second(), 2, 10, QLatin1Char('0'));
        } else {
            out += p.mid(i, n);
            // A separator between hour and minutes keeps "m" meaning minutes.
            i += n;
            continue;
        }
        if (c != QLatin1Char('h')) {
            lastWasHour = false;
        }
        i += n;
    }
    return out;
}

} // namespace

QString Format(const Value& value, const QString& pattern) {
    if (value.isNull() || (value.isEmpty() && pattern.isEmpty())) {
        return {};
    }
    if (pattern.isEmpty()) {
        return value.toText();
    }
    // A DateTime, or text that does not read as a number, is shown as its text even under a number
    // pattern.
    if (isNumberPattern(pattern)) {
        if (!value.isNumeric() || value.isDateTime()) {
            return value.toText();
        }
        return formatNumber(value.toDouble(), pattern);
    }
    QDateTime dt = value.toDateTime();
    if (!dt.isValid() && value.holdsNumber()) {
        // A number read as the runtime's day count from 30 December 1899.
        const double days = value.toDouble();
        // 1.5 gives 31 December 1899 at 12:00; flooring keeps the time of day positive, so -0.25
        // gives 29 December 1899 at 18:00.
        const double whole = std::floor(days);
        // Outside the runtime's dates (years 100 to 9999) a number is no date: shown as
        // the number, as any other value that does not read as a date.
        if (!(whole >= kFirstDay && whole <= kLastDay)) {
            return value.toText();
        }
        dt = QDateTime(
            QDate(1899, 12, 30).addDays(static_cast<qint64>(whole)),
            QTime(0, 0).addMSecs(static_cast<int>(std::lround((days - whole) * 86400000.0))),
            Qt::UTC);
    }
    if (!dt.isValid()) {
        return value.toText();
    }
    return formatDate(dt, pattern);
}

} // namespace kv

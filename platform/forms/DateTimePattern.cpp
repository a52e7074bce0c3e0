/*
 * Splits a kv::Format date or time pattern into unit parts and literal parts, then uses the parts
 * three ways. spansOf formats each unit alone to find where it lies in the shown text. The parse
 * functions turn the parts into Qt format strings and try them strictly, then leniently, with a
 * fallback. stepUnit moves a date-time by one kind of unit.
 */
#include "DateTimePattern.h"

#include "Format.h"
#include "Value.h"

namespace forms {

namespace {

// Case-insensitive, so "DD" and "dd" make the same part.
bool isUnitLetter(QChar c) {
    const QChar l = c.toLower();
    return l == u'd' || l == u'm' || l == u'y' || l == u'h' || l == u'n' || l == u's';
}

// The Qt format equivalent of the pattern; lenient forms accept one-digit days, months,
// hours... and four-digit years where the pattern has two digits.
QString qtFormat(const QList<PatternPart>& parts, bool lenient, bool longYear) {
    QString out;
    for (const PatternPart& p : parts) {
        switch (p.unit) {
        // Lenient reading uses a single Qt "d", which reads one or two digits; three or more
        // letters pass through unchanged.
        case 'd':
            out +=
                p.letters <= 2 ? QString(lenient ? 1 : p.letters, u'd') : QString(p.letters, u'd');
            break;
        // Qt spells months "M" because its "m" means minutes.
        case 'm':
            out +=
                p.letters <= 2 ? QString(lenient ? 1 : p.letters, u'M') : QString(p.letters, u'M');
            break;
        case 'y':
            out += longYear || p.letters > 2 ? QStringLiteral("yyyy") : QStringLiteral("yy");
            break;
        case 'h':
            out += QString(lenient ? 1 : std::min(p.letters, 2), u'h');
            break;
        case 'n':
            // A minute part ('n') becomes Qt's "m".
            out += QString(lenient ? 1 : std::min(p.letters, 2), u'm');
            break;
        case 's':
            out += QString(lenient ? 1 : std::min(p.letters, 2), u's');
            break;
        default:
            // Letters are quoted one by one so Qt does not read them as format letters (a literal
            // "T" becomes "'T'"); a quote is doubled.
            for (const QChar c : p.literal) {
                if (c.isLetter())
                    out += u'\'' + QString(c) + u'\'';
                else if (c == u'\'')
                    out += QStringLiteral("''");
                else
                    out += c;
            }
        }
    }
    return out;
}

// Tells whether the hundred-year correction for two-digit years can apply.
bool hasShortYear(const QList<PatternPart>& parts) {
    for (const PatternPart& p : parts) {
        if (p.unit == 'y' && p.letters <= 2)
            return true;
    }
    return false;
}

} // namespace

// Example: "hh:mm" gives h with 2 letters, the literal ":", then n with 2 letters; "dd/mm/yy"
// gives d, "/", m, "/", y. Neighbouring literals merge into one part.
QList<PatternPart> splitPattern(const QString& pattern) {
    QList<PatternPart> parts;
    auto addLiteral = [&parts](const QString& text) {
        if (!parts.isEmpty() && parts.last().unit == 0)
            parts.last().literal += text;
        else
            parts.append(PatternPart{0, 0, text});
    };
    // Only unit parts update lastUnit, so the ":" in "hh:mm" does not stop the mm from reading as
    // minutes.
    char lastUnit = 0;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern.at(i);
        // A trailing lone backslash fails this test and becomes a literal backslash below.
        if (c == u'\\' && i + 1 < pattern.size()) {
            addLiteral(pattern.at(i + 1));
            i += 2;
            continue;
        }
        if (c == u'"') {
            const auto end = pattern.indexOf(u'"', i + 1);
            // A quote without its closing partner makes the rest of the pattern literal.
            const auto stop = end < 0 ? pattern.size() : end;
            addLiteral(pattern.mid(i + 1, stop - i - 1));
            i = stop + 1;
            continue;
        }
        if (!isUnitLetter(c)) {
            addLiteral(c);
            ++i;
            continue;
        }
        const QChar lower = c.toLower();
        int n = 0;
        while (i + n < pattern.size() && pattern.at(i + n).toLower() == lower)
            ++n;
        char unit = static_cast<char>(lower.toLatin1());
        // "m" straight after an hour means minutes.
        if (unit == 'm' && lastUnit == 'h' && n <= 2)
            unit = 'n';
        parts.append(PatternPart{unit, n, QString()});
        lastUnit = unit;
        i += n;
    }
    return parts;
}

// Widths come from formatting each unit alone, so a part's length matches the actual text (a
// one-letter day gives 1 or 2 characters).
QList<TextSpan> spansOf(const QString& pattern, const QDateTime& value) {
    QList<TextSpan> spans;
    int pos = 0;
    const kv::Value v(value);
    for (const PatternPart& p : splitPattern(pattern)) {
        if (p.unit == 0) {
            // Literals count at their printed length, so escapes and quotes in the pattern do not
            // shift later spans.
            pos += static_cast<int>(p.literal.size());
            continue;
        }
        // A unit alone formats the same as inside the pattern ("n" for minutes keeps
        // it from reading as a month).
        const char letter = p.unit;
        const QString text = kv::Format(v, QString(p.letters, QChar::fromLatin1(letter)));
        spans.append(TextSpan{p.unit, pos, static_cast<int>(text.size())});
        pos += static_cast<int>(text.size());
    }
    return spans;
}

QDate parseDateText(const QString& text, const QString& pattern) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    const QList<PatternPart> parts = splitPattern(pattern);
    const bool shortYear = hasShortYear(parts);
    // Tried as strict short year, strict long year, lenient short, then lenient long; the first
    // valid reading wins.
    for (const bool lenient : {false, true}) {
        for (const bool longYear : {false, true}) {
            QDate d = QDate::fromString(t, qtFormat(parts, lenient, longYear));
            if (!d.isValid())
                continue;
            // Qt's "yy" reads years as 1900-1999, so "05" gives 1905 and is moved to 2005, while
            // "45" stays 1945.
            if (shortYear && !longYear && d.year() < 1930)
                d = d.addYears(100);
            return d;
        }
    }
    // Text that no pattern form reads is left to kv::Value's own date reading.
    return kv::Value::parseDate(t).date();
}

QTime parseTimeText(const QString& text, const QString& pattern) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    const QList<PatternPart> parts = splitPattern(pattern);
    for (const bool lenient : {false, true}) {
        const QTime time = QTime::fromString(t, qtFormat(parts, lenient, false));
        if (time.isValid())
            return time;
    }
    // Catches text with more parts than the pattern: "9:05:30" under "hh:nn" fails both pattern
    // forms but reads as h:m:s.
    for (const QString& f : {QStringLiteral("h:m:s"), QStringLiteral("h:m")}) {
        const QTime time = QTime::fromString(t, f);
        if (time.isValid())
            return time;
    }
    return {};
}

// QTime::addSecs wraps, so 23:30 plus one hour is 00:30 on the same date; addMonths turns day 31
// into the last day of a shorter month.
QDateTime stepUnit(const QDateTime& value, char unit, int steps) {
    const QDate d = value.date();
    const QTime t = value.time();
    switch (unit) {
    case 'd':
        return QDateTime(d.addDays(steps), t, Qt::UTC);
    case 'm':
        return QDateTime(d.addMonths(steps), t, Qt::UTC);
    case 'y':
        return QDateTime(d.addYears(steps), t, Qt::UTC);
    case 'h':
        return QDateTime(d, t.addSecs(3600 * steps), Qt::UTC);
    case 'n':
        return QDateTime(d, t.addSecs(60 * steps), Qt::UTC);
    case 's':
        return QDateTime(d, t.addSecs(steps), Qt::UTC);
    default:
        return value;
    }
}

} // namespace forms

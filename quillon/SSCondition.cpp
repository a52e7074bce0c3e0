#include "SSCondition.h"

#include "Format.h"

namespace quillon {
namespace {

const QString kJetWildcards = QStringLiteral("[#?*");
const QString kServerWildcards = QStringLiteral("[_%");

bool containsAnyOf(const QString& text, const QString& chars) {
    for (const QChar c : chars) {
        if (text.contains(c)) {
            return true;
        }
    }
    return false;
}

// A quote inside the value is doubled, so the value is matched as written and cannot end
// the literal early and add conditions of its own.
QString quoted(QString text) {
    text.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// A number in plain decimal notation as typed; one with thousands separators or the
// locale's decimal comma as the number it shows, which the engine can read.
QString numberText(const kv::Value& value) {
    QString text = value.toText();
    for (const QChar c : text) {
        if (!c.isDigit() && c != QLatin1Char('.') && c != QLatin1Char('-') &&
            c != QLatin1Char('+') && c != QLatin1Char('e') && c != QLatin1Char('E') &&
            c != QLatin1Char(' ')) {
            return kv::Value(value.toDouble()).toText();
        }
    }
    return text;
}

bool isBlankMarker(const QString& upper) {
    return upper == QLatin1String("NULL") || upper == QLatin1String("@BLANK");
}

bool isNotBlankMarker(const QString& upper) {
    return upper == QLatin1String("NOT NULL") || upper == QLatin1String("IS NOT NULL") ||
           upper == QLatin1String("@NOT BLANK") || upper == QLatin1String("@NOTBLANK");
}

// "Between low And high": true when the text uses the form; *condition stays empty when
// either side is missing.
bool betweenCondition(const QString& field, const QString& text, QString* condition) {
    static const QString kBetween = QStringLiteral("Between ");
    static const QString kAnd = QStringLiteral(" And ");
    const auto at = text.indexOf(kBetween, 0, Qt::CaseInsensitive);
    if (at < 0) {
        return false;
    }
    const auto andAt = text.indexOf(kAnd, at, Qt::CaseInsensitive);
    if (andAt < 0) {
        return false;
    }
    const auto lowAt = at + kBetween.size();
    // "Between And 5": the blank that ends "Between " also starts " And ", so low is empty.
    const QString low = andAt > lowAt ? text.mid(lowAt, andAt - lowAt) : QString();
    const QString high = text.mid(andAt + kAnd.size());
    if (!low.isEmpty() && !high.isEmpty()) {
        *condition = field + QLatin1Char(' ') + kBetween + SSLiteral(low) + kAnd + SSLiteral(high);
    }
    return true;
}

QString serverPattern(const QString& text) {
    if (!containsAnyOf(text, kJetWildcards)) {
        return text;
    }
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '*':
            out += QLatin1Char('%');
            break;
        case '?':
        case '#':
            out += QLatin1Char('_');
            break;
        case '!':
            out += QLatin1Char('^');
            break;
        default:
            out += c;
        }
    }
    return out;
}

bool isComparisonChar(QChar c) {
    return c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('=');
}

QString comparisonCondition(const QString& field, const QString& text) {
    QString op;
    for (const QChar c : text) {
        if (isComparisonChar(c)) {
            op += c;
        } else if (c != QLatin1Char(' ')) {
            break;
        }
    }
    if (op.isEmpty()) {
        op = QStringLiteral("=");
    }
    // A run the engine has no operator for (">>=", "<<") keeps the operator it starts with.
    static const QStringList kPairs = {QStringLiteral("<>"), QStringLiteral("<="),
                                       QStringLiteral(">=")};
    op = kPairs.contains(op.left(2)) ? op.left(2) : op.left(1);
    QString rest;
    for (const QChar c : text) {
        if (!isComparisonChar(c)) {
            rest += c;
        }
    }
    return field + op + SSLiteral(rest);
}

} // namespace

QString SSLiteral(const kv::Value& value) {
    if (value.isNumeric() && !value.isEmpty()) {
        return value.isText() ? numberText(value) : value.toText();
    }
    if (value.isDate()) {
        return QLatin1Char('#') +
               kv::Format(kv::Value(value.toDateTime()), QStringLiteral("d/mmm/yyyy")) +
               QLatin1Char('#');
    }
    return quoted(value.toText());
}

QString SSConditionSQL(const QString& field, const QString& text, SSDialect dialect) {
    if (text.isEmpty()) {
        return {};
    }
    const QString upper = text.toUpper();
    QString c;
    if (isBlankMarker(upper)) {
        c = field + QStringLiteral(" Is Null");
    } else if (isNotBlankMarker(upper)) {
        c = field + QStringLiteral(" Is Not Null");
    } else if (betweenCondition(field, text, &c)) {
        // c is empty when a side is missing: no condition at all.
    } else if (dialect == SSDialect::Jet && containsAnyOf(text, kJetWildcards)) {
        c = field + QStringLiteral(" LIKE ") + quoted(text);
    } else if (dialect == SSDialect::SQLServer &&
               (containsAnyOf(text, kServerWildcards) || containsAnyOf(text, kJetWildcards))) {
        c = field + QStringLiteral(" LIKE ") + quoted(serverPattern(text));
    } else if (text.at(0) == QLatin1Char('<') || text.at(0) == QLatin1Char('>')) {
        c = comparisonCondition(field, text);
    } else {
        c = field + QLatin1Char('=') + SSLiteral(text);
    }
    return c.isEmpty() ? QString() : QLatin1Char('(') + c + QLatin1Char(')');
}

} // namespace quillon

/*
 * Builds the condition text for each comparison code offered by the filter and find dialogs. Codes
 * 1 to 6 put an operator before SSLiteral of the value. The pattern codes build a LIKE using "*"
 * and one-character classes. The blank tests use Is Null and Is Not Null.
 */
#include "FLTCondition.h"

#include "SSCondition.h"

namespace quillon {
namespace {

// Each character as a one-character class: E() matches it, N() anything else.
QString each(const QString& value, const QString& open) {
    // Reserves four characters per input character, which fits the "[!c]" form exactly.
    QString out;
    out.reserve(value.size() * 4);
    for (const QChar c : value) {
        out += open + c + QLatin1Char(']');
    }
    return out;
}

// The quote doubled inside, as in every literal: the value is matched as written.
QString like(const QString& field, QString pattern) {
    // Doubling each quote keeps a quote in the value from ending the literal, so a"b becomes a""b.
    pattern.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return field + QStringLiteral(" LIKE \"") + pattern + QLatin1Char('"');
}

} // namespace

const QList<FLTComparison>& FLTComparisons() {
    static const QList<FLTComparison> list = {
        {"Equals", 1},
        {"Not Equal", 2},
        {"Less Than", 3},
        {"Less than or equal to", 4},
        {"Greater Than", 5},
        {"Greater Than or Equal to", 6},
        {"Contains", 7},
        {"Begins With", 8},
        {"Does Not Begin With", 9},
        {"Ends With", 10},
        {"Does Not End With", 11},
        {"Is Blank", kFLTIsBlank},
        {"Is Not Blank", kFLTIsNotBlank},
    };
    return list;
}

QString FLTConditionSQL(const QString& field, qint32 code, const QString& value) {
    const QString star = QStringLiteral("*");
    const QString matches = QStringLiteral("[");
    const QString differs = QStringLiteral("[!");
    switch (code) {
    case 1:
        return field + QLatin1Char('=') + SSLiteral(value);
    case 2:
        return field + QStringLiteral("<>") + SSLiteral(value);
    case 3:
        return field + QLatin1Char('<') + SSLiteral(value);
    case 4:
        return field + QStringLiteral("<=") + SSLiteral(value);
    case 5:
        return field + QLatin1Char('>') + SSLiteral(value);
    case 6:
        return field + QStringLiteral(">=") + SSLiteral(value);
    case 7:
        // For example, Contains with ab gives *ab*.
        return like(field, star + value + star);
    case 8:
        return like(field, each(value, matches) + star);
    case 9:
        return like(field, each(value, differs) + star);
    case 10:
        return like(field, star + each(value, matches));
    case 11:
        // Ends With ab gives *[a][b]; the negated form gives *[!a][!b].
        return like(field, star + each(value, differs));
    case kFLTIsBlank:
        return field + QStringLiteral(" Is Null");
    case kFLTIsNotBlank:
        return field + QStringLiteral(" Is Not Null");
    // Unknown codes, 12 included, give an empty string.
    default:
        return {};
    }
}

} // namespace quillon

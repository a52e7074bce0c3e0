#include "BlankTrim.h"
#include "StringUtils.h"

namespace brindle {

std::optional<QStringList> StringUtils::SplitStr(const kv::Value& inString,
                                                 const QString& inDelimiters,
                                                 const QString& inDelimIncReturns) const {
    const QString text = detail::trimBlanks(inString.toText());
    if (text.isEmpty()) {
        return std::nullopt;
    }
    QStringList tokens{QString()};
    bool inQuotes = false;
    bool produced = false;
    QChar previous; // null before the first character
    const QLatin1Char blank(' ');

    // A separator ends the current token unless it would only make an empty one after
    // blanks, so runs of blanks (and a blank beside another delimiter) count once.
    auto separate = [&](QChar c) {
        if ((c != blank && previous != blank && !previous.isNull()) || !tokens.last().isEmpty()) {
            tokens.append(QString());
            produced = true;
        }
    };
    for (const QChar c : text) {
        if (c == QLatin1Char('"')) {
            inQuotes = !inQuotes;
        } else if (!inQuotes && inDelimiters.contains(c, Qt::CaseInsensitive)) {
            separate(c);
        } else if (!inQuotes && !inDelimIncReturns.isEmpty() &&
                   inDelimIncReturns.contains(c, Qt::CaseInsensitive)) {
            separate(c);
            tokens.last() += c;
            produced = true;
        } else {
            tokens.last() += c;
            produced = true;
        }
        previous = c;
    }
    return produced ? std::optional<QStringList>(tokens) : std::nullopt;
}

} // namespace brindle

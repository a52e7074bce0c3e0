/*
 * Strips leading and trailing spaces by moving two indexes inward and returning the slice between
 * them; an all-space string gives "".
 */
#include "BlankTrim.h"

namespace brindle::detail {

QString trimBlanks(const QString& s) {
    qsizetype first = 0;
    qsizetype last = s.size();
    while (first < last && s[first] == QLatin1Char(' ')) {
        ++first;
    }
    while (last > first && s[last - 1] == QLatin1Char(' ')) {
        --last;
    }
    return s.mid(first, last - first);
}

} // namespace brindle::detail

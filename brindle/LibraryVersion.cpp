/*
 * Builds the version strings every utility class returns from Version, using the three
 * BRINDLE_VERSION_ numbers; both forms share the same digits part.
 */
#include "LibraryVersion.h"

namespace brindle::detail {

QString libraryVersion(const char* className, bool inDigitsOnly) {
    QString digits = QStringLiteral("v%1.%2.%3")
                         .arg(BRINDLE_VERSION_MAJOR)
                         .arg(BRINDLE_VERSION_MINOR)
                         .arg(BRINDLE_VERSION_REVISION);
    if (inDigitsOnly) {
        return digits;
    }
    return QLatin1String("KvLUtilities::") + QLatin1String(className) + QLatin1Char('-') + digits;
}

} // namespace brindle::detail

/*
 * Raises the library's errors as kv::AutomationError and builds their source text from an area and
 * a member name.
 */
#include "QuillonErrors.h"

#include "AutomationError.h"

namespace quillon {

void QLRaise(qint32 number, const QString& source, const QString& description) {
    throw kv::AutomationError(number, source, description);
}

QString QLSource(const char* area, const char* member) {
    return QString::fromLatin1(area) + QLatin1Char('-') + QString::fromLatin1(member);
}

} // namespace quillon

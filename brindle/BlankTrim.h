#pragma once

#include <QString>

namespace brindle::detail {

// Trims blanks only, as the runtime's Trim does: tabs, line ends and NULs are data.
QString trimBlanks(const QString& s);

} // namespace brindle::detail

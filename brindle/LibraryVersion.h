#pragma once

#include <QString>

namespace brindle::detail {

// "KvLUtilities::" + class + "-v" + major.minor.revision, or only "v..." with inDigitsOnly.
QString libraryVersion(const char* className, bool inDigitsOnly);

} // namespace brindle::detail

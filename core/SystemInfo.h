#pragma once
// What the operating system says of this machine and user. Null when it cannot say.

#include "Value.h"

namespace kv {

Value computerName();     // gethostname, cut at the first NUL, at most 255 characters
Value userName();         // the login name of the real user (getpwuid), same limits
QString executableName(); // a stable name of the running program

} // namespace kv

#pragma once
// The machine's conventions for reading dates and numbers. A machine left on the C or
// POSIX locale is treated as British, the desk's home convention.

#include <QLocale>

namespace kv {

QLocale machineLocale();
// True when the short date of the machine's locale puts the day before the month.
bool dayBeforeMonth();

} // namespace kv

#pragma once
// VB-style Format(value, pattern) for the patterns the system uses: date patterns built
// from d/dd/ddd/dddd, m/mm/mmm/mmmm, yy/yyyy, h/hh, n/nn, s/ss (letters in either case,
// "m" after an hour means minutes) and the number patterns "0", "000000", "#,##0".
// Month and day names are English.

#include "Value.h"

namespace kv {

QString Format(const Value& value, const QString& pattern);

} // namespace kv

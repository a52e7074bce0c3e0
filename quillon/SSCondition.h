#pragma once
// How criterion texts become SQL conditions. Pure text work: no database, no window.

#include "QuillonExport.h"
#include "Value.h"

#include <QString>

namespace quillon {

// Which wildcard set a criterion text is read with and written in.
enum class SSDialect { Jet, SQLServer };

// The literal of a value: a numeric value as its number (text typed with thousands
// separators loses them), a date as "#d/mmm/yyyy#" (time of day dropped), anything else
// between double quotes with embedded double quotes doubled.
QUILLON_EXPORT QString SSLiteral(const kv::Value& value);

// The bracketed condition for one criterion text on a field, or "" when the text gives
// none (empty text, or a Between with a side missing). The text notation:
//   NULL / @BLANK                       field Is Null
//   NOT NULL / IS NOT NULL / @NOT BLANK field Is Not Null
//   Between x And y                     field Between L(x) And L(y)
//   a wildcard pattern                  field LIKE "pattern" (Jet wildcards are mapped
//                                       to the server's for SQLServer)
//   <, >, <=, >=, <> leading            field op L(rest)
//   anything else                       field=L(text)
QUILLON_EXPORT QString SSConditionSQL(const QString& field, const QString& text, SSDialect dialect);

} // namespace quillon

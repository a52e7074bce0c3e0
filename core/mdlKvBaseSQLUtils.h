#pragma once
// Field-equals-value criteria for statements. Values are written by the literal rule:
// numbers as they are, dates between "#", other text between double quotes, unescaped.

#include "Value.h"

namespace kv {

Value KvSQLNumber(const Value& value, const QString& fieldName = QString());
Value KvSQLString(const Value& value, const QString& fieldName = QString());
Value KvSQLDate(const Value& value, bool withTime, bool withHashes,
                const QString& fieldName = QString());

} // namespace kv

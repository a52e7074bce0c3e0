#pragma once
// Conversions of variant values and counting searches in text.

#include "Value.h"

namespace kv {

enum CompareMethod { vbBinaryCompare = 0, vbTextCompare = 1 };

QString KvVarToStr(const Value& v);
qint32 KvVarToLong(const Value& v);
bool KvVarToBool(const Value& v);
Value KvBlankToNull(const Value& v);
bool KvIsBlank(const Value& v);
Value KvStripAtNul(const Value& v);

// Occurrences of find in text; each search restarts one character after the previous
// hit, so overlapping hits count.
int KvCountStr(const QString& text, const QString& find, CompareMethod mode = vbBinaryCompare);
// 1-based position of the n-th occurrence, 0 when there are fewer than n.
int KvInStrNth(const QString& text, const QString& find, int n,
               CompareMethod mode = vbBinaryCompare);

} // namespace kv

/*
 * Reads a result column's value and reuses the value made the last time the same short text landed
 * in the same slot of a 32-slot table, so repeated text is not parsed again. Columns that are not
 * text, text longer than 40 bytes, and columns whose values rarely repeat go straight to the
 * stored-form readers.
 */
#include "ValueCache.h"

#include <cstring>
#include <sqlite3.h>

namespace dao::detail {

kv::Value ValueCache::read(sqlite3_stmt* stmt, int column, ColumnKind kind) {
    if (off_ || sqlite3_column_type(stmt, column) != SQLITE_TEXT)
        return readStored(stmt, column, kind);
    // At the 512th text read, the cache turns itself off for good unless at least 128 of those
    // reads were hits.
    if (++reads_ == kTrial)
        off_ = hits_ < kTrial / 4;
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    const int length = sqlite3_column_bytes(stmt, column);
    if (length > kLongest)
        return readStoredText(text, length, kind);
    unsigned hash = 2166136261u; // FNV-1a
    for (int i = 0; i < length; ++i)
        hash = (hash ^ static_cast<unsigned char>(text[i])) * 16777619u;
    Entry& e = slots_[hash % kSlots];
    if (e.length == length && std::memcmp(e.text, text, size_t(length)) == 0) {
        ++hits_;
        return e.value;
    }
    e.length = length;
    std::memcpy(e.text, text, size_t(length));
    e.value = readStoredText(text, length, kind);
    return e.value;
}

} // namespace dao::detail

#pragma once
// Values read from a column repeat (dates of one day, a handful of visit types, the same
// host again): a small cache per column turns the stored text it saw lately back into the
// value it already made, without parsing or allocating again.

#include "StoredForm.h"

#include <array>

namespace dao::detail {

class ValueCache {
public:
    // The value of a result column as its declared kind reads it.
    kv::Value read(sqlite3_stmt* stmt, int column, ColumnKind kind);

private:
    static constexpr int kSlots = 32;
    static constexpr int kLongest = 40; // longer text is read as it is
    struct Entry {
        int length = -1; // -1: empty
        char text[kLongest];
        kv::Value value;
    };
    std::array<Entry, kSlots> slots_;
    // A column whose values rarely repeat is read without the cache after a trial.
    static constexpr int kTrial = 512;
    int reads_ = 0;
    int hits_ = 0;
    bool off_ = false;
};

} // namespace dao::detail

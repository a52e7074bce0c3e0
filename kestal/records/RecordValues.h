#pragma once
// How the records read the values the lists and the file hand them: keys that may be
// Null, empty or text, and text boxes that give "" for nothing.

#include "Value.h"

namespace kestal::records {

// A numeric key as a number; 0 for Null and for anything that is not a number.
inline qint32 Int32Of(const kv::Value& v) {
    return v.isNumeric() && !v.isNull() ? v.toInt32() : 0;
}

// Blank as a window's caption and save read a key property: Null, nothing, or "".
inline bool KeyBlank(const kv::Value& key) {
    return key.isNull() || key.isEmpty() || (key.isText() && key.toText().isEmpty());
}

// "" is stored as Null.
inline kv::Value NullIfEmptyText(const kv::Value& v) {
    return v.isText() && v.toText().isEmpty() ? kv::Value::null() : v;
}

} // namespace kestal::records

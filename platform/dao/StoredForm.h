#pragma once
// How values are kept in the file and read back: dates 'YYYY-MM-DD', times 'HH:MM:SS',
// date-times 'YYYY-MM-DD HH:MM:SS', booleans -1/0. A column's declared type says which
// form it holds and which field type it shows.

#include "Value.h"

#include <QByteArray>
#include <QDateTime>

struct sqlite3_stmt;

namespace dao::detail {

enum class ColumnKind {
    Dynamic,
    Text,
    Memo,
    Integer,
    Byte,
    Short,
    Boolean,
    Double,
    Single,
    Currency,
    Date,
    Time,
    DateTime,
    Binary
};

ColumnKind kindFromDeclaredType(const char* declared);
int fieldTypeOf(ColumnKind kind);

// The value of a result column as its declared kind reads it.
kv::Value readStored(sqlite3_stmt* stmt, int column, ColumnKind kind);
// The same for a column whose stored value is text.
kv::Value readStoredText(const char* text, int length, ColumnKind kind);
// Whether a column of the kind can hold the value (Null always fits).
bool valueFits(ColumnKind kind, const kv::Value& v);
// Binds a value in the stored form of the kind (Dynamic: by the value's own type).
// Raises 3421 when the value cannot be held by the kind.
void bindStored(sqlite3_stmt* stmt, int index, const kv::Value& v,
                ColumnKind kind = ColumnKind::Dynamic);

// Stored text of a date-time: a time on day zero as 'HH:MM:SS', a midnight as the date
// alone, anything else in full.
QString storedDateText(const QDateTime& dt);
// Parses any of the three stored forms; invalid when the text is none of them.
QDateTime parseStoredDate(const char* text, int length);

} // namespace dao::detail

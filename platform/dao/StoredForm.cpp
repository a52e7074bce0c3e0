/*
 * Converts between kv::Value and what SQLite stores. kindFromDeclaredType picks a ColumnKind from
 * a column's declared type, and fieldTypeOf gives the DAO field type for that kind. readStored
 * reads a column according to its kind and falls back to the stored type when the two disagree.
 * bindStored checks that a value fits its kind, then binds it in the form that kind stores. Dates
 * are stored as text: "YYYY-MM-DD", "HH:MM:SS", or both joined by a space. A bare time sits on
 * kDayZero. Null and empty values are both written as SQL NULL.
 */
#include "StoredForm.h"

#include "JetErrors.h"

#include <cstring>
#include <sqlite3.h>

namespace dao::detail {

namespace {

// The date that a time-only value carries: parseStoredDate places a bare time on it, and
// storedDateText writes any value on it as a time alone.
const QDate kDayZero(1899, 12, 30);

// The declared type's first word, upper-cased, without a size ("VARCHAR(32)" -> VARCHAR).
QByteArray firstWord(const char* declared) {
    QByteArray w;
    for (const char* p = declared; *p && *p != '(' && *p != ' '; ++p)
        w += char(*p >= 'a' && *p <= 'z' ? *p - 32 : *p);
    return w;
}

// Accepts exactly n ASCII digits with no sign; out is written only on success. The caller must
// guarantee that n characters are readable.
bool digits(const char* p, int n, int* out) {
    int v = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return false;
        v = v * 10 + (p[i] - '0');
    }
    *out = v;
    return true;
}

// Needs the fixed "YYYY-MM-DD" shape in the first ten characters. A well-formed day past the
// month's end fails, because QDate rejects it.
bool parseDatePart(const char* p, QDate* d) {
    int y, m, day;
    if (!digits(p, 4, &y) || p[4] != '-' || !digits(p + 5, 2, &m) || p[7] != '-' ||
        !digits(p + 8, 2, &day))
        return false;
    *d = QDate(y, m, day);
    return d->isValid();
}

// Reads eight characters only, so any fractional seconds are handled by the caller's length check.
// An hour of 24 fails QTime validity.
bool parseTimePart(const char* p, QTime* t) {
    int h, m, s;
    if (!digits(p, 2, &h) || p[2] != ':' || !digits(p + 3, 2, &m) || p[5] != ':' ||
        !digits(p + 6, 2, &s))
        return false;
    *t = QTime(h, m, s);
    return t->isValid();
}

// Pads to at least two digits; rightJustified does not truncate longer numbers.
QString two(int v) {
    return QString::number(v).rightJustified(2, QLatin1Char('0'));
}

QString dateText(const QDate& d) {
    return QString::number(d.year()).rightJustified(4, QLatin1Char('0')) + QLatin1Char('-') +
           two(d.month()) + QLatin1Char('-') + two(d.day());
}

QString timeText(const QTime& t) {
    return two(t.hour()) + QLatin1Char(':') + two(t.minute()) + QLatin1Char(':') + two(t.second());
}

// Values that fit 32 bits become Int32 and larger ones stay Int64: 5 gives an int, 3000000000 a
// qint64.
kv::Value integerValue(qint64 v) {
    if (v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max())
        return kv::Value(int(v));
    return kv::Value(v);
}

// Reads by the stored type alone. TEXT and BLOB both come back as UTF-8 text taken from
// sqlite3_column_text.
kv::Value dynamicValue(sqlite3_stmt* stmt, int column) {
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return integerValue(sqlite3_column_int64(stmt, column));
    case SQLITE_FLOAT:
        return kv::Value(sqlite3_column_double(stmt, column));
    case SQLITE_NULL:
        return kv::Value::null();
    default: {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        return kv::Value(QString::fromUtf8(text, sqlite3_column_bytes(stmt, column)));
    }
    }
}

} // namespace

// Exact names are checked first, then substring tests in this order. "BIGINT" contains INT and
// gives Integer, while "UNSIGNED" matches nothing and gives Dynamic. An empty or null declaration
// gives Dynamic as well.
ColumnKind kindFromDeclaredType(const char* declared) {
    if (!declared || !*declared)
        return ColumnKind::Dynamic;
    const QByteArray w = firstWord(declared);
    struct Name {
        const char* name;
        ColumnKind kind;
    };
    static const Name names[] = {
        {"BOOLEAN", ColumnKind::Boolean},    {"BOOL", ColumnKind::Boolean},
        {"YESNO", ColumnKind::Boolean},      {"BIT", ColumnKind::Boolean},
        {"LOGICAL", ColumnKind::Boolean},    {"DATE", ColumnKind::Date},
        {"TIME", ColumnKind::Time},          {"DATETIME", ColumnKind::DateTime},
        {"TIMESTAMP", ColumnKind::DateTime}, {"BYTE", ColumnKind::Byte},
        {"TINYINT", ColumnKind::Byte},       {"SHORT", ColumnKind::Short},
        {"SMALLINT", ColumnKind::Short},     {"CURRENCY", ColumnKind::Currency},
        {"MONEY", ColumnKind::Currency},     {"SINGLE", ColumnKind::Single},
        {"MEMO", ColumnKind::Memo},          {"LONGTEXT", ColumnKind::Memo},
        {"COUNTER", ColumnKind::Integer},    {"AUTOINCREMENT", ColumnKind::Integer},
    };
    for (const Name& n : names)
        if (w == n.name)
            return n.kind;
    // Otherwise the database's own affinity rules.
    if (w.contains("INT") || w == "LONG")
        return ColumnKind::Integer;
    if (w.contains("CHAR") || w.contains("TEXT"))
        return ColumnKind::Text;
    if (w.contains("CLOB"))
        return ColumnKind::Memo;
    if (w.contains("BLOB") || w.contains("BINARY"))
        return ColumnKind::Binary;
    if (w.contains("REAL") || w.contains("FLOA") || w.contains("DOUB") || w.contains("NUM") ||
        w.contains("DEC"))
        return ColumnKind::Double;
    return ColumnKind::Dynamic;
}

// Short maps to dbInteger and Integer to dbLong. Text, Dynamic and any unlisted kind fall through
// to dbText.
int fieldTypeOf(ColumnKind kind) {
    switch (kind) {
    case ColumnKind::Boolean:
        return dbBoolean;
    case ColumnKind::Byte:
        return dbByte;
    case ColumnKind::Short:
        return dbInteger;
    case ColumnKind::Integer:
        return dbLong;
    case ColumnKind::Currency:
        return dbCurrency;
    case ColumnKind::Single:
        return dbSingle;
    case ColumnKind::Double:
        return dbDouble;
    case ColumnKind::Date:
    case ColumnKind::Time:
    case ColumnKind::DateTime:
        return dbDate;
    case ColumnKind::Memo:
        return dbMemo;
    case ColumnKind::Binary:
        return dbLongBinary;
    case ColumnKind::Text:
    case ColumnKind::Dynamic:
        break;
    }
    return dbText;
}

// The length alone picks the form: 10 means a date, 8 a time, and 19 a date and time separated by
// ' ' or 'T'. Any other length, such as text with fractions or a zone, gives an invalid QDateTime.
// Every result is in UTC.
QDateTime parseStoredDate(const char* text, int length) {
    QDate d;
    QTime t;
    if (length == 10 && parseDatePart(text, &d))
        return QDateTime(d, QTime(0, 0), Qt::UTC);
    if (length == 8 && parseTimePart(text, &t)) {
        // Computed once: the milliseconds of day zero's midnight, to which a bare time's offset
        // into the day is added.
        static const qint64 dayZero = QDateTime(kDayZero, QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
        return QDateTime::fromMSecsSinceEpoch(dayZero + t.msecsSinceStartOfDay(), Qt::UTC);
    }
    if (length == 19 && (text[10] == ' ' || text[10] == 'T') && parseDatePart(text, &d) &&
        parseTimePart(text + 11, &t))
        return QDateTime(d, t, Qt::UTC);
    return QDateTime();
}

// Day zero is tested first, so midnight on that day writes "00:00:00", which reads back as a time.
// Midnight on any other day writes the date alone.
QString storedDateText(const QDateTime& dt) {
    if (dt.date() == kDayZero)
        return timeText(dt.time());
    if (dt.time() == QTime(0, 0))
        return dateText(dt.date());
    return dateText(dt.date()) + QLatin1Char(' ') + timeText(dt.time());
}

kv::Value readStored(sqlite3_stmt* stmt, int column, ColumnKind kind) {
    const int type = sqlite3_column_type(stmt, column);
    if (type == SQLITE_NULL)
        return kv::Value::null();
    switch (kind) {
    case ColumnKind::Boolean:
        // column_int64 truncates a float, so a stored 0.5 reads as 0 and therefore false.
        if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
            return kv::Value(sqlite3_column_int64(stmt, column) != 0);
        break;
    case ColumnKind::Integer:
    case ColumnKind::Byte:
    case ColumnKind::Short:
        // An integer kind accepts only INTEGER storage. REAL or TEXT stored there falls through to
        // dynamicValue and keeps its stored type.
        if (type == SQLITE_INTEGER)
            return integerValue(sqlite3_column_int64(stmt, column));
        break;
    case ColumnKind::Double:
    case ColumnKind::Single:
    case ColumnKind::Currency:
        if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
            return kv::Value(sqlite3_column_double(stmt, column));
        break;
    case ColumnKind::Date:
    case ColumnKind::Time:
    case ColumnKind::DateTime:
    case ColumnKind::Text:
    case ColumnKind::Memo:
    case ColumnKind::Binary:
        // A text column reads as text whatever is stored in it; a date column only when
        // what is stored is text.
        if (type == SQLITE_TEXT || type == SQLITE_BLOB || kind == ColumnKind::Text ||
            kind == ColumnKind::Memo || kind == ColumnKind::Binary) {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
            return readStoredText(text, sqlite3_column_bytes(stmt, column), kind);
        }
        break;
    case ColumnKind::Dynamic:
        break;
    }
    return dynamicValue(stmt, column);
}

// Date kinds try the three text forms first. Text that parses as none of them comes back as a
// string rather than raising.
kv::Value readStoredText(const char* text, int length, ColumnKind kind) {
    if (kind == ColumnKind::Date || kind == ColumnKind::Time || kind == ColumnKind::DateTime) {
        const QDateTime dt = parseStoredDate(text, length);
        if (dt.isValid())
            return kv::Value(dt);
    }
    return kv::Value(QString::fromUtf8(text, length));
}

// Null and empty values fit every kind. Numeric kinds need a numeric value and date kinds a date.
// Text, binary and dynamic columns accept anything.
bool valueFits(ColumnKind kind, const kv::Value& v) {
    if (v.isNull() || v.isEmpty())
        return true;
    switch (kind) {
    case ColumnKind::Boolean:
    case ColumnKind::Integer:
    case ColumnKind::Byte:
    case ColumnKind::Short:
    case ColumnKind::Double:
    case ColumnKind::Single:
    case ColumnKind::Currency:
        return v.isNumeric();
    case ColumnKind::Date:
    case ColumnKind::Time:
    case ColumnKind::DateTime:
        return v.isDate();
    default:
        return true;
    }
}

// Raises 3421 before binding anything when the value does not fit the kind. Dynamic columns skip
// the kind switch and bind by the value's own type.
void bindStored(sqlite3_stmt* stmt, int index, const kv::Value& v, ColumnKind kind) {
    if (!valueFits(kind, v))
        raise(3421);
    if (v.isNull() || v.isEmpty()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    auto bindText = [&](const QString& s) {
        const QByteArray utf8 = s.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is destroyed
        // when the lambda returns.
        sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    };
    switch (kind) {
    case ColumnKind::Boolean:
        // True is stored as -1 and false as 0. readStored treats any nonzero as true, so -1 reads
        // back as true.
        sqlite3_bind_int(stmt, index, v.toBool() ? -1 : 0);
        return;
    case ColumnKind::Integer:
    case ColumnKind::Byte:
    case ColumnKind::Short:
        sqlite3_bind_int64(stmt, index, v.toInt64());
        return;
    case ColumnKind::Double:
    case ColumnKind::Single:
    case ColumnKind::Currency:
        sqlite3_bind_double(stmt, index, v.toDouble());
        return;
    case ColumnKind::Date:
    case ColumnKind::Time:
    case ColumnKind::DateTime: {
        // Each date kind keeps only its own part: a full date and time bound to a Time column
        // loses its date.
        const QDateTime dt = v.toDateTime();
        if (kind == ColumnKind::Date)
            bindText(dateText(dt.date()));
        else if (kind == ColumnKind::Time)
            bindText(timeText(dt.time()));
        else
            bindText(dateText(dt.date()) + QLatin1Char(' ') + timeText(dt.time()));
        return;
    }
    case ColumnKind::Text:
    case ColumnKind::Memo:
    case ColumnKind::Binary:
        bindText(v.toText());
        return;
    case ColumnKind::Dynamic:
        break;
    }
    // With no declared kind, the value's type decides the form. Dates go through storedDateText,
    // so a time on day zero is written as a time alone.
    switch (v.type()) {
    case kv::Value::Type::Bool:
        sqlite3_bind_int(stmt, index, v.toBool() ? -1 : 0);
        return;
    case kv::Value::Type::Int32:
    case kv::Value::Type::Int64:
        sqlite3_bind_int64(stmt, index, v.toInt64());
        return;
    case kv::Value::Type::Double:
        sqlite3_bind_double(stmt, index, v.toDouble());
        return;
    case kv::Value::Type::DateTime:
        bindText(storedDateText(v.toDateTime()));
        return;
    default:
        bindText(v.toText());
        return;
    }
}

} // namespace dao::detail

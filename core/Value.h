#pragma once
// The variant of the forms runtime: Empty, Null, booleans, integers, doubles, text and
// date-times, with the runtime's conversion rules in one place.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <optional>
#include <variant>

namespace kv {

class Value {
public:
    enum class Type { Empty, Null, Bool, Int32, Int64, Double, Text, DateTime };

    Value() = default; // Empty
    Value(bool b) : v_(b) {}
    Value(int i) : v_(static_cast<qint32>(i)) {}
    Value(qint64 i) : v_(i) {}
    Value(double d) : v_(d) {}
    Value(const QString& s) : v_(s) {}
    Value(const char* s) : v_(QString::fromUtf8(s)) {}
    // Date-times are naive: the fields as shown, no time zone.
    Value(const QDateTime& dt);
    Value(const QDate& d) : Value(QDateTime(d, QTime(0, 0))) {}

    static Value null() {
        Value v;
        v.v_ = NullTag{};
        return v;
    }

    Type type() const { return static_cast<Type>(v_.index()); }
    bool isEmpty() const { return type() == Type::Empty; }
    bool isNull() const { return type() == Type::Null; }
    bool isText() const { return type() == Type::Text; }
    bool isDateTime() const { return type() == Type::DateTime; }
    // True for numbers and booleans held as such (not text that reads as a number).
    bool holdsNumber() const;

    // IsNumeric: numbers, booleans, and text that reads as a number.
    bool isNumeric() const;
    // IsDate: date-times, and text that reads as a date in the machine's order of day
    // and month (English month names accepted).
    bool isDate() const;

    // Text of the value; Null and Empty give "". Numbers in the runtime's plain form,
    // dates as "d/m/yyyy" style short date of the locale, booleans "True"/"False".
    QString toText() const;
    // 32-bit integer of a numeric value (rounded half to even as CLng); 0 otherwise.
    qint32 toInt32() const;
    qint64 toInt64() const;
    double toDouble() const;
    // True when numeric, not null and not zero.
    bool toBool() const;
    // The date-time of a date, or of text that reads as one; invalid otherwise.
    QDateTime toDateTime() const;
    // Null, Empty, or text that is empty.
    bool isBlank() const;

    bool operator==(const Value& o) const { return v_ == o.v_; }

    // Reads text as a date the way IsDate does; invalid when it does not read.
    static QDateTime parseDate(const QString& text);
    // Reads text as a number the way IsNumeric does.
    static std::optional<double> parseNumber(const QString& text);

private:
    struct NullTag {
        bool operator==(const NullTag&) const { return true; }
    };
    struct EmptyTag {
        bool operator==(const EmptyTag&) const { return true; }
    };
    std::variant<EmptyTag, NullTag, bool, qint32, qint64, double, QString, QDateTime> v_;
};

} // namespace kv

#include "mdlKvBaseSQLUtils.h"

#include "Format.h"

namespace kv {
namespace {

QString criterion(const QString& fieldName, const Value& value, const QString& literal) {
    const QString f = fieldName.trimmed();
    if (value.isNull()) {
        return f + QStringLiteral(" Is Null");
    }
    return f.isEmpty() ? literal : f + QLatin1Char('=') + literal;
}

} // namespace

Value KvSQLNumber(const Value& value, const QString& fieldName) {
    return criterion(fieldName, value, value.toText());
}

// A quote inside the value is doubled, so the value is matched as written and can never
// close the literal early and add conditions of its own.
Value KvSQLString(const Value& value, const QString& fieldName) {
    QString text = value.toText();
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return criterion(fieldName, value, QLatin1Char('"') + text + QLatin1Char('"'));
}

Value KvSQLDate(const Value& value, bool withTime, bool withHashes, const QString& fieldName) {
    QString literal = value.toText();
    if (value.isDate()) {
        QString pattern = QStringLiteral("d/mmm/yyyy");
        if (withTime) {
            pattern += QStringLiteral(" hh:nn:ss");
        }
        literal = Format(value, pattern);
        if (withHashes) {
            literal = QLatin1Char('#') + literal + QLatin1Char('#');
        }
    }
    return criterion(fieldName, value, literal);
}

} // namespace kv

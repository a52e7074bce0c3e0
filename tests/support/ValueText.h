#pragma once
// Lets Qt Test print variants in failure messages.

#include "Value.h"

#include <QtTest>

namespace kv {
inline char* toString(const Value& v) {
    if (v.isNull()) {
        return qstrdup("Null");
    }
    if (v.isEmpty()) {
        return qstrdup("Empty");
    }
    const QString text = v.isDateTime() ? v.toDateTime().toString(Qt::ISODate) : v.toText();
    return qstrdup(QStringLiteral("%1(%2)").arg(int(v.type())).arg(text).toUtf8().constData());
}
} // namespace kv

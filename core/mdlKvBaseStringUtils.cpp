/*
 * Thin wrappers over Value's conversions, plus searches that count or locate repeated occurrences.
 */
#include "mdlKvBaseStringUtils.h"

namespace kv {

QString KvVarToStr(const Value& v) {
    return v.toText();
}

qint32 KvVarToLong(const Value& v) {
    // Null and non-numeric values give 0 without reaching toInt32.
    return (!v.isNull() && v.isNumeric()) ? v.toInt32() : 0;
}

bool KvVarToBool(const Value& v) {
    return v.toBool();
}

Value KvBlankToNull(const Value& v) {
    // Null, Empty and empty text all end as Null, since each gives empty text.
    return v.toText().isEmpty() ? Value::null() : v;
}

bool KvIsBlank(const Value& v) {
    return v.isBlank();
}

Value KvStripAtNul(const Value& v) {
    if (v.isNull()) {
        return v;
    }
    const QString t = v.toText();
    // For example, "ab" NUL "cd" becomes "ab". Values without a NUL come back unchanged and keep
    // their type.
    const auto at = t.indexOf(QChar(0));
    return at < 0 ? v : Value(t.left(at));
}

int KvInStrNth(const QString& text, const QString& find, int n, CompareMethod mode) {
    if (find.isEmpty() || n < 1) {
        return 0;
    }
    const Qt::CaseSensitivity cs = mode == vbTextCompare ? Qt::CaseInsensitive : Qt::CaseSensitive;
    qsizetype from = 0;
    qsizetype hit = -1;
    for (int i = 0; i < n; ++i) {
        hit = text.indexOf(find, from, cs);
        if (hit < 0) {
            return 0;
        }
        // Restarting one past the hit lets hits overlap: the 2nd "aa" in "aaa" is at position 2.
        from = hit + 1;
    }
    return static_cast<int>(hit + 1);
}

int KvCountStr(const QString& text, const QString& find, CompareMethod mode) {
    if (find.isEmpty()) {
        return 0;
    }
    const Qt::CaseSensitivity cs = mode == vbTextCompare ? Qt::CaseInsensitive : Qt::CaseSensitive;
    int count = 0;
    for (qsizetype at = text.indexOf(find, 0, cs); at >= 0; at = text.indexOf(find, at + 1, cs)) {
        ++count;
    }
    return count;
}

} // namespace kv

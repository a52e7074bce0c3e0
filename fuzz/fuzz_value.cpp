// The variant's conversions on any text, and on any double the bytes spell: reading as a
// number or a date, the integers, and formatting with number and date patterns.
#include "Format.h"
#include "Value.h"

#include <cstring>

namespace {

const QStringList kPatterns = {
    "dd/mm/yy", "d/mmm/yyyy hh:nn:ss", "#,##0.00", "000000", "yyyy", "hh:nn", "dddd"};

void convert(const kv::Value& v) {
    v.isNumeric();
    v.isDate();
    v.toText();
    v.toInt32();
    v.toInt64();
    v.toDouble();
    v.toBool();
    v.toDateTime();
    for (const QString& p : kPatterns)
        kv::Format(v, p);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    convert(kv::Value(text));
    kv::Format(kv::Value(text), text);
    if (size >= sizeof(double)) {
        double d;
        std::memcpy(&d, data, sizeof d);
        convert(kv::Value(d));
        qint64 i;
        std::memcpy(&i, data, sizeof i);
        convert(kv::Value(i));
    }
    return 0;
}

// The grid filter's comparisons on any value a cell or the user can hold: each condition
// is read by the engine as a condition on the field.
#include "EngineCheck.h"
#include "FLTCondition.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const int code = data[0] % 16;
    const QString value =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    fuzzcheck::engineReads(quillon::FLTConditionSQL(QStringLiteral("F"), code, value));
    return 0;
}

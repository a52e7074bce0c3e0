// A criterion typed by the user, in either dialect: the condition it gives is read by the
// engine (Jet dialect) and no text makes the builder fail.
#include "EngineCheck.h"
#include "SSCondition.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const bool server = data[0] & 1;
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QString field = QStringLiteral("F");
    if (server) {
        quillon::SSConditionSQL(field, text, quillon::SSDialect::SQLServer);
        return 0;
    }
    fuzzcheck::engineReads(quillon::SSConditionSQL(field, text, quillon::SSDialect::Jet));
    fuzzcheck::engineReads(field + QLatin1Char('=') + quillon::SSLiteral(text));
    return 0;
}

// Any text through the Jet translator: it translates or raises the engine's error, and
// what it builds stays in proportion to what it was given.
#include "Dao.h"
#include "JetTranslator.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString jet = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const dao::detail::Translation t = dao::detail::translateJet(jet);
        if (t.sql.size() > 256 * (jet.size() + 64)) {
            fprintf(stderr, "%lld characters became %lld\n", qint64(jet.size()),
                    qint64(t.sql.size()));
            abort();
        }
    } catch (const dao::DaoError&) {
    }
    try {
        dao::detail::translateCondition(jet);
        dao::detail::translateOrder(jet);
    } catch (const dao::DaoError&) {
    }
    return 0;
}

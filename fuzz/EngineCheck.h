#pragma once
// The oracle of the condition targets: a condition that the library builds must be one the
// engine reads. It goes through the Jet translator and is prepared by the database against
// a one-row table with the field, so a literal cut short by a quote or a number the engine
// cannot read is a crash here, not a failure the user meets later.

#include "JetErrors.h"
#include "JetText.h"
#include "JetTranslator.h"

#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>

namespace fuzzcheck {

inline sqlite3* memoryDatabase() {
    static sqlite3* db = [] {
        sqlite3* d = nullptr;
        sqlite3_open(":memory:", &d);
        dao::detail::registerJetText(d);
        return d;
    }();
    return db;
}

inline void engineReads(const QString& condition) {
    if (condition.isEmpty())
        return;
    QString sql;
    try {
        sql = QStringLiteral("SELECT 1 FROM (SELECT 1 AS F) WHERE ") +
              dao::detail::translateCondition(condition);
    } catch (const dao::DaoError& e) {
        fprintf(stderr, "translator refused %s: %s\n", qPrintable(condition),
                qPrintable(e.description()));
        abort();
    }
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(memoryDatabase(), utf8.constData(), int(utf8.size()), &st, nullptr) !=
        SQLITE_OK) {
        fprintf(stderr, "engine refused %s: %s\n", utf8.constData(),
                sqlite3_errmsg(memoryDatabase()));
        abort();
    }
    sqlite3_finalize(st);
}

} // namespace fuzzcheck

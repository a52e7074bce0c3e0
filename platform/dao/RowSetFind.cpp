// Find: the database decides which rows meet the condition, a batch of keys at a time.
#include "JetLexer.h"
#include "RowSet.h"

#include <sqlite3.h>
#include <unordered_set>

namespace dao::detail {

namespace {
constexpr qint64 kBatch = 256;
}

qint64 RowSet::find(const QString& condition, qint64 from, bool forward) {
    if (!keyed()) {
        // Rows without a key are held in full; each is put to the database as values.
        QStringList cols;
        for (size_t i = 0; i < columns_.size(); ++i)
            cols << QStringLiteral("?%1 AS %2").arg(i + 1).arg(sqlName(columns_[i].name));
        Statement s(c_->handle(), QStringLiteral("SELECT 1 FROM (SELECT %1) WHERE (%2)")
                                      .arg(cols.join(QStringLiteral(", ")), condition));
        if (forward)
            has(from);
        for (qint64 pos = from; pos >= 0 && pos < known(); pos += forward ? 1 : -1) {
            s.reset();
            const Row& r = rows_[size_t(pos)];
            for (size_t i = 0; i < r.size(); ++i)
                bindStored(s.get(), int(i) + 1, r[i], columns_[i].kind);
            if (s.step())
                return pos;
        }
        return -1;
    }
    QStringList marks;
    for (qint64 i = 1; i <= kBatch; ++i)
        marks << QStringLiteral("?%1").arg(i);
    Statement s(c_->handle(), QStringLiteral("SELECT %1 FROM (%2) WHERE %1 IN (%3) AND (%4)")
                                  .arg(keyRef(), shape_.body, marks.join(','), condition));
    qint64 pos = from;
    while (forward ? has(pos) : pos >= 0) {
        const qint64 first = forward ? pos : std::max<qint64>(0, pos - kBatch + 1);
        has(first + kBatch - 1); // read on so that the batch is whole when it can be
        qint64 last = std::min(first + kBatch, known());
        s.reset();
        for (qint64 p = first; p < last; ++p) {
            // Between the two ends of a counted list, the key is read from the nearer one.
            if (!has(p)) {
                last = p;
                break;
            }
            s.bindInt64(int(p - first) + 1, keyAt(p));
        }
        std::unordered_set<qint64> hits;
        while (s.step())
            hits.insert(s.int64(0));
        if (!hits.empty()) {
            if (forward) {
                for (qint64 p = first; p < last; ++p)
                    if (hits.count(keyAt(p)))
                        return p;
            } else {
                for (qint64 p = std::min(pos, last - 1); p >= first; --p)
                    if (hits.count(keyAt(p)))
                        return p;
            }
        }
        pos = forward ? last : first - 1;
    }
    return -1;
}

} // namespace dao::detail

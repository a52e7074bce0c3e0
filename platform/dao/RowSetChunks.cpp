// Reading an ordered statement in chunks: each chunk is a fresh statement that starts after
// the last row read, in the order of the statement plus the key as tie-breaker.
#include "JetLexer.h"
#include "RowSet.h"

#include <sqlite3.h>

namespace dao::detail {

// Chunks need a key and an order of output columns; otherwise everything is read in one
// pass. Whether an index serves the order shows when the first chunk runs.
void RowSet::chooseReading() {
    if (keyed() && !shape_.order.isEmpty()) {
        for (const OrderTerm& o : shape_.order) {
            int found = -1;
            for (size_t i = 0; i < columns_.size(); ++i)
                if (!o.column.isEmpty() &&
                    columns_[i].name.compare(o.column, Qt::CaseInsensitive) == 0)
                    found = int(i);
            if (found < 0) {
                orderColumns_.clear();
                break;
            }
            orderColumns_.push_back(found);
        }
        if (!orderColumns_.empty()) {
            readChunk(0);
            return;
        }
    }
    readAll(orderedSql());
}

// The statement of a chunk (limit 0: all the rest of the segment). mask kFirstChunk reads
// from the start; kNullsStart and kValuesStart start the segment of rows whose first order
// value is Null (or is not); otherwise the chunk starts after the anchor row and bit i of
// mask tells that the anchor's value for order term i is Null.
//
// The first term's Nulls are a segment of their own (first ascending, last descending) so
// that every chunk is a range of the first term's index: within the Null segment the
// condition is "IS NULL and after the anchor", outside it only values are compared.
QString RowSet::chunkSql(int mask, qint64 limit, bool keysOnly) const {
    QList<OrderTerm> order;
    QList<AnchorTerm> anchor;
    for (size_t i = 0; i < orderColumns_.size(); ++i) {
        const Column& col = columns_[size_t(orderColumns_[i])];
        OrderTerm o;
        o.expr = sqlName(col.name);
        o.desc = shape_.order[qsizetype(i)].desc;
        order.append(o);
        AnchorTerm a;
        a.column = o.expr;
        a.desc = o.desc;
        a.anchor = QStringLiteral("?%1").arg(i + 1);
        const bool isNull = mask >= 0 && (mask & (1 << i));
        a.anchorNull = isNull ? AnchorTerm::IsNull : AnchorTerm::NotNull;
        a.columnNotNull = col.notNull || i == 0;
        if (i == 0 && isNull)
            a.desc = true; // within the Null segment: only "IS NULL and after"
        anchor.append(a);
    }
    OrderTerm k;
    k.expr = keyRef();
    k.desc = order.last().desc; // ties in the direction an index gives them
    order.append(k);
    AnchorTerm ka;
    ka.column = k.expr;
    ka.desc = k.desc;
    ka.anchor = QStringLiteral("?%1").arg(orderColumns_.size() + 1);
    ka.anchorNull = AnchorTerm::NotNull;
    ka.columnNotNull = true;
    anchor.append(ka);
    // Keys only: the key, then the order columns (what the next anchor needs).
    QStringList keyColumns{k.expr};
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        keyColumns << order[i].expr;
    QString sql = QStringLiteral("SELECT %1 FROM (%2)")
                      .arg(keysOnly ? keyColumns.join(QStringLiteral(", ")) : QStringLiteral("*"),
                           shape_.body);
    if (mask == kNullsStart)
        sql += QStringLiteral(" WHERE %1 IS NULL").arg(order.first().expr);
    else if (mask == kValuesStart)
        sql += QStringLiteral(" WHERE %1 IS NOT NULL").arg(order.first().expr);
    else if (mask != kFirstChunk)
        sql += QStringLiteral(" WHERE ") + afterAnchor(anchor, true);
    sql += QStringLiteral(" ORDER BY ") + orderByText(order);
    // A literal limit: the planner weighs an index's order against a sort by it.
    if (limit > 0)
        sql += QStringLiteral(" LIMIT %1").arg(limit);
    return sql;
}

int RowSet::nextMask() {
    int mask = segmentStart_;
    segmentStart_ = kNoSegment;
    if (mask != kNoSegment)
        return mask;
    if (anchor_.empty())
        return kFirstChunk;
    mask = 0;
    for (size_t i = 0; i < orderColumns_.size(); ++i)
        if (sqlite3_value_type(anchor_[i]) == SQLITE_NULL)
            mask |= 1 << i;
    return mask;
}

// Binds the anchor, steps the statement to its end (or limit rows), keeps keys, values of
// the rows from wantFrom on (at most a cache's worth), and the last row as the new anchor.
qint64 RowSet::stepChunk(Statement& s, int mask, qint64 limit, qint64 wantFrom, bool keysOnly) {
    const int n = int(orderColumns_.size());
    const int keyAt = keysOnly ? 0 : key_;
    auto orderAt = [&](int i) { return keysOnly ? i + 1 : orderColumns_[size_t(i)]; };
    if (mask >= 0)
        for (int i = 0; i <= n; ++i)
            if (!(i < n && (mask & (1 << i))))
                sqlite3_bind_value(s.get(), i + 1, anchor_[size_t(i)]);
    const qint64 cacheEnd = wantFrom + kPageRows * kMaxPages / 2;
    qint64 read = 0;
    while (s.step()) {
        ++read;
        const qint64 pos = known();
        keys_.push_back(s.int64(keyAt));
        if (!keysOnly && pos >= wantFrom && pos < cacheEnd)
            store(pos, s.get());
        if (read == limit) { // keep where this chunk ended
            for (sqlite3_value* v : anchor_)
                sqlite3_value_free(v);
            anchor_.clear();
            for (int i = 0; i < n; ++i)
                anchor_.push_back(sqlite3_value_dup(sqlite3_column_value(s.get(), orderAt(i))));
            anchor_.push_back(sqlite3_value_dup(sqlite3_column_value(s.get(), keyAt)));
        }
    }
    return read;
}

// After a segment ends: the other segment of a nullable first term, or kNoSegment.
int RowSet::segmentAfter(int mask) const {
    const bool nullable = !columns_[size_t(orderColumns_[0])].notNull;
    const bool desc = shape_.order.first().desc;
    if (nullable && mask >= 0 && !(mask & 1) && desc)
        return kNullsStart;
    if (nullable && mask >= 0 && (mask & 1) && !desc)
        return kValuesStart;
    return kNoSegment;
}

void RowSet::readChunk(qint64 wantFrom) {
    const int mask = nextMask();
    const qint64 limit = mask == kFirstChunk ? kFirstRows : kChunk;
    // A chunk whose rows all lie before the values wanted reads their keys only.
    const bool keysOnly = known() + limit <= wantFrom;
    const int id = keysOnly ? mask + kKeysOnlyStatement : mask;
    auto it = chunkStatements_.find(id);
    if (it == chunkStatements_.end())
        it = chunkStatements_.emplace(id, c_->prepare(chunkSql(mask, limit, keysOnly))).first;
    Statement& s = it->second;
    s.reset();
    const qint64 read = stepChunk(s, mask, limit, wantFrom, keysOnly);
    // The database sorted the rows itself: no index serves the order, and every further
    // chunk would sort them again. The rest is read in one pass instead.
    const bool sorted = sqlite3_stmt_status(s.get(), SQLITE_STMTSTATUS_SORT, 1) > 0;
    s.reset();
    if (read == limit) {
        if (sorted)
            readRest(wantFrom);
        return;
    }
    segmentStart_ = segmentAfter(mask);
    complete_ = segmentStart_ == kNoSegment;
}

void RowSet::readRest(qint64 wantFrom) {
    for (int mask = nextMask(); mask != kNoSegment; mask = segmentAfter(mask)) {
        Statement s(c_->handle(), chunkSql(mask, 0, false));
        stepChunk(s, mask, -1, std::max(wantFrom, known()), false);
    }
    complete_ = true;
}

} // namespace dao::detail

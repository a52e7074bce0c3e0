// Reading an ordered statement in chunks: each chunk is a fresh statement that starts after
// the last row read, in the order of the statement plus the key as tie-breaker.
#include "JetLexer.h"
#include "RowSet.h"

#include <algorithm>
#include <limits>
#include <sqlite3.h>

namespace dao::detail {

// Chunks need a key and an order of output columns; otherwise everything is read in one
// pass. Whether an index serves the order shows when the first chunk runs.
void RowSet::chooseReading(bool ahead) {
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
            // The reader sees committed rows only: inside a transaction the list reads here.
            readApart_ = ahead && !c_->path().isEmpty() && !c_->inTransaction();
            if (readApart_)
                opening_ = c_->readAhead().submitRows(
                    chunkSql(kFirstChunk, kFirstRows, true, false), kFirstRows);
            else
                readChunk(head_, 0, kFirstRows);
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
//
// Reversed, every term's direction is turned round (the key's too): the same rows, the last
// first.
QString RowSet::chunkSql(int mask, qint64 limit, bool keysOnly, bool reversed) const {
    QList<OrderTerm> order;
    QList<AnchorTerm> anchor;
    for (size_t i = 0; i < orderColumns_.size(); ++i) {
        const Column& col = columns_[size_t(orderColumns_[i])];
        OrderTerm o;
        o.expr = sqlName(col.name);
        o.desc = shape_.order[qsizetype(i)].desc != reversed;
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

bool RowSet::descAt(int term, const Reader& r) const {
    return shape_.order[term].desc != r.reversed;
}

int RowSet::nextMask(Reader& r) {
    int mask = r.segmentStart;
    r.segmentStart = kNoSegment;
    if (mask != kNoSegment)
        return mask;
    if (r.anchor.empty())
        return kFirstChunk;
    mask = 0;
    for (size_t i = 0; i < orderColumns_.size(); ++i)
        if (sqlite3_value_type(r.anchor[i]) == SQLITE_NULL)
            mask |= 1 << i;
    return mask;
}

// Position of the next row a reader reads.
qint64 RowSet::nextPos(const Reader& r) const {
    return r.reversed ? total_ - 1 - qint64(tailKeys_.size()) : qint64(keys_.size());
}

// Binds the anchor, steps the statement to its end (or limit rows), keeps keys, values of
// the rows in [lo, hi) (at most a cache's worth), and the last row as the new anchor.
qint64 RowSet::stepChunk(Reader& r, Statement& s, int mask, qint64 limit, qint64 lo, qint64 hi,
                         bool keysOnly) {
    const int n = int(orderColumns_.size());
    const int keyAt = keysOnly ? 0 : key_;
    auto orderAt = [&](int i) { return keysOnly ? i + 1 : orderColumns_[size_t(i)]; };
    if (mask >= 0)
        for (int i = 0; i <= n; ++i)
            if (!(i < n && (mask & (1 << i))))
                sqlite3_bind_value(s.get(), i + 1, r.anchor[size_t(i)]);
    std::vector<qint64>& keys = r.reversed ? tailKeys_ : keys_;
    qint64 read = 0;
    while (s.step()) {
        ++read;
        const qint64 pos = nextPos(r);
        keys.push_back(s.int64(keyAt));
        if (!keysOnly && pos >= lo && pos < hi)
            store(pos, s.get());
        if (read == limit) { // keep where this chunk ended
            release(r);
            for (int i = 0; i < n; ++i)
                r.anchor.push_back(sqlite3_value_dup(sqlite3_column_value(s.get(), orderAt(i))));
            r.anchor.push_back(sqlite3_value_dup(sqlite3_column_value(s.get(), keyAt)));
        }
    }
    return read;
}

void RowSet::release(Reader& r) {
    for (sqlite3_value* v : r.anchor)
        sqlite3_value_free(v);
    r.anchor.clear();
}

// After a segment ends: the other segment of a nullable first term, or kNoSegment.
int RowSet::segmentAfter(const Reader& r, int mask) const {
    const bool nullable = !columns_[size_t(orderColumns_[0])].notNull;
    const bool desc = descAt(0, r);
    if (nullable && mask >= 0 && !(mask & 1) && desc)
        return kNullsStart;
    if (nullable && mask >= 0 && (mask & 1) && !desc)
        return kValuesStart;
    return kNoSegment;
}

void RowSet::readChunk(Reader& r, qint64 lo, qint64 hi) {
    if (head_.sorts) { // waited for: reading here would sort everything again
        if (!takeRest())
            readRest(lo);
        return;
    }
    if (rest_ && rest_->done && takeRest())
        return;
    const int mask = nextMask(r);
    const qint64 limit = mask == kFirstChunk ? kFirstRows : kChunk;
    // A chunk whose rows all lie outside the values wanted reads their keys only.
    const qint64 from = nextPos(r);
    const bool keysOnly = r.reversed ? from - limit + 1 >= hi : from + limit <= lo;
    const int id = (keysOnly ? mask + kKeysOnlyStatement : mask) + (r.reversed ? 1 << 21 : 0);
    hi = std::min(hi, lo + kPageRows * kMaxPages / 2);
    auto it = r.statements.find(id);
    if (it == r.statements.end())
        it = r.statements.emplace(id, c_->prepare(chunkSql(mask, limit, keysOnly, r.reversed)))
                 .first;
    Statement& s = it->second;
    s.reset();
    const qint64 read = stepChunk(r, s, mask, limit, lo, hi, keysOnly);
    // The database sorted the rows itself: no index serves the order, and every further
    // chunk, from either end, would sort them again. The rest is read in one pass instead,
    // once rows past this chunk are wanted: a list that shows its first screen only (a
    // sorted list just opened) never pays for a second sort.
    if (!r.reversed)
        r.sorts = sqlite3_stmt_status(s.get(), SQLITE_STMTSTATUS_SORT, 1) > 0;
    s.reset();
    if (read == limit) {
        startRest();
        return;
    }
    r.segmentStart = segmentAfter(r, mask);
    r.done = r.segmentStart == kNoSegment;
    if (r.done && !r.reversed)
        headComplete();
}

void RowSet::readRest(qint64 wantFrom) {
    for (int mask = nextMask(head_); mask != kNoSegment; mask = segmentAfter(head_, mask)) {
        Statement s(c_->handle(), chunkSql(mask, 0, false, false));
        const qint64 lo = std::max(wantFrom, qint64(keys_.size()));
        stepChunk(head_, s, mask, -1, lo, lo + kPageRows * kMaxPages / 2, false);
    }
    head_.done = true;
    headComplete();
}

bool RowSet::firstRowsIn() const {
    return !opening_ || opening_->done;
}

// The first chunk as the reader read it, keys only: the values of its rows are fetched by
// key when they are shown. A read that failed there is made here, where its error is raised.
void RowSet::settle() {
    if (!opening_)
        return;
    const std::shared_ptr<ReadAhead::Job> job = std::move(opening_);
    c_->readAhead().wait(job);
    if (!job->ok) {
        readChunk(head_, 0, kFirstRows);
        return;
    }
    keys_ = job->keys;
    head_.sorts = job->sorted;
    if (qint64(keys_.size()) == kFirstRows) {
        head_.anchor.swap(job->last);
        startRest();
        return;
    }
    head_.segmentStart = segmentAfter(head_, kFirstChunk);
    head_.done = head_.segmentStart == kNoSegment;
    if (head_.done)
        headComplete();
}

// A list the database sorts as a whole, or one whose first rows were read apart (a filter
// or a sort, slow to search): every key, in order, is read by the reader while the window
// shows the first chunk, so that the rows after it come without a second sort or search
// here. Not inside a transaction, whose changes the reader would not see.
void RowSet::startRest() {
    if (rest_ || !(head_.sorts || readApart_) || complete_ || c_->path().isEmpty() ||
        c_->inTransaction())
        return;
    rest_ = c_->readAhead().submitRows(chunkSql(kFirstChunk, 0, true, false),
                                       std::numeric_limits<qint64>::max());
}

// The reader's keys, once they are in (waited for); false when there are none to take: the
// read failed, or the file changed since the first chunk (the reader's keys do not begin
// with the rows read here), and the rest is read here.
bool RowSet::takeRest() {
    if (!rest_)
        return false;
    const std::shared_ptr<ReadAhead::Job> job = std::move(rest_);
    c_->readAhead().wait(job);
    if (!job->ok || job->keys.size() < keys_.size() ||
        !std::equal(keys_.begin(), keys_.end(), job->keys.begin()))
        return false;
    keys_ = std::move(job->keys);
    release(head_);
    head_.done = true;
    headComplete();
    return true;
}

} // namespace dao::detail

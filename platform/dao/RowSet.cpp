/*
 * Describes a statement's columns and picks its key, then serves rows by position. Unkeyed rows
 * are held whole in rows_; keyed ones as a keyset in keys_, plus tailKeys_ from the far end once
 * counted, with values cached in at most 64 pages of 64 rows. has() extends the keyset chunk by
 * chunk from the nearer end. row() fills a page by binding its keys into one IN statement, and
 * fetchFromBase() falls back to the base table for keys the statement no longer returns. A page
 * whose stamp differs from the connection's is fetched again, and an empty Row in a page marks a
 * slot not yet read.
 */
#include "RowSet.h"

#include "JetErrors.h"
#include "JetLexer.h"

#include <algorithm>
#include <sqlite3.h>

namespace dao::detail {

namespace {

// The alias given to an added row id; a column of this name found by describe() becomes the hidden
// key.
constexpr const char* kHiddenKey = "kv_rowid_";

// A null pointer, as an expression column gives for its table and origin, yields an empty QString,
// which describe() tests with isEmpty().
QString text(const char* p) {
    return p ? QString::fromUtf8(p) : QString();
}

} // namespace

RowSet::RowSet(std::shared_ptr<Connection> c, QueryShape shape, bool appendOnly, bool ahead)
    : c_(std::move(c)), shape_(std::move(shape)) {
    describe();
    // An append-only set reads nothing: it is complete at once, with no rows, and grows only
    // through appendKey().
    if (appendOnly) {
        complete_ = true;
        return;
    }
    chooseReading(ahead);
}

RowSet::~RowSet() {
    // Reader jobs still queued or running are cancelled, but only while the connection is open.
    for (const auto& job : {counting_, opening_, rest_})
        if (job && c_->isOpen())
            c_->readAhead().cancel(job);
    // Each anchor holds duplicated values that must be freed; chunk statements go back to the
    // connection through recycle().
    for (Reader* r : {&head_, &tail_}) {
        release(*r);
        for (auto& [id, s] : r->statements)
            c_->recycle(std::move(s));
    }
    c_->recycle(std::move(fetch_));
}

// Columns, their base tables, and the key: the first column that is the integer primary
// key of its base table, or a row id added to a plain single-table statement.
void RowSet::describe() {
    sqlite3* db = c_->handle();
    // Runs on the body and again after a row id is added; each run rebuilds columns_ and key_ from
    // scratch.
    auto examine = [&](const QString& sql) {
        Statement s = c_->prepare(sql);
        sqlite3_stmt* st = s.get();
        columns_.clear();
        key_ = -1;
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            Column col;
            col.name = text(sqlite3_column_name(st, i));
            col.kind = kindFromDeclaredType(sqlite3_column_decltype(st, i));
            col.table = text(sqlite3_column_table_name(st, i));
            col.origin = text(sqlite3_column_origin_name(st, i));
            if (!col.table.isEmpty()) {
                const char* decl = nullptr;
                int notNull = 0, primary = 0, autoinc = 0;
                const QByteArray t = col.table.toUtf8(), o = col.origin.toUtf8();
                if (sqlite3_table_column_metadata(db, nullptr, t.constData(), o.constData(), &decl,
                                                  nullptr, &notNull, &primary,
                                                  &autoinc) == SQLITE_OK) {
                    col.notNull = notNull != 0;
                    // Only a primary key declared exactly INTEGER, in any case, counts as the row
                    // id: INT or BIGINT does not. The first such column wins.
                    const bool rowidAlias =
                        primary && decl && QByteArray(decl).toUpper() == "INTEGER";
                    if (rowidAlias && key_ < 0)
                        key_ = i;
                }
            }
            // The added row id overrides any earlier choice; its value is always an integer, never
            // Null.
            if (col.name == QLatin1String(kHiddenKey)) {
                col.hidden = true;
                col.kind = ColumnKind::Integer;
                col.notNull = true;
                key_ = i; // added only when no column is the key
            }
            columns_.push_back(col);
        }
        c_->recycle(std::move(s));
    };
    examine(shape_.body);
    // A row id is added only when no key was found, a head exists, and every column comes from one
    // and the same table.
    if (key_ >= 0 || shape_.head.isEmpty())
        return;
    QString table;
    for (const Column& col : columns_) {
        if (col.table.isEmpty())
            return; // an expression: not one row of one table
        if (!table.isEmpty() && table != col.table)
            return;
        table = col.table;
    }
    const QString withKey =
        shape_.head + QStringLiteral(", _rowid_ AS ") + QLatin1String(kHiddenKey) + shape_.tail;
    // Preparing the statement shows whether the database accepts _rowid_ here; a DaoError leaves
    // the set without a key, to be read in one pass.
    try {
        Statement probe(db, withKey);
    } catch (const DaoError&) {
        return; // not a single table after all
    }
    shape_.body = withKey;
    shape_.head.clear();
    examine(shape_.body);
    // The hidden column takes the single table found above, so fetchFromBase() can read its rows
    // there by rowid.
    for (Column& col : columns_)
        if (col.hidden)
            col.table = table;
}

QString RowSet::keyRef() const {
    return sqlName(columns_[size_t(key_)].name);
}

QString RowSet::orderedSql() const {
    if (shape_.order.isEmpty())
        return shape_.body;
    return shape_.body + QStringLiteral(" ORDER BY ") + orderByText(shape_.order);
}

void RowSet::readRowInto(sqlite3_stmt* stmt, Row& row) {
    // The caches are sized lazily, one per column, and rebuilt whenever the column count changes.
    if (valueCaches_.size() != columns_.size())
        valueCaches_.assign(columns_.size(), ValueCache());
    row.resize(columns_.size());
    for (size_t i = 0; i < columns_.size(); ++i)
        row[i] = valueCaches_[i].read(stmt, int(i), columns_[i].kind);
}

Row RowSet::readRow(sqlite3_stmt* stmt) {
    Row row;
    readRowInto(stmt, row);
    return row;
}

void RowSet::readAll(const QString& sql) {
    Statement s = c_->prepare(sql);
    // Every key is kept, but values only for the first 2048 rows (half of 64 pages of 64); later
    // rows are fetched by key when shown.
    const qint64 cacheRows = kPageRows * kMaxPages / 2;
    while (s.step()) {
        const qint64 pos = keyed() ? qint64(keys_.size()) : qint64(rows_.size());
        if (keyed()) {
            keys_.push_back(s.int64(key_));
            if (pos < cacheRows)
                store(pos, s.get());
        } else {
            rows_.push_back(readRow(s.get()));
        }
    }
    c_->recycle(std::move(s));
    complete_ = true;
}

// Once counted, every position up to the count is known: its key is read from the nearer
// end when it is asked for.
qint64 RowSet::known() const {
    if (!keyed())
        return qint64(rows_.size());
    // Counted but incomplete: total_ also covers the rows between the two ends, whose keys are not
    // read yet.
    return !complete_ && total_ >= 0 ? total_ : qint64(keys_.size());
}

bool RowSet::has(qint64 pos) {
    if (!keyed())
        return pos >= 0 && pos < qint64(rows_.size());
    constexpr qint64 kCacheWindow = kPageRows * kMaxPages / 2;
    // A negative position skips the loop and is never a row.
    while (pos >= 0) {
        const qint64 head = qint64(keys_.size());
        if (pos < head)
            return true;
        if (complete_)
            return false;
        if (total_ < 0) {
            // Uncounted, only the head reads. Each read keeps values for 2048 positions, starting
            // four pages (256 rows) before pos, and the loop retests.
            const qint64 lo = std::max(head, pos - kPageRows * 4);
            readChunk(head_, lo, lo + kCacheWindow);
            continue;
        }
        const qint64 tailStart = total_ - qint64(tailKeys_.size());
        if (pos >= total_ || pos >= tailStart)
            return pos < total_;
        // The nearer end reads. With head 100 and tailStart 1000, pos 300 compares 200 against
        // 699, so the head reads; pos 900 compares 800 against 99, so the tail reads.
        if (pos - head <= tailStart - 1 - pos) {
            const qint64 lo = std::max(head, pos - kPageRows * 4);
            readChunk(head_, lo, lo + kCacheWindow);
        } else {
            const qint64 hi = std::min(tailStart, pos + kPageRows * 4 + 1);
            readChunk(tail_, hi - kCacheWindow, hi);
        }
        // The head may now reach into the tail's keys, so the ends are offered a join after every
        // read.
        tryJoin();
    }
    return false;
}

qint64 RowSet::complete() {
    while (!complete_) {
        // lo and hi both lie a chunk past the head, so from + limit <= lo holds in readChunk() and
        // only keys are read.
        const qint64 next = qint64(keys_.size()) + kChunk;
        readChunk(head_, next, next); // keys only
        tryJoin();
    }
    return known();
}

qint64 RowSet::cachedRows() const {
    qint64 n = 0;
    // Sums the slots of the cached pages; an unkeyed set reports its rows_ instead.
    for (const auto& [index, p] : pages_)
        n += qint64(p.rows.size());
    return keyed() ? n : qint64(rows_.size());
}

void RowSet::noteVisit(qint64 pos) {
    visited_ = std::max(visited_, pos + 1);
}

void RowSet::store(qint64 pos, sqlite3_stmt* stmt) {
    const qint64 index = pos / kPageRows;
    // Consecutive rows mostly fall on the page stored to last, kept in last_ to spare a lookup;
    // for example, pos 130 is slot 2 of page 2.
    if (index != lastPage_ || !last_) {
        last_ = &page(index);
        lastPage_ = index;
    }
    const size_t at = size_t(pos % kPageRows);
    if (last_->rows.size() <= at)
        last_->rows.resize(at + 1);
    readRowInto(stmt, last_->rows[at]);
}

// A page to fill: the one cached, or the least recently used one given over to it, its
// rows emptied but their storage kept for the new values.
RowSet::Page& RowSet::page(qint64 index) {
    auto it = pages_.find(index);
    if (it == pages_.end()) {
        // At 64 pages the least recently used one is reused: the extracted node keeps its Page and
        // row storage at the same address, under the new index.
        if (int(pages_.size()) >= kMaxPages) {
            auto oldest = std::min_element(pages_.begin(), pages_.end(), [](auto& a, auto& b) {
                return a.second.used < b.second.used;
            });
            auto node = pages_.extract(oldest);
            node.key() = index;
            for (Row& r : node.mapped().rows)
                r.clear();
            it = pages_.insert(std::move(node)).position;
            // last_ may point at the reused Page, which now holds another index with emptied rows,
            // so it is dropped.
            if (lastPage_ == index || last_ == &it->second)
                last_ = nullptr;
        } else {
            it = pages_.emplace(index, Page{}).first;
        }
        it->second.stamp = c_->stamp();
    }
    it->second.used = ++useClock_;
    return it->second;
}

const Row& RowSet::row(qint64 pos) {
    if (!keyed())
        return rows_[size_t(pos)];
    if (!keyKnown(pos))
        has(pos); // between the two ends of a counted list: read from the nearer one
    const qint64 index = pos / kPageRows;
    const size_t slot = size_t(pos % kPageRows);
    // The fast path needs the page's stamp to be current and its slot present and filled.
    if (index == lastPage_ && last_ && last_->stamp == c_->stamp() && slot < last_->rows.size() &&
        !last_->rows[slot].empty())
        return last_->rows[slot]; // the fields of one row are read one after another
    Page& p = page(index);
    lastPage_ = index;
    last_ = &p;
    const size_t at = size_t(pos % kPageRows);
    if (p.stamp != c_->stamp() || p.rows.size() <= at || p.rows[at].empty())
        fetchPage(index, p);
    return p.rows[at];
}

// Values of a page's rows by their keys; a key no longer found is a deleted row.
void RowSet::fetchPage(qint64 index, Page& p) {
    if (!fetch_.isValid()) {
        QStringList marks;
        // One statement with 64 placeholders, one per slot, serves every page; it is prepared on
        // first use and kept.
        for (int i = 1; i <= kPageRows; ++i)
            marks << QStringLiteral("?%1").arg(i);
        fetch_ = c_->prepare(QStringLiteral("SELECT * FROM (%1) WHERE %2 IN (%3)")
                                 .arg(shape_.body, keyRef(), marks.join(',')));
    }
    const qint64 first = index * kPageRows;
    // The last page may be short: with 150 rows, page 2 covers positions 128 to 149.
    const qint64 last = std::min(first + kPageRows, known());
    fetch_.reset();
    // A position whose key is not read yet binds Null, which matches no key in IN.
    for (qint64 pos = first; pos < last; ++pos)
        if (keyKnown(pos))
            fetch_.bindInt64(int(pos - first) + 1, keyAt(pos));
        else
            fetch_.bindNull(int(pos - first) + 1);
    std::unordered_map<qint64, Row> byKey;
    while (fetch_.step())
        byKey.emplace(fetch_.int64(key_), readRow(fetch_.get()));
    fetch_.reset();
    // Keys the statement no longer returns are looked up in the base table; any still unfound keep
    // an all-Null row.
    std::vector<qint64> missing;
    for (qint64 pos = first; pos < last; ++pos)
        if (keyKnown(pos) && !byKey.count(keyAt(pos)))
            missing.push_back(keyAt(pos));
    if (!missing.empty())
        fetchFromBase(missing, byKey);
    p.rows.assign(size_t(last - first), Row(columns_.size(), kv::Value::null()));
    for (qint64 pos = first; pos < last; ++pos) {
        if (!keyKnown(pos)) {
            p.rows[size_t(pos - first)].clear(); // between the two ends: read when reached
            continue;
        }
        auto it = byKey.find(keyAt(pos));
        if (it != byKey.end())
            p.rows[size_t(pos - first)] = it->second;
    }
    p.stamp = c_->stamp();
}

// A row added or changed through the set may no longer meet its statement's condition; as
// long as its base row exists it stays in the set with the base table's values (the
// columns from elsewhere read Null). Rows whose base row is gone read Null throughout.
void RowSet::fetchFromBase(const std::vector<qint64>& keys,
                           std::unordered_map<qint64, Row>& byKey) {
    const Column& keyCol = columns_[size_t(key_)];
    if (keyCol.table.isEmpty())
        return;
    // The added row id is read back as rowid, a real key by its column in the base table.
    const QString keyName = keyCol.hidden ? QStringLiteral("rowid") : sqlName(keyCol.origin);
    QStringList cols{keyName};
    std::vector<int> from;
    for (size_t i = 0; i < columns_.size(); ++i) {
        // Only columns taken straight from the key's table are read; from maps each one, after the
        // key at index 0, to its place in the row.
        if (columns_[i].table == keyCol.table && !columns_[i].origin.isEmpty()) {
            cols << sqlName(columns_[i].origin);
            from.push_back(int(i));
        }
    }
    QStringList marks;
    for (size_t i = 0; i < keys.size(); ++i)
        marks << QStringLiteral("?%1").arg(i + 1);
    Statement s(c_->handle(), QStringLiteral("SELECT %1 FROM %2 WHERE %3 IN (%4)")
                                  .arg(cols.join(QStringLiteral(", ")), sqlName(keyCol.table),
                                       keyName, marks.join(',')));
    for (size_t i = 0; i < keys.size(); ++i)
        s.bindInt64(int(i) + 1, keys[i]);
    while (s.step()) {
        Row row(columns_.size(), kv::Value::null());
        for (size_t j = 0; j < from.size(); ++j)
            row[size_t(from[j])] = readStored(s.get(), int(j) + 1, columns_[size_t(from[j])].kind);
        if (keyCol.hidden)
            row[size_t(key_)] = kv::Value(s.int64(0));
        byKey.emplace(s.int64(0), std::move(row));
    }
}

qint64 RowSet::positionOf(qint64 key, qint64 hint) {
    // A hint that still holds the key spares reading every key. Otherwise the whole keyset is read
    // and searched, giving -1 when the key is absent.
    if (keyKnown(hint) && keyAt(hint) == key)
        return hint;
    complete();
    const auto it = std::find(keys_.begin(), keys_.end(), key);
    return it == keys_.end() ? -1 : qint64(it - keys_.begin());
}

qint64 RowSet::appendKey(qint64 key) {
    // The keyset is read to its end first, so the new key lands after every existing row; it also
    // counts as visited.
    complete();
    keys_.push_back(key);
    ++visited_;
    return qint64(keys_.size()) - 1;
}

} // namespace dao::detail

#pragma once
// The rows of a recordset and of its clones: the columns with where each comes from, the
// keyset (the key of every row reached, in order) and a bounded cache of row values.
//
// Rows are read lazily. When the order is served by an index, rows are read in chunks,
// each chunk a fresh statement that starts after the last row read (keyset paging on the
// ORDER BY columns plus the key as tie-breaker): no statement stays open between calls
// (so no read lock is held while a list is on screen) and no row is read twice. When the
// database has to sort the whole result anyway, or the rows have no key, the keys (or, for
// rows without key, the values) are taken in one pass. Values of rows reached earlier
// are fetched again by key, a page at a time, when they are no longer cached.

#include "Connection.h"
#include "JetTranslator.h"
#include "RowSource.h"
#include "StoredForm.h"
#include "ValueCache.h"

#include <memory>
#include <unordered_map>
#include <vector>

typedef struct Mem sqlite3_value; // as the database's header declares it

namespace dao::detail {

struct QueryShape {
    QString body;           // a SELECT of the database's dialect without ORDER BY
    QList<OrderTerm> order; // its order
    QString head, tail;     // body split before its FROM, when a row id may be added there
};

class RowSet : public RowSource {
public:
    RowSet(std::shared_ptr<Connection> c, QueryShape shape, bool appendOnly);
    ~RowSet() override;
    RowSet(const RowSet&) = delete;
    RowSet& operator=(const RowSet&) = delete;

    Connection& connection() const { return *c_; }
    const QueryShape& shape() const { return shape_; }
    const std::vector<Column>& columns() const override { return columns_; }
    int keyColumn() const override { return key_; }
    bool writable() const override;
    bool isOpen() const override { return c_->isOpen(); }
    bool readOnly() const override { return c_->readOnly(); }

    bool has(qint64 pos) override;
    qint64 complete() override;
    qint64 known() const override;
    const Row& row(qint64 pos) override;
    qint64 keyAt(qint64 pos) const override { return keys_[size_t(pos)]; }
    qint64 positionOf(qint64 key, qint64 hint) override;
    qint64 appendKey(qint64 key) override;
    qint64 findJet(const QString& jetCondition, qint64 from, bool forward) override;
    std::shared_ptr<RowSource> refine(const QString& jetFilter, const QString& jetSort,
                                      bool appendOnly) override;

    qint64 reserveKey() override;
    void insertRow(qint64 key, const std::vector<int>& columns, const Row& values) override;
    bool updateRow(qint64 key, const std::vector<int>& columns, const Row& values) override;

    // Positions, in the direction asked, of the first row from `from` on that meets the
    // condition (translated), or -1.
    qint64 find(const QString& condition, qint64 from, bool forward);

    // Rows whose values are cached now.
    qint64 cachedRows() const;

    qint64 visited() const override { return visited_; }
    void noteVisit(qint64 pos) override;

private:
    struct Page {
        std::vector<Row> rows;
        quint64 stamp = 0;
        quint64 used = 0;
    };
    static constexpr qint64 kPageRows = 64;
    static constexpr int kMaxPages = 64;

    void describe();
    void chooseReading();
    void readAll(const QString& sql);
    void readChunk(qint64 wantFrom);
    void readRest(qint64 wantFrom);
    QString chunkSql(int mask, qint64 limit, bool keysOnly) const;
    int nextMask();
    qint64 stepChunk(Statement& s, int mask, qint64 limit, qint64 wantFrom, bool keysOnly);
    int segmentAfter(int mask) const;
    Row readRow(sqlite3_stmt* stmt);
    void readRowInto(sqlite3_stmt* stmt, Row& row);
    void store(qint64 pos, sqlite3_stmt* stmt); // the statement's row is row pos
    Page& page(qint64 index);
    void fetchPage(qint64 index, Page& p);
    void fetchFromBase(const std::vector<qint64>& keys, std::unordered_map<qint64, Row>& byKey);
    QString keyRef() const;
    QString orderedSql() const;

    std::shared_ptr<Connection> c_;
    QueryShape shape_;
    std::vector<Column> columns_;
    std::vector<ValueCache> valueCaches_; // one per column
    int key_ = -1;

    std::vector<qint64> keys_;
    std::vector<Row> rows_; // rows without a key, all of them
    bool complete_ = false;
    qint64 visited_ = 0;

    // Chunked reading: the order's output columns and the last row's values for them.
    std::vector<int> orderColumns_;
    std::vector<sqlite3_value*> anchor_;
    static constexpr qint64 kFirstRows = 64; // rows the first chunk reads
    static constexpr qint64 kChunk = 2048;   // rows every further chunk reads (one cache window)
    static constexpr int kFirstChunk = -1;
    static constexpr int kNullsStart = -2;
    static constexpr int kValuesStart = -3;
    static constexpr int kNoSegment = -4;
    static constexpr int kKeysOnlyStatement = 1 << 20; // added to a mask: its keys-only form
    int segmentStart_ = kNoSegment; // the next chunk starts a segment: kNullsStart/kValuesStart
    std::unordered_map<int, Statement> chunkStatements_;

    std::unordered_map<qint64, Page> pages_;
    qint64 lastPage_ = -1; // the page the last row() came from
    Page* last_ = nullptr;
    quint64 useClock_ = 0;
    Statement fetch_;
};

} // namespace dao::detail

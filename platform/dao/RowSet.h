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
#include "ReadAhead.h"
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
    // ahead: the first rows of a chunked list are read by the file's reader; the set is not
    // read from until settle().
    RowSet(std::shared_ptr<Connection> c, QueryShape shape, bool appendOnly, bool ahead = false);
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
    qint64 count() override;
    qint64 countAhead() override;
    const Row& row(qint64 pos) override;
    qint64 keyAt(qint64 pos) const override;
    bool keyKnown(qint64 pos) const;
    qint64 positionOf(qint64 key, qint64 hint) override;
    qint64 appendKey(qint64 key) override;
    qint64 findJet(const QString& jetCondition, qint64 from, bool forward) override;
    std::shared_ptr<RowSource> refine(const QString& jetFilter, const QString& jetSort,
                                      bool appendOnly) override;
    std::shared_ptr<RowSource> refineAhead(const QString& jetFilter,
                                           const QString& jetSort) override;
    bool firstRowsIn() const override;
    void settle() override;

    qint64 reserveKey() override;
    void insertRow(qint64 key, const std::vector<int>& cols, const Row& values) override;
    bool updateRow(qint64 key, const std::vector<int>& cols, const Row& values) override;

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

    // Chunked reading in one direction: from the first row on (the head), or from the last
    // row back (the tail: the statement with its order reversed).
    struct Reader {
        explicit Reader(bool reversedOrder) : reversed(reversedOrder) {}
        bool reversed;
        std::vector<sqlite3_value*> anchor; // the last row read: order values and key
        int segmentStart = kNoSegment;
        bool done = false;
        bool sorts = false; // the database sorts the whole statement for every chunk
        std::unordered_map<int, Statement> statements;
    };

    void describe();
    void chooseReading(bool ahead);
    QueryShape refined(const QString& jetFilter, const QString& jetSort) const;
    void readAll(const QString& sql);
    // Reads the next chunk of a reader, keeping the values of the rows in [lo, hi).
    void readChunk(Reader& r, qint64 lo, qint64 hi);
    void readRest(qint64 wantFrom);
    QString chunkSql(int mask, qint64 limit, bool keysOnly, bool reversed) const;
    bool descAt(int term, const Reader& r) const;
    int nextMask(Reader& r);
    qint64 stepChunk(Reader& r, Statement& s, int mask, qint64 limit, qint64 lo, qint64 hi,
                     bool keysOnly);
    int segmentAfter(const Reader& r, int mask) const;
    qint64 nextPos(const Reader& r) const;
    void headComplete();
    bool startCount();
    void startRest();
    bool takeRest();
    void takeCount(qint64 n);
    void tryJoin();
    void dropTail(bool positionsMoved);
    void release(Reader& r);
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

    std::vector<qint64> keys_; // from the first row on
    std::vector<Row> rows_;    // rows without a key, all of them
    bool complete_ = false;
    qint64 visited_ = 0;

    // Chunked reading: the order's output columns.
    std::vector<int> orderColumns_;
    static constexpr qint64 kFirstRows = 64; // rows the first chunk reads
    static constexpr qint64 kChunk = 2048;   // rows every further chunk reads (one cache window)
    static constexpr int kFirstChunk = -1;
    static constexpr int kNullsStart = -2;
    static constexpr int kValuesStart = -3;
    static constexpr int kNoSegment = -4;
    static constexpr int kKeysOnlyStatement = 1 << 20; // added to a mask: its keys-only form
    Reader head_{false};
    Reader tail_{true};

    // Once the rows are counted (total_ >= 0) the last ones are read by the reversed order:
    // tailKeys_ holds their keys, the last row first. The two ends join when the head has
    // read into the tail.
    qint64 total_ = -1;
    std::vector<qint64> tailKeys_;
    std::shared_ptr<ReadAhead::Job> counting_;
    std::shared_ptr<ReadAhead::Job> opening_; // the first chunk, read by the reader
    std::shared_ptr<ReadAhead::Job> rest_;    // every key, read by the reader
    bool readApart_ = false;                  // opened ahead: the rest is read apart too
    bool countFailed_ = false;

    std::unordered_map<qint64, Page> pages_;
    qint64 lastPage_ = -1; // the page the last row() came from
    Page* last_ = nullptr;
    quint64 useClock_ = 0;
    Statement fetch_;
};

} // namespace dao::detail

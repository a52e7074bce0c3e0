#pragma once
// The rows of a recordset on the server and of its clones: the columns, the keyset (the
// key of every row reached, in order) and a bounded cache of row values.
//
// When the rows have a key and the order is on output columns, they are read in chunks,
// each a fresh statement that starts after the last row read (keyset paging on the order
// columns plus the key), so that opening a long list reads its first rows only and no
// statement or server cursor stays open between calls. Otherwise the rows are read in one
// pass. Values of rows reached earlier are fetched again by key, a page at a time.

#include "OdbcSession.h"
#include "RowSource.h"

#include <unordered_map>
#include <unordered_set>

namespace dao::detail {

class OdbcRowSet : public RowSource {
public:
    // body: a SELECT of the server's dialect without ORDER BY; order: its order.
    OdbcRowSet(std::shared_ptr<OdbcSession> session, QString body, QList<OrderTerm> order,
               bool appendOnly);

    OdbcSession& session() const { return *s_; }
    const QString& body() const { return body_; }
    const QList<OrderTerm>& order() const { return order_; }
    const std::vector<Column>& columns() const override { return columns_; }
    int keyColumn() const override { return key_; }
    // Edits go to the table or auto-updatable view the key is read from.
    bool writable() const override { return !target_.isEmpty(); }
    bool isOpen() const override { return s_->link().isOpen(); }
    bool readOnly() const override { return s_->readOnly(); }

    bool has(qint64 pos) override;
    qint64 complete() override;
    qint64 known() const override { return qint64(keyed() ? keys_.size() : rows_.size()); }
    const Row& row(qint64 pos) override;
    qint64 keyAt(qint64 pos) const override { return keys_[size_t(pos)]; }
    qint64 positionOf(qint64 key, qint64 hint) override;
    qint64 appendKey(qint64 key) override;
    qint64 findJet(const QString& jetCondition, qint64 from, bool forward) override;
    std::shared_ptr<RowSource> refine(const QString& jetFilter, const QString& jetSort,
                                      bool appendOnly) override;

    qint64 visited() const override { return visited_; }
    void noteVisit(qint64 pos) override { visited_ = qMax(visited_, pos + 1); }

    qint64 reserveKey() override;
    void insertRow(qint64 key, const std::vector<int>& cols, const Row& values) override;
    bool updateRow(qint64 key, const std::vector<int>& cols, const Row& values) override;

private:
    struct Page {
        std::vector<Row> rows;
        quint64 stamp = 0;
        quint64 used = 0;
    };
    static constexpr qint64 kPageRows = 64;
    static constexpr size_t kMaxPages = 64;
    static constexpr qint64 kFirstRows = 64;
    static constexpr qint64 kChunk = 2048;

    void describe();
    Row toRow(const Cells& cells) const;
    void readAll();
    void readChunk(bool keysOnly = false);
    std::vector<Row> chunkRows(qint64 limit);
    // With params, the anchor's values are parameters of a prepared statement, given
    // their columns' types; without, literals.
    QString chunkCondition(std::vector<QString>* params = nullptr) const;
    void cache(qint64 pos, Row row);
    Page& page(qint64 index);
    QString keyName() const;
    QString orderText() const;

    std::shared_ptr<OdbcSession> s_;
    QString body_;
    QList<OrderTerm> order_;
    std::vector<Column> columns_;
    int key_ = -1;
    QString target_, sequence_;
    std::vector<int> orderColumns_; // output columns of the order; empty: read in one pass
    bool chunked_ = false;
    std::vector<QString> serverTypes_; // type name of each column on the server, if known
    // The chunks' statement, prepared once; off when its columns' types are not known, or
    // a value was longer than its buffers hold.
    std::shared_ptr<OdbcPrepared> chunkStatement_;
    bool preparedChunks_ = false;

    std::vector<qint64> keys_;
    std::vector<Row> rows_; // every row, when read in one pass
    bool complete_ = false;
    Row anchor_;                // the last row read, for the next chunk
    bool anchored_ = false;     // anchor_ is a row of the current segment
    bool nullSegment_ = false;  // reading the rows whose first order value is Null
    bool segmentsDone_ = false; // the first of the two segments is behind
    qint64 visited_ = 0;

    std::unordered_map<qint64, Page> pages_;
    quint64 useClock_ = 0;
};

} // namespace dao::detail

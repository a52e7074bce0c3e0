#pragma once
// One lazy table model over the recordset of a data control. Rows become known in
// batches as a view scrolls (canFetchMore/fetchMore); values are read through a clone of
// the recordset, a block of rows at a time, and only a bounded number of blocks is kept,
// so a list of a million rows opens as fast as one of forty and walks in bounded memory.

#include "Column.h"
#include "Value.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QTimer>
#include <memory>
#include <vector>

namespace dao {
class Recordset;
}

namespace forms {

class DataControl;

class RecordsetModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit RecordsetModel(QObject* parent = nullptr);
    ~RecordsetModel() override;

    // Follows the data control's recordset; nullptr shows nothing.
    void setDataControl(DataControl* dc);
    DataControl* dataControl() const { return dc_; }

    ColumnSet& columns() { return columns_; }
    const ColumnSet& columns() const { return columns_; }
    int fieldIndex(const QString& field) const; // -1 when unknown (case-insensitive)

    // The raw value of a known row; Null when the row or column does not exist.
    kv::Value value(int row, int column) const;
    kv::Value value(int row, const QString& field) const;
    // Bookmark of a known row, good for the data control's recordset and its clones;
    // empty when the row is not known.
    QByteArray bookmark(int row) const;

    // Rows known so far, and whether the end of the recordset was reached.
    int fetchedRows() const { return fetched_; }
    bool allFetched() const { return atEnd_; }
    // Makes rows known up to and including row (if the recordset has that many).
    void fetchTo(int row);
    // Makes every row known (the recordset moves to its last row once).
    void fetchAll();
    // Makes every row known without holding up the window: with background fetching on,
    // the rest is counted in short slices and allRowsKnown() follows; otherwise as
    // fetchAll().
    void fetchAllSoon();
    // When on, the rest of the rows are counted in short slices while the event loop is
    // idle, so a long list soon scrolls to its end without the window ever waiting. Off
    // by default; grids turn it on.
    bool fetchInBackground() const { return background_; }
    void setFetchInBackground(bool on);
    // Rows made known by one fetchMore.
    int batchSize() const { return batch_; }
    void setBatchSize(int rows);

    // Reads the rows again from the recordset.
    void reload();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // Whether cells may be edited at all (a grid's AllowUpdate); locked columns and
    // fields the recordset cannot update stay read-only regardless.
    bool editable() const { return editable_; }
    void setEditable(bool on);

signals:
    // Every row became known through background slices.
    void allRowsKnown();

private:
    using Row = std::vector<kv::Value>;
    struct Block {
        std::vector<Row> rows;
        quint64 used = 0;
    };

    bool isCell(const QModelIndex& index) const;
    void rebind();
    Row readCurrent() const;
    const Row* row(int r) const;
    void storeRow(int r, Row values) const;
    void evict(int keep) const;
    // Makes up to count more rows known, keeping the values of rows from keepFrom on;
    // announce tells attached views (false inside a reset). Returns the rows added.
    // A non-negative budget stops it after about that many milliseconds.
    int grow(int count, int keepFrom, bool announce, qint64 budgetMs = -1);
    void fetchSlice();
    void scheduleSlice(int ms = 0);
    // Every row is known: the recordset counted total rows.
    void knowAll(int total);
    // Moves the reading cursor to a row; false (cursor unmoved) when there is none.
    bool jumpTo(int row);

    DataControl* dc_ = nullptr;
    std::unique_ptr<dao::Recordset> cursor_;
    QStringList fields_;
    std::vector<bool> updatable_;
    bool recordsetUpdatable_ = false;
    ColumnSet columns_;
    int fetched_ = 0;
    bool atEnd_ = true;
    int batch_ = 256;
    bool editable_ = false;
    bool background_ = false;
    QTimer backgroundTimer_;
    mutable QHash<int, Block> blocks_;
    mutable quint64 useClock_ = 0;
};

} // namespace forms

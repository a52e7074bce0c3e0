#pragma once
// The data source of a window: holds one recordset and its current row, and tells the
// grids and lists bound to it when either changes. Grids read rows through their own
// cursor (a clone), so only moves made here move the current row.

#include "Dao.h"

#include <QObject>
#include <QTimer>
#include <memory>

namespace forms {

class DataControl : public QObject {
    Q_OBJECT

public:
    explicit DataControl(QObject* parent = nullptr);
    ~DataControl() override;

    // The recordset held, or nullptr.
    dao::Recordset* recordset() const { return recordset_.get(); }
    std::shared_ptr<dao::Recordset> sharedRecordset() const { return recordset_; }
    // Exists and is open.
    bool hasRecordset() const;
    // Holds a new recordset (nullptr: none) and positions on its first row. The previous
    // one is released, not closed: whoever else holds it still may use it. A recordset
    // still being opened is given up.
    void setRecordset(std::shared_ptr<dao::Recordset> rs);
    // Holds the recordset of an open whose first rows are read apart, once they are in.
    // A short read is waited for here (the window could not show the difference); a long
    // one goes on while the window does, under a busy pointer, and the recordset held
    // until then stays. What the open raises is raised here when it is taken at once;
    // raised later, it leaves the recordset held as it is.
    void setRecordsetWhenReady(std::unique_ptr<dao::PendingRecordset> pending);
    // A recordset is being opened.
    bool isPending() const { return pending_ != nullptr; }
    // Waits for the recordset being opened and holds it, for a caller that must read the
    // new rows now (a report, a filter on top of the filter).
    void settle();

    // 0-based current row, -1 when there is none.
    int currentRow() const;
    // Moves the current row; false when the row does not exist.
    bool moveToRow(int row);
    // Moves to the row of a bookmark (of this recordset or a clone of it).
    bool setBookmark(const QByteArray& bookmark);
    // Bookmark of the current row; empty when there is none.
    QByteArray bookmark() const;
    // Value of a field in the current row; Null when there is no current row.
    kv::Value value(const QString& field) const;

    // Tells bound controls to read the rows again (after the rows changed underneath).
    void refresh();

signals:
    void recordsetChanged();
    void currentRowChanged(int row);

private:
    void hold(std::shared_ptr<dao::Recordset> rs);
    void takePending();
    void dropPending();

    std::shared_ptr<dao::Recordset> recordset_;
    std::unique_ptr<dao::PendingRecordset> pending_;
    QTimer pendingPoll_;
};

} // namespace forms

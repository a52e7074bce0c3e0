#pragma once
// A grid bound to a data control: an optional caption line above a table whose columns
// are the recordset's fields (see Column for captions, widths in mm, formats, hidden,
// locked and background colour). The row header on the left is the record selector: a
// right-click tells it apart from a data cell. The grid's current row follows the data
// control and moves it when the user picks a row.

#include "Column.h"
#include "Value.h"

#include <QList>
#include <QPoint>
#include <QWidget>

class QLabel;
class QTableView;

namespace forms {

class DataControl;
class RecordsetModel;
class GridView;

class DataGrid : public QWidget {
    Q_OBJECT

public:
    enum class HitArea { None, Caption, ColumnHeader, RecordSelector, DataCell };
    struct Hit {
        HitArea area = HitArea::None;
        int row = -1;    // RecordSelector, DataCell
        int column = -1; // ColumnHeader, DataCell (model column = field index)
    };

    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    void setDataControl(DataControl* dc);
    DataControl* dataControl() const;
    RecordsetModel* model() const { return model_; }
    QTableView* view() const;

    ColumnSet& columns();
    // By field name (without regard to case) or position; nullptr when none.
    Column* column(const QString& field);
    Column* column(int index);

    // The caption line above the columns; hidden while the caption is "".
    QString caption() const;
    void setCaption(const QString& caption);

    // Whether the user may add, change or delete rows. Cells are edited in place when
    // changes are allowed (new grids allow them; KvGridSetupList turns all three off);
    // this grid offers no row adding or deleting of its own, so those two are only kept
    // for the windows that read them.
    bool allowAddNew() const { return allowAddNew_; }
    void setAllowAddNew(bool on) { allowAddNew_ = on; }
    bool allowUpdate() const;
    void setAllowUpdate(bool on);
    bool allowDelete() const { return allowDelete_; }
    void setAllowDelete(bool on) { allowDelete_ = on; }

    bool recordSelectors() const;
    void setRecordSelectors(bool on);

    // Simple multiple selection: a click adds a row to the selection or takes it out.
    // Off, the selection is the current row.
    bool multiSelect() const;
    void setMultiSelect(bool on);
    // Bookmarks of the selected rows in row order, good for clones of the data control's
    // recordset (the grid's own list of selected bookmarks).
    QList<QByteArray> selectedBookmarks() const;
    void clearSelection();

    // Current row of the bound data control (-1 when none).
    int currentRow() const;
    void setCurrentRow(int row);
    // Value and shown text of a cell; Null / "" outside the known rows.
    kv::Value value(int row, const QString& field) const;
    QString cellText(int row, int column) const;

    // What lies under a point given in the grid's own coordinates.
    Hit hitTest(const QPoint& pos) const;

signals:
    // Mouse button 2 pressed over a row: on its record selector (column -1) or on a
    // data cell.
    void rightClicked(int row, int column, bool onRecordSelector, const QPoint& globalPos);
    // Mouse button 2 pressed anywhere else: the caption, the column headers, the space
    // below the last row. A list that shows no rows is reachable only there.
    void rightClickedOutsideRows(const QPoint& globalPos);
    // The Menu key or Shift+F10: the current cell (row and column -1 when there is none)
    // and a point on it where a menu can open.
    void menuKeyPressed(int row, int column, const QPoint& globalPos);
    // A double-click on a row, or Enter on the current row.
    void rowDoubleClicked(int row);
    void currentRowChanged(int row);
    // A left click on a column's header (model column = field index).
    void headClicked(int column);

private:
    friend class GridView;
    void applyColumn(int index);
    void applyAllColumns();
    int formattedWidth(const Column& column) const;
    void followDataControl(int row);
    void viewRowChanged(int row);
    bool handleRightPress(const QPoint& posInGrid, const QPoint& globalPos);

    QLabel* caption_;
    GridView* view_;
    RecordsetModel* model_;
    bool allowAddNew_ = false;
    bool allowDelete_ = false;
    bool syncing_ = false;
};

} // namespace forms

#pragma once
// A drop-down list filled from a data control. The edit part shows the list field of the
// chosen row; the drop-down shows every visible column with optional headers. The bound
// value is the bound column's value in the chosen row, or "" when nothing is chosen.

#include "Column.h"
#include "Value.h"

#include <QComboBox>
#include <QElapsedTimer>

class QTableView;

namespace forms {

class DataControl;
class RecordsetModel;

class DataCombo : public QComboBox {
    Q_OBJECT

public:
    explicit DataCombo(QWidget* parent = nullptr);
    ~DataCombo() override;

    void setDataControl(DataControl* dc);
    DataControl* dataControl() const;
    RecordsetModel* listModel() const { return model_; }
    QTableView* listView() const { return view_; }

    ColumnSet& columns();
    Column* column(const QString& field);

    // The field shown in the edit part, and the field whose value is the bound value.
    QString listField() const { return listField_; }
    void setListField(const QString& field);
    QString boundColumn() const { return boundColumn_; }
    void setBoundColumn(const QString& field);

    // The bound column's value in the chosen row; "" (text) when nothing is chosen.
    kv::Value boundValue() const;
    // Chooses the first row whose bound column equals the value (compared as text, so a
    // key given as a number or as its digits chooses the same row); "", Null, or a value
    // that no row holds leaves the list without a choice.
    void setBoundValue(const kv::Value& value);
    // Text of the list field in the chosen row, "" when none.
    QString listText() const;

    // Rows the list holds (reads the whole recordset; lists are short).
    int listRowCount();

    // Drop-down layout used by KvListSizeDropDown.
    bool columnHeaders() const { return headers_; }
    void setColumnHeaders(bool on);
    bool columnFooters() const { return footers_; }
    void setColumnFooters(bool on) { footers_ = on; }
    int headerLines() const { return headerLines_; }
    void setHeaderLines(int n) { headerLines_ = n; }
    int footerLines() const { return footerLines_; }
    void setFooterLines(int n) { footerLines_ = n; }
    // The last column reaches the drop-down's right edge.
    bool extendRightColumn() const;
    void setExtendRightColumn(bool on);
    // Rows shaded alternately in the drop-down.
    bool alternatingRows() const;
    void setAlternatingRows(bool on);
    // Height of one row of the drop-down in pixels, as the list chooses it from its font.
    int rowHeight() const;
    // Total width in pixels of the visible columns.
    int visibleColumnsWidth() const;
    // Size of the drop-down part in pixels; 0 lets the list choose.
    int dropDownWidth() const { return dropWidth_; }
    void setDropDownWidth(int px) { dropWidth_ = px; }
    int dropDownHeight() const { return dropHeight_; }
    void setDropDownHeight(int px) { dropHeight_ = px; }

    // Field this list edits on a form (used by KvListLockByField); "" when unbound.
    QString dataField() const { return dataField_; }
    void setDataField(const QString& field) { dataField_ = field; }
    // A locked list shows its choice but cannot be changed by the user.
    bool isLocked() const { return locked_; }
    void setLocked(bool on);
    QColor backColour() const;
    void setBackColour(const QColor& colour);

    void showPopup() override;

signals:
    // The choice changed, by the user or by setBoundValue.
    void boundValueChanged();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    void applyColumns();
    void chooseByTyping(const QString& text);
    int pixelsFromMM(double mm) const;

    RecordsetModel* model_;
    QTableView* view_;
    QString listField_;
    QString boundColumn_;
    QString dataField_;
    bool headers_ = true;
    bool footers_ = false;
    int headerLines_ = 1;
    int footerLines_ = 1;
    int dropWidth_ = 0;
    int dropHeight_ = 0;
    bool locked_ = false;
    QString typed_;
    QElapsedTimer typedAt_;
};

} // namespace forms

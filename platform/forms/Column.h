#pragma once
// Columns of a grid or drop-down list, bound to fields by name. A column keeps its
// settings when the list is bound to a new recordset that has the same field, so a list
// re-bound after a filter keeps its look until its window sets it up again.

#include "Value.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace forms {

class ColumnSet;

class Column {
public:
    // Field the column shows (as the recordset names it) and its position among fields.
    QString dataField() const { return field_; }
    int index() const { return index_; }

    // Header text; a new column's caption is its field name.
    QString caption() const { return caption_; }
    void setCaption(const QString& caption);
    // Pattern for the shown text (kv::Format, e.g. "dd/mm/yy", "hh:nn"); "" shows the
    // value's own text.
    QString numberFormat() const { return format_; }
    void setNumberFormat(const QString& pattern);
    // Width in millimetres; negative means the view's default width.
    double widthMM() const { return widthMM_; }
    void setWidthMM(double mm);
    bool isVisible() const { return visible_; }
    void setVisible(bool visible);
    // A locked column cannot be edited, whatever the grid allows.
    bool isLocked() const { return locked_; }
    void setLocked(bool locked);
    // Background of the column's cells; an invalid colour leaves the view's own.
    QColor backColour() const { return back_; }
    void setBackColour(const QColor& colour);
    // Tip shown when hovering over the column's header.
    QString headerToolTip() const { return tip_; }
    void setHeaderToolTip(const QString& tip);
    // A check-box column shows a tick for a true value (any non-zero number) instead of
    // text; its cells are never edited as text.
    bool isCheckBox() const { return checkBox_; }
    void setCheckBox(bool on);
    // Whether a check box shows ticked for a value.
    static bool ticked(const kv::Value& value);

    // The text the column shows for a value: formatted when it has a pattern; Null and
    // Empty show as "", and so does every value of a check-box column.
    QString text(const kv::Value& value) const;

private:
    friend class ColumnSet;
    Column(ColumnSet* owner, int index, const QString& field);
    void changed();

    ColumnSet* owner_;
    int index_;
    QString field_;
    QString caption_;
    QString format_;
    double widthMM_ = -1;
    bool visible_ = true;
    bool locked_ = false;
    QColor back_;
    QString tip_;
    bool checkBox_ = false;
};

class ColumnSet : public QObject {
    Q_OBJECT

public:
    explicit ColumnSet(QObject* parent = nullptr);
    ~ColumnSet() override;

    int count() const { return static_cast<int>(columns_.size()); }
    // nullptr when out of range.
    Column* at(int index) const;
    // By field name, without regard to case; nullptr when no column shows that field.
    Column* find(const QString& field) const;

    // One column per field, in field order. Columns of fields seen before keep their
    // settings (and their address); the others are dropped.
    void bindFields(const QStringList& fields);

signals:
    void columnChanged(int index);
    void columnsRebound();

private:
    friend class Column;
    std::vector<std::unique_ptr<Column>> columns_;
};

} // namespace forms

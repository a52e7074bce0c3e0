/*
 * Each Column setter stores its setting and then tells the owning ColumnSet through columnChanged,
 * so views can apply the new look. The set finds columns by field name without regard to case.
 * When it is re-bound, it moves matching columns into the new field order and makes fresh ones for
 * new fields.
 */
#include "Column.h"

#include "Format.h"

namespace forms {

Column::Column(ColumnSet* owner, int index, const QString& field)
    : owner_(owner), index_(index), field_(field), caption_(field) {}

void Column::changed() {
    // index_ is rewritten by bindFields, so the signal carries the column's position from the
    // latest binding. Every setter signals, even when the value is unchanged.
    emit owner_->columnChanged(index_);
}

void Column::setCaption(const QString& caption) {
    caption_ = caption;
    changed();
}

void Column::setNumberFormat(const QString& pattern) {
    format_ = pattern;
    changed();
}

void Column::setWidthMM(double mm) {
    widthMM_ = mm;
    changed();
}

void Column::setVisible(bool visible) {
    visible_ = visible;
    changed();
}

void Column::setLocked(bool locked) {
    locked_ = locked;
    changed();
}

void Column::setBackColour(const QColor& colour) {
    back_ = colour;
    changed();
}

void Column::setHeaderToolTip(const QString& tip) {
    tip_ = tip;
    changed();
}

void Column::setCheckBox(bool on) {
    checkBox_ = on;
    changed();
}

bool Column::ticked(const kv::Value& value) {
    return value.toBool();
}

QString Column::text(const kv::Value& value) const {
    // Null and Empty are tested before formatting, so they never reach kv::Format.
    if (checkBox_ || value.isNull() || value.isEmpty())
        return {};
    if (format_.isEmpty())
        return value.toText();
    return kv::Format(value, format_);
}

ColumnSet::ColumnSet(QObject* parent) : QObject(parent) {}

ColumnSet::~ColumnSet() = default;

Column* ColumnSet::at(int index) const {
    if (index < 0 || index >= count())
        return nullptr;
    return columns_[static_cast<size_t>(index)].get();
}

Column* ColumnSet::find(const QString& field) const {
    for (const auto& c : columns_) {
        if (c->field_.compare(field, Qt::CaseInsensitive) == 0)
            return c.get();
    }
    return nullptr;
}

void ColumnSet::bindFields(const QStringList& fields) {
    std::vector<std::unique_ptr<Column>> next;
    next.reserve(static_cast<size_t>(fields.size()));
    for (int i = 0; i < fields.size(); ++i) {
        std::unique_ptr<Column> column;
        // A matched column is moved out and leaves a null pointer in columns_, hence the null
        // check. With a field named twice, the first entry takes the old column and the second
        // gets a fresh one.
        for (auto& old : columns_) {
            if (old && old->field_.compare(fields[i], Qt::CaseInsensitive) == 0) {
                column = std::move(old);
                break;
            }
        }
        if (!column)
            column.reset(new Column(this, i, fields[i]));
        column->index_ = i;
        // The name is taken in the new list's spelling, so a change of case such as 'Name' to
        // 'NAME' updates it.
        column->field_ = fields[i];
        next.push_back(std::move(column));
    }
    // Old columns that were not moved are destroyed here, together with their settings.
    columns_ = std::move(next);
    emit columnsRebound();
}

} // namespace forms

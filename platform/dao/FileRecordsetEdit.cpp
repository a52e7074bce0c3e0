// AddNew, Edit and Update: the edit buffer, handed to the row source to write.
#include "FileRecordset.h"
#include "JetErrors.h"

namespace dao::detail {

bool FileRecordset::columnUpdatable(int column) const {
    // An append-only recordset may set columns even when it is not otherwise updatable.
    if (!Updatable() && !(options_ & dbAppendOnly))
        return false;
    const int key = baseKeyColumn();
    // The key column is never settable: AddNew fills it from reserveKey, and Edit keeps it so the
    // row can still be found.
    if (key < 0 || column == key)
        return false;
    const Column& col = rows_->columns()[size_t(column)];
    // Only visible columns from the same table as the key column can be written. Columns that
    // another table supplies to the row stay read-only.
    return !col.hidden && col.table == rows_->columns()[size_t(key)].table;
}

void FileRecordset::setFieldValue(int column, const Value& v) {
    // Called only for its check, so a closed recordset fails before the edit mode is tested.
    rows();
    if (editMode_ == dbEditNone)
        raise(3020);
    if (!columnUpdatable(column))
        raise(3164);
    if (!valueFits(rows_->columns()[size_t(column)].kind, v))
        raise(3421);
    buffer_[size_t(column)] = v;
    dirty_[size_t(column)] = true;
}

void FileRecordset::AddNew() {
    RowSource& r = rows();
    // An append-only recordset can add rows only when it has a key column, because the reserved
    // key is stored there below.
    if (!Updatable() && !((options_ & dbAppendOnly) && baseKeyColumn() >= 0))
        raise(3027);
    const qint64 newKey = r.reserveKey();
    buffer_.assign(r.columns().size(), Value::null());
    dirty_.assign(r.columns().size(), false);
    // The key is placed directly and not marked dirty. writeAdded reads it back from this slot.
    buffer_[size_t(baseKeyColumn())] = newKey;
    editMode_ = dbEditAdd;
}

void FileRecordset::Edit() {
    needCurrent();
    if (!Updatable())
        raise(3027);
    // The buffer starts as a copy of the current row, so columns left unset keep their values in
    // the buffer.
    buffer_ = rows_->row(pos_);
    dirty_.assign(buffer_.size(), false);
    editMode_ = dbEditInProgress;
}

void FileRecordset::CancelUpdate() {
    rows();
    if (editMode_ == dbEditNone)
        raise(3020);
    editMode_ = dbEditNone;
    buffer_.clear();
    dirty_.clear();
}

void FileRecordset::Update() {
    rows();
    if (editMode_ == dbEditNone)
        raise(3020);
    if (editMode_ == dbEditAdd)
        writeAdded();
    else
        writeEdited();
    // Reached only when the write returns normally. If it raises, the edit mode and buffer stay,
    // so the caller can retry or call CancelUpdate.
    editMode_ = dbEditNone;
    buffer_.clear();
    dirty_.clear();
}

// Indices in ascending order of the columns set since AddNew or Edit.
std::vector<int> FileRecordset::dirtyColumns() const {
    std::vector<int> cols;
    for (size_t i = 0; i < dirty_.size(); ++i)
        if (dirty_[i])
            cols.push_back(int(i));
    return cols;
}

void FileRecordset::writeAdded() {
    RowSource& r = rows();
    const qint64 newKey = buffer_[size_t(baseKeyColumn())].toInt64();
    r.complete(); // the new row joins the set after every row it has
    r.insertRow(newKey, dirtyColumns(), buffer_);
    // appendKey returns the new row's position, and the bookmark is built from that position and
    // the key.
    const qint64 pos = r.appendKey(newKey);
    lastModified_ = bookmarkOf(pos, newKey);
    if (at_ != At::Row && r.known() == 1) // the first row of an empty set becomes current
        moveTo(pos);
}

void FileRecordset::writeEdited() {
    RowSource& r = rows();
    const std::vector<int> cols = dirtyColumns();
    const qint64 k = r.keyAt(pos_);
    // LastModified is set even when no column changed; in that case nothing is written.
    lastModified_ = bookmarkOf(pos_, k);
    if (cols.empty())
        return;
    // A false result from updateRow raises 3167, after lastModified_ has already been set.
    if (!r.updateRow(k, cols, buffer_))
        raise(3167);
}

QByteArray FileRecordset::LastModified() const {
    rows();
    if (lastModified_.isEmpty())
        raise(3021);
    return lastModified_;
}

} // namespace dao::detail

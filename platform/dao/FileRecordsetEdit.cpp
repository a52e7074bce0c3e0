// AddNew, Edit and Update: changes go to the base table that the recordset's key column
// comes from, whether the statement reads the table itself or a view over it.
#include "FileRecordset.h"
#include "JetErrors.h"
#include "JetLexer.h"

#include <sqlite3.h>

namespace dao::detail {

bool FileRecordset::columnUpdatable(int column) const {
    if (!Updatable() && !(options_ & dbAppendOnly))
        return false;
    const int key = baseKeyColumn();
    if (key < 0 || column == key)
        return false;
    const Column& col = rows_->columns()[size_t(column)];
    return !col.hidden && col.table == rows_->columns()[size_t(key)].table;
}

void FileRecordset::setFieldValue(int column, const Value& v) {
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
    RowSet& r = rows();
    if (!Updatable() && !((options_ & dbAppendOnly) && baseKeyColumn() >= 0))
        raise(3027);
    const int key = baseKeyColumn();
    const Column& keyCol = r.columns()[size_t(key)];
    const qint64 newKey = r.connection().reserveKey(
        keyCol.table, keyCol.hidden ? QStringLiteral("rowid") : keyCol.origin);
    buffer_.assign(r.columns().size(), Value::null());
    dirty_.assign(r.columns().size(), false);
    buffer_[size_t(key)] = newKey;
    editMode_ = dbEditAdd;
}

void FileRecordset::Edit() {
    needCurrent();
    if (!Updatable())
        raise(3027);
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
    editMode_ = dbEditNone;
    buffer_.clear();
    dirty_.clear();
}

void FileRecordset::writeAdded() {
    RowSet& r = rows();
    Connection& c = r.connection();
    const int key = baseKeyColumn();
    const Column& keyCol = r.columns()[size_t(key)];
    const qint64 newKey = buffer_[size_t(key)].toInt64();
    QStringList names{keyCol.hidden ? QStringLiteral("rowid") : sqlName(keyCol.origin)};
    QStringList marks{QStringLiteral("?1")};
    std::vector<int> bound;
    for (size_t i = 0; i < buffer_.size(); ++i) {
        if (!dirty_[i])
            continue;
        bound.push_back(int(i));
        names << sqlName(r.columns()[i].origin);
        marks << QStringLiteral("?%1").arg(bound.size() + 1);
    }
    r.complete(); // the new row joins the set after every row it has
    Statement s(c.handle(), QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(sqlName(keyCol.table), names.join(QStringLiteral(", ")),
                                     marks.join(QStringLiteral(", "))));
    s.bindInt64(1, newKey);
    for (size_t i = 0; i < bound.size(); ++i)
        bindStored(s.get(), int(i) + 2, buffer_[size_t(bound[i])],
                   r.columns()[size_t(bound[i])].kind);
    s.step();
    c.touch();
    const qint64 pos = r.appendKey(newKey);
    lastModified_ = bookmarkOf(pos, newKey);
    if (at_ != At::Row && r.known() == 1) // the first row of an empty set becomes current
        moveTo(pos);
}

void FileRecordset::writeEdited() {
    RowSet& r = rows();
    Connection& c = r.connection();
    const int key = baseKeyColumn();
    const Column& keyCol = r.columns()[size_t(key)];
    QStringList sets;
    std::vector<int> bound;
    for (size_t i = 0; i < buffer_.size(); ++i) {
        if (!dirty_[i])
            continue;
        bound.push_back(int(i));
        sets << QStringLiteral("%1 = ?%2").arg(sqlName(r.columns()[i].origin)).arg(bound.size());
    }
    const qint64 k = r.keyAt(pos_);
    lastModified_ = bookmarkOf(pos_, k);
    if (bound.empty())
        return;
    Statement s(c.handle(),
                QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?%4")
                    .arg(sqlName(keyCol.table), sets.join(QStringLiteral(", ")),
                         keyCol.hidden ? QStringLiteral("rowid") : sqlName(keyCol.origin))
                    .arg(bound.size() + 1));
    for (size_t i = 0; i < bound.size(); ++i)
        bindStored(s.get(), int(i) + 1, buffer_[size_t(bound[i])],
                   r.columns()[size_t(bound[i])].kind);
    s.bindInt64(int(bound.size()) + 1, k);
    s.step();
    c.touch();
    if (sqlite3_changes(c.handle()) == 0)
        raise(3167);
}

QByteArray FileRecordset::LastModified() const {
    rows();
    if (lastModified_.isEmpty())
        raise(3021);
    return lastModified_;
}

} // namespace dao::detail

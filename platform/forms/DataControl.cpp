#include "DataControl.h"

namespace forms {

DataControl::DataControl(QObject* parent) : QObject(parent) {}

DataControl::~DataControl() = default;

bool DataControl::hasRecordset() const {
    try {
        return recordset_ && recordset_->isOpen();
    } catch (const std::exception&) {
        return false;
    }
}

void DataControl::setRecordset(std::shared_ptr<dao::Recordset> rs) {
    recordset_ = std::move(rs);
    try {
        if (hasRecordset() && !(recordset_->BOF() && recordset_->EOF()))
            recordset_->MoveFirst();
    } catch (const std::exception&) {
        // An empty or broken recordset simply has no current row.
    }
    emit recordsetChanged();
    emit currentRowChanged(currentRow());
}

int DataControl::currentRow() const {
    if (!hasRecordset())
        return -1;
    try {
        if (recordset_->BOF() || recordset_->EOF())
            return -1;
        return recordset_->AbsolutePosition();
    } catch (const std::exception&) {
        return -1;
    }
}

bool DataControl::moveToRow(int row) {
    if (!hasRecordset() || row < 0)
        return false;
    if (row == currentRow())
        return true;
    try {
        recordset_->setAbsolutePosition(row);
    } catch (const std::exception&) {
        return false;
    }
    const int now = currentRow();
    emit currentRowChanged(now);
    return now == row;
}

bool DataControl::setBookmark(const QByteArray& bookmark) {
    if (!hasRecordset() || bookmark.isEmpty())
        return false;
    try {
        recordset_->setBookmark(bookmark);
    } catch (const std::exception&) {
        return false;
    }
    emit currentRowChanged(currentRow());
    return true;
}

QByteArray DataControl::bookmark() const {
    if (currentRow() < 0)
        return {};
    try {
        return recordset_->Bookmark();
    } catch (const std::exception&) {
        return {};
    }
}

kv::Value DataControl::value(const QString& field) const {
    if (currentRow() < 0)
        return kv::Value::null();
    try {
        return recordset_->value(field);
    } catch (const std::exception&) {
        return kv::Value::null();
    }
}

void DataControl::refresh() {
    emit recordsetChanged();
    emit currentRowChanged(currentRow());
}

} // namespace forms

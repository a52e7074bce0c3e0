#include "RecordsetModel.h"

#include "Dao.h"
#include "DataControl.h"

#include <QElapsedTimer>
#include <algorithm>
#include <limits>

namespace forms {

namespace {
// Rows are read and kept a block at a time; at most kMaxBlocks blocks stay in memory.
constexpr int kBlockRows = 128;
constexpr int kMaxBlocks = 64;
// Longest a background slice keeps the window thread.
constexpr qint64 kSliceMs = 20;
// How often a slice looks again for a count that the recordset makes apart.
constexpr int kCountPollMs = 5;
// Rows counted with one jump of the cursor: one chunk of the engine, so a slice checks its
// budget between statements of a few milliseconds each.
constexpr int kJumpRows = 2048;
} // namespace

RecordsetModel::RecordsetModel(QObject* parent) : QAbstractTableModel(parent) {
    backgroundTimer_.setSingleShot(true);
    backgroundTimer_.setInterval(0);
    connect(&backgroundTimer_, &QTimer::timeout, this, &RecordsetModel::fetchSlice);
    connect(&columns_, &ColumnSet::columnChanged, this, [this](int column) {
        emit headerDataChanged(Qt::Horizontal, column, column);
        if (fetched_ > 0)
            emit dataChanged(index(0, column), index(fetched_ - 1, column));
    });
}

RecordsetModel::~RecordsetModel() = default;

void RecordsetModel::setDataControl(DataControl* dc) {
    if (dc_ == dc)
        return;
    if (dc_)
        disconnect(dc_, nullptr, this, nullptr);
    dc_ = dc;
    if (dc_) {
        connect(dc_, &DataControl::recordsetChanged, this, &RecordsetModel::reload);
        connect(dc_, &QObject::destroyed, this, [this] {
            dc_ = nullptr;
            reload();
        });
    }
    reload();
}

int RecordsetModel::fieldIndex(const QString& field) const {
    for (int i = 0; i < fields_.size(); ++i) {
        if (fields_[i].compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void RecordsetModel::setFetchInBackground(bool on) {
    background_ = on;
    if (on && !atEnd_ && cursor_)
        scheduleSlice();
    else
        backgroundTimer_.stop();
}

void RecordsetModel::scheduleSlice(int ms) {
    backgroundTimer_.start(ms);
}

// A recordset that counts its rows apart is asked for the count; others are walked, a
// slice at a time. Only rows are counted: their values are read when a view shows them.
void RecordsetModel::fetchSlice() {
    if (atEnd_ || !cursor_)
        return;
    int ahead = -2;
    try {
        ahead = cursor_->countAhead();
    } catch (const std::exception&) {
        ahead = -2; // walking the rows reports the trouble, once
    }
    if (ahead == -1) {
        scheduleSlice(kCountPollMs);
        return;
    }
    if (ahead >= 0) {
        knowAll(ahead);
        return;
    }
    grow(std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), true, kSliceMs);
    if (background_ && !atEnd_)
        scheduleSlice();
}

void RecordsetModel::knowAll(int total) {
    atEnd_ = true;
    if (total > fetched_) {
        beginInsertRows(QModelIndex(), fetched_, total - 1);
        fetched_ = total;
        endInsertRows();
    }
    emit allRowsKnown();
}

void RecordsetModel::fetchAllSoon() {
    if (!background_) {
        fetchAll();
        return;
    }
    if (!atEnd_ && cursor_ && !backgroundTimer_.isActive())
        scheduleSlice();
}

void RecordsetModel::setBatchSize(int rows) {
    batch_ = std::max(1, rows);
}

void RecordsetModel::setEditable(bool on) {
    editable_ = on;
    if (fetched_ > 0 && !fields_.isEmpty())
        emit dataChanged(index(0, 0), index(fetched_ - 1, static_cast<int>(fields_.size()) - 1));
}

void RecordsetModel::reload() {
    beginResetModel();
    rebind();
    endResetModel();
}

void RecordsetModel::rebind() {
    backgroundTimer_.stop();
    cursor_.reset();
    fields_.clear();
    updatable_.clear();
    recordsetUpdatable_ = false;
    fetched_ = 0;
    atEnd_ = true;
    blocks_.clear();
    if (dc_ && dc_->hasRecordset()) {
        try {
            dao::Recordset* rs = dc_->recordset();
            recordsetUpdatable_ = rs->Updatable();
            for (int i = 0; i < rs->fieldCount(); ++i) {
                dao::Field& f = rs->field(i);
                fields_ << f.Name();
                updatable_.push_back(f.DataUpdatable());
            }
            cursor_ = rs->Clone();
            atEnd_ = false;
        } catch (const std::exception&) {
            cursor_.reset();
            atEnd_ = true;
        }
    }
    columns_.bindFields(fields_);
    // The first batch is read at once, so the rows are there before any view asks.
    grow(batch_, 0, false);
    if (background_ && !atEnd_)
        scheduleSlice();
}

RecordsetModel::Row RecordsetModel::readCurrent() const {
    Row values;
    values.reserve(static_cast<size_t>(fields_.size()));
    for (int i = 0; i < fields_.size(); ++i)
        values.push_back(cursor_->field(i).value());
    return values;
}

void RecordsetModel::storeRow(int r, Row values) const {
    const int key = r / kBlockRows;
    Block& block = blocks_[key];
    const auto offset = static_cast<size_t>(r - key * kBlockRows);
    if (block.rows.size() <= offset)
        block.rows.resize(offset + 1);
    block.rows[offset] = std::move(values);
    block.used = ++useClock_;
    evict(key);
}

void RecordsetModel::evict(int keep) const {
    while (blocks_.size() > kMaxBlocks) {
        auto oldest = blocks_.end();
        for (auto it = blocks_.begin(); it != blocks_.end(); ++it) {
            if (it.key() != keep && (oldest == blocks_.end() || it->used < oldest->used))
                oldest = it;
        }
        if (oldest == blocks_.end())
            return;
        blocks_.erase(oldest);
    }
}

const RecordsetModel::Row* RecordsetModel::row(int r) const {
    if (r < 0 || r >= fetched_ || !cursor_)
        return nullptr;
    const int key = r / kBlockRows;
    const auto offset = static_cast<size_t>(r - key * kBlockRows);
    auto it = blocks_.find(key);
    if (it == blocks_.end() || it->rows.size() <= offset || it->rows[offset].empty()) {
        // Read the whole block the row belongs to.
        const int first = key * kBlockRows;
        const int last = std::min(fetched_, first + kBlockRows) - 1;
        try {
            cursor_->setAbsolutePosition(first);
            for (int i = first; i <= last && !cursor_->EOF(); ++i) {
                storeRow(i, readCurrent());
                if (i < last)
                    cursor_->MoveNext();
            }
        } catch (const std::exception&) {
            return nullptr;
        }
        it = blocks_.find(key);
        if (it == blocks_.end() || it->rows.size() <= offset || it->rows[offset].empty())
            return nullptr;
    }
    it->used = ++useClock_;
    return &it->rows[offset];
}

bool RecordsetModel::jumpTo(int row) {
    try {
        cursor_->setAbsolutePosition(row);
        return true;
    } catch (const dao::DaoError&) {
        // No such row: the cursor stays where it was.
        return false;
    }
}

int RecordsetModel::grow(int count, int keepFrom, bool announce, qint64 budgetMs) {
    if (atEnd_ || !cursor_ || count <= 0)
        return 0;
    QElapsedTimer clock;
    clock.start();
    const int start = fetched_;
    std::vector<Row> found;
    int n = 0;
    try {
        if (start == 0) {
            if (cursor_->BOF() && cursor_->EOF()) {
                atEnd_ = true;
                return 0;
            }
            cursor_->MoveFirst();
        } else {
            cursor_->setAbsolutePosition(start - 1);
            cursor_->MoveNext();
        }
        bool canJump = true;
        while (!cursor_->EOF() && n < count) {
            // Rows before keepFrom are only counted: jump over them where the recordset
            // has them, rather than stepping row by row.
            const int row = start + n;
            const int skip = std::min({kJumpRows, count - n, keepFrom - row});
            if (canJump && skip > 1) {
                if (jumpTo(row + skip - 1))
                    n += skip - 1;
                else
                    canJump = false; // near the end: step the rest
            }
            if (start + n >= keepFrom)
                found.push_back(readCurrent());
            ++n;
            // Stepping past the last row wanted would make the recordset read its next
            // chunk: whether this was the last row is left to the next batch.
            if (n == count)
                break;
            cursor_->MoveNext();
            if (budgetMs >= 0 && clock.elapsed() >= budgetMs)
                break;
        }
        atEnd_ = cursor_->EOF();
    } catch (const std::exception&) {
        // A cursor that fails stops the list where it is rather than retrying forever.
        atEnd_ = true;
    }
    if (n == 0) {
        if (announce && atEnd_)
            emit allRowsKnown();
        return 0;
    }
    if (announce)
        beginInsertRows(QModelIndex(), start, start + n - 1);
    fetched_ = start + n;
    const int firstKept = start + n - static_cast<int>(found.size());
    for (size_t i = 0; i < found.size(); ++i)
        storeRow(firstKept + static_cast<int>(i), std::move(found[i]));
    if (announce)
        endInsertRows();
    if (announce && atEnd_)
        emit allRowsKnown();
    return n;
}

void RecordsetModel::fetchTo(int r) {
    if (r < fetched_ || atEnd_)
        return;
    // Only the block around the target is worth keeping; the rows before it are merely
    // counted.
    grow(r - fetched_ + 1, r - kBlockRows, true);
}

void RecordsetModel::fetchAll() {
    if (atEnd_ || !cursor_)
        return;
    int total = fetched_;
    try {
        cursor_->MoveLast();
        if (!cursor_->EOF() && !cursor_->BOF())
            total = cursor_->AbsolutePosition() + 1;
    } catch (const std::exception&) {
        total = fetched_;
    }
    atEnd_ = true;
    if (total > fetched_) {
        beginInsertRows(QModelIndex(), fetched_, total - 1);
        fetched_ = total;
        endInsertRows();
    }
}

kv::Value RecordsetModel::value(int r, int column) const {
    const Row* values = row(r);
    if (!values || column < 0 || column >= static_cast<int>(values->size()))
        return kv::Value::null();
    return (*values)[static_cast<size_t>(column)];
}

kv::Value RecordsetModel::value(int r, const QString& field) const {
    return value(r, fieldIndex(field));
}

bool RecordsetModel::isCell(const QModelIndex& index) const {
    return index.isValid() && index.model() == this && index.row() < fetched_ &&
           index.column() < static_cast<int>(fields_.size());
}

int RecordsetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : fetched_;
}

int RecordsetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(fields_.size());
}

QVariant RecordsetModel::data(const QModelIndex& index, int role) const {
    if (!isCell(index))
        return {};
    const Column* column = columns_.at(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return column->text(value(index.row(), index.column()));
    case Qt::EditRole:
        return value(index.row(), index.column()).toText();
    case Qt::BackgroundRole:
        return column->backColour().isValid() ? QVariant(column->backColour()) : QVariant();
    case Qt::CheckStateRole:
        if (!column->isCheckBox())
            return {};
        return Column::ticked(value(index.row(), index.column())) ? Qt::Checked : Qt::Unchecked;
    default:
        return {};
    }
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical) {
        // The record selectors carry no text.
        if (role == Qt::DisplayRole && section >= 0 && section < fetched_)
            return QString();
        return {};
    }
    const Column* column = columns_.at(section);
    if (!column)
        return {};
    if (role == Qt::DisplayRole)
        return column->caption();
    if (role == Qt::ToolTipRole && !column->headerToolTip().isEmpty())
        return column->headerToolTip();
    return {};
}

Qt::ItemFlags RecordsetModel::flags(const QModelIndex& index) const {
    if (!isCell(index))
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    const auto c = static_cast<size_t>(index.column());
    if (editable_ && recordsetUpdatable_ && updatable_[c] &&
        !columns_.at(index.column())->isLocked() && !columns_.at(index.column())->isCheckBox())
        f |= Qt::ItemIsEditable;
    return f;
}

bool RecordsetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const QString text = value.toString();
    try {
        cursor_->setAbsolutePosition(index.row());
        cursor_->Edit();
        try {
            cursor_->field(index.column())
                .setValue(text.isEmpty() ? kv::Value::null() : kv::Value(text));
            cursor_->Update();
        } catch (const std::exception&) {
            cursor_->CancelUpdate();
            return false;
        }
    } catch (const std::exception&) {
        return false;
    }
    blocks_.remove(index.row() / kBlockRows);
    emit dataChanged(this->index(index.row(), 0),
                     this->index(index.row(), static_cast<int>(fields_.size()) - 1));
    return true;
}

QByteArray RecordsetModel::bookmark(int r) const {
    if (r < 0 || r >= fetched_ || !cursor_)
        return {};
    try {
        cursor_->setAbsolutePosition(r);
        return cursor_->Bookmark();
    } catch (const std::exception&) {
        return {};
    }
}

bool RecordsetModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && !atEnd_ && cursor_;
}

void RecordsetModel::fetchMore(const QModelIndex& parent) {
    if (parent.isValid())
        return;
    // Rows counted apart become known all at once: reading on meanwhile would hold the
    // window up for rows that come anyway (a long search or sort, for a filtered list).
    if (background_ && cursor_) {
        try {
            if (cursor_->countAhead() == -1)
                return;
        } catch (const std::exception&) {
            // read on: the rows report the trouble, once
        }
    }
    grow(batch_, fetched_, true);
}

} // namespace forms

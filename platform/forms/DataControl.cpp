#include "DataControl.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <thread>

namespace forms {

namespace {
// Waited for at once: a read this short is over before the window could show anything.
constexpr qint64 kWaitAtOnceMs = 30;
constexpr int kPollMs = 5;

// A program without a screen (a tool, a test without one) has no pointer to show.
bool busyPointer() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}
} // namespace

DataControl::DataControl(QObject* parent) : QObject(parent) {
    pendingPoll_.setInterval(kPollMs);
    connect(&pendingPoll_, &QTimer::timeout, this, [this] {
        if (!pending_ || !pending_->ready())
            return;
        try {
            takePending();
        } catch (const std::exception&) {
            // The open failed after the caller went on: the rows held stay, as when it
            // fails at once; the engine keeps the error.
        }
    });
}

DataControl::~DataControl() {
    dropPending();
}

void DataControl::setRecordsetWhenReady(std::unique_ptr<dao::PendingRecordset> pending) {
    dropPending();
    pending_ = std::move(pending);
    if (!pending_)
        return;
    QElapsedTimer clock;
    clock.start();
    while (!pending_->ready() && clock.elapsed() < kWaitAtOnceMs)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (pending_->ready()) {
        takePending();
        return;
    }
    if (busyPointer())
        QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    pendingPoll_.start();
}

void DataControl::settle() {
    if (pending_)
        takePending();
}

// The pending open is let go before it is taken, so a failure leaves none behind.
void DataControl::takePending() {
    std::unique_ptr<dao::PendingRecordset> pending = std::move(pending_);
    dropPending();
    hold(pending->take());
}

void DataControl::dropPending() {
    pending_.reset();
    if (pendingPoll_.isActive()) {
        pendingPoll_.stop();
        if (busyPointer())
            QGuiApplication::restoreOverrideCursor();
    }
}

bool DataControl::hasRecordset() const {
    try {
        return recordset_ && recordset_->isOpen();
    } catch (const std::exception&) {
        return false;
    }
}

void DataControl::setRecordset(std::shared_ptr<dao::Recordset> rs) {
    dropPending();
    hold(std::move(rs));
}

void DataControl::hold(std::shared_ptr<dao::Recordset> rs) {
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

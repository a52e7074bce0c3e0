// The last rows of a long ordered list without reading the ones before them: the rows are
// counted (on an index where the statement allows, on a reader thread of its own), and the
// tail is read by the statement with its order reversed. Positions between the two ends
// are read from the nearer one; when the head has read into the tail the two join.
#include "CountPlan.h"
#include "RowSet.h"

namespace dao::detail {

qint64 RowSet::keyAt(qint64 pos) const {
    if (pos < qint64(keys_.size()))
        return keys_[size_t(pos)];
    return tailKeys_[size_t(total_ - 1 - pos)];
}

bool RowSet::keyKnown(qint64 pos) const {
    if (pos < 0)
        return false;
    if (pos < qint64(keys_.size()))
        return true;
    return !complete_ && total_ >= 0 && pos < total_ && pos >= total_ - qint64(tailKeys_.size());
}

// Only a list read in chunks is worth counting apart: the others are read whole at once. A
// count made outside the workspace's transaction would miss its changes.
bool RowSet::startCount() {
    if (counting_)
        return true;
    if (countFailed_ || complete_ || orderColumns_.empty() || c_->inTransaction())
        return false;
    counting_ = c_->readAhead().submit(countStatement(c_->handle(), shape_.body));
    return true;
}

// A count below the rows already read is of an older state of the file: the list is then
// counted by walking it.
void RowSet::takeCount(qint64 n) {
    counting_.reset();
    if (complete_)
        return;
    if (n < qint64(keys_.size())) {
        countFailed_ = true;
        return;
    }
    total_ = n;
}

qint64 RowSet::countAhead() {
    if (complete_ || total_ >= 0)
        return known();
    // A list whose keys the reader reads (sorted, or opened ahead) is known whole when
    // they are in: no count is needed then.
    if (rest_) {
        if (!rest_->done)
            return -1;
        if (takeRest())
            return known();
    }
    if (!startCount())
        return -2;
    if (!counting_->done)
        return -1;
    takeCount(counting_->result);
    return complete_ || total_ >= 0 ? known() : -2;
}

qint64 RowSet::count() {
    if (!complete_ && total_ < 0 && takeRest())
        return known();
    if (!complete_ && total_ < 0 && startCount())
        takeCount(c_->readAhead().wait(counting_));
    if (complete_ || total_ < 0)
        return complete();
    if (total_ > 0)
        has(total_ - 1); // the last rows, by the reversed order
    return known();
}

// The ends join where the head's reading reached the tail's first row. Another order of
// the rows there means the file changed between the statements: the tail is dropped and the
// head reads on alone.
void RowSet::tryJoin() {
    if (complete_ || total_ < 0)
        return;
    if (tail_.done) { // the tail reached the first row: it holds them all
        const bool moved = qint64(tailKeys_.size()) != total_;
        keys_.assign(tailKeys_.rbegin(), tailKeys_.rend());
        complete_ = true;
        dropTail(moved);
        return;
    }
    const qint64 start = total_ - qint64(tailKeys_.size());
    if (qint64(keys_.size()) <= start)
        return;
    if (keys_[size_t(start)] == tailKeys_.back()) {
        keys_.resize(size_t(start));
        keys_.insert(keys_.end(), tailKeys_.rbegin(), tailKeys_.rend());
        complete_ = true;
        dropTail(false);
    } else {
        countFailed_ = true;
        dropTail(true);
    }
}

// The head read to the end of the rows: its keys are all of them.
void RowSet::headComplete() {
    complete_ = true;
    dropTail(total_ >= 0 && total_ != qint64(keys_.size()));
}

void RowSet::dropTail(bool positionsMoved) {
    tailKeys_.clear();
    tailKeys_.shrink_to_fit();
    release(tail_);
    tail_.segmentStart = kNoSegment;
    tail_.done = false;
    total_ = -1;
    if (positionsMoved) { // values cached by position may belong to other rows now
        pages_.clear();
        last_ = nullptr;
        lastPage_ = -1;
    }
}

} // namespace dao::detail

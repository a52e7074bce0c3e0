#include "mdlKvDataControlUtils.h"

#include "Dao.h"
#include "DataControl.h"
#include "KvBindingSupport.h"

namespace kv {

namespace {

// Opens a new recordset from a copy of the data control's one, prepared by how, and hands
// it to the data control. Nothing changes when the engine refuses.
template <class Prepare>
bool replaceFromCopy(QWidget* window, forms::DataControl& data, Prepare how) {
    if (!data.hasRecordset())
        return true;
    Hourglass hourglass(window);
    try {
        data.settle(); // a filter stacks on the rows being opened
        std::unique_ptr<dao::Recordset> copy = data.recordset()->Clone();
        how(*copy);
        // A long sort or search goes on while the window does.
        std::unique_ptr<dao::PendingRecordset> fresh = copy->OpenRecordsetAhead();
        copy->Close();
        data.setRecordsetWhenReady(std::move(fresh));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

bool KvDataControlFilter(QWidget* window, forms::DataControl& data, const QString& clause) {
    return replaceFromCopy(window, data, [&clause](dao::Recordset& rs) { rs.setFilter(clause); });
}

bool KvDataControlSort(QWidget* window, forms::DataControl& data, const QString& clause) {
    return replaceFromCopy(window, data, [&clause](dao::Recordset& rs) { rs.setSort(clause); });
}

bool KvDataControlFind(QWidget* window, forms::DataControl& data, const QString& clause,
                       bool* found) {
    if (found)
        *found = false;
    if (!data.hasRecordset())
        return true;
    Hourglass hourglass(window);
    try {
        data.settle(); // a find looks in the rows being opened
        std::unique_ptr<dao::Recordset> copy = data.recordset()->Clone();
        copy->FindFirst(clause);
        if (!copy->NoMatch()) {
            data.setBookmark(copy->Bookmark());
            if (found)
                *found = true;
        }
        copy->Close();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace kv

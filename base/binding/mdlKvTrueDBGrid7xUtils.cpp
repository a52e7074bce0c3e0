/*
 * Grid helpers set flags, formats and widths directly on a DataGrid or Column.
 * KvGridLockByRecordset reads both colours once, asks KvMustLock about each column's own locked
 * state and bound field, and then writes the locked flag and back colour of every column in a
 * second pass.
 */
#include "mdlKvTrueDBGrid7xUtils.h"

#include "Dao.h"
#include "DataGrid.h"
#include "KvBindingSupport.h"

#include <vector>

namespace kv {

void KvGridSetupList(forms::DataGrid& grid) {
    grid.setAllowAddNew(false);
    grid.setAllowUpdate(false);
    grid.setAllowDelete(false);
    grid.setCaption(QString());
}

void KvGridHideColumn(forms::Column& column) {
    column.setVisible(false);
}

void KvGridDateColumn(forms::Column& column, double widthMM, const QString& format) {
    column.setNumberFormat(format);
    column.setWidthMM(widthMM);
}

void KvGridTimeColumn(forms::Column& column, double widthMM, const QString& format) {
    // A time column is set up exactly as a date column; only the format the caller passes differs.
    KvGridDateColumn(column, widthMM, format);
}

void KvGridLockByRecordset(forms::DataGrid& grid, dao::Recordset* recordset,
                           const Value& lockedColour, const Value& editableColour) {
    const QColor locked = KvLockedColour(lockedColour);
    const QColor editable = KvEditableColour(editableColour);
    forms::ColumnSet& columns = grid.columns();
    // Decide every column first, so an engine error leaves the grid as it was.
    std::vector<bool> lock;
    try {
        for (int i = 0; i < columns.count(); ++i) {
            const forms::Column* c = columns.at(i);
            // An already locked column stays locked, because KvMustLock answers true before it
            // reads the recordset. A column with an empty data field, or a null recordset, keeps
            // its own state.
            lock.push_back(KvMustLock(c->isLocked(), recordset, c->dataField()));
        }
    } catch (const std::exception&) {
        return;
    }
    // The lock vector holds one entry per column in the same order, so index i matches column i.
    for (int i = 0; i < columns.count(); ++i) {
        forms::Column* c = columns.at(i);
        c->setLocked(lock[static_cast<size_t>(i)]);
        c->setBackColour(lock[static_cast<size_t>(i)] ? locked : editable);
    }
}

} // namespace kv

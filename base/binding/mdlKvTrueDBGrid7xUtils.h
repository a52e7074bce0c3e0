#pragma once
// Setting up data grids: read-only lists, hidden key columns, date and time columns, and
// locking columns against the recordset they show.

#include "Value.h"

#include <QString>

namespace dao {
class Recordset;
}
namespace forms {
class Column;
class DataGrid;
} // namespace forms

namespace kv {

// Rows cannot be added, changed or deleted; the caption is cleared.
void KvGridSetupList(forms::DataGrid& grid);
void KvGridHideColumn(forms::Column& column);
// Number format and width (mm) of a date column; the system passes "dd/mm/yy".
void KvGridDateColumn(forms::Column& column, double widthMM, const QString& format);
// The same for a time column ("hh:nn").
void KvGridTimeColumn(forms::Column& column, double widthMM, const QString& format);
// Each column is locked when it was locked already, when the recordset cannot be updated
// or when its field cannot; locked columns get the locked colour, the others the editable
// colour. Colours are the runtime's 32-bit values; a non-numeric value (Empty, Null)
// takes the default: pale yellow locked, the window background editable.
void KvGridLockByRecordset(forms::DataGrid& grid, dao::Recordset* recordset,
                           const Value& lockedColour = Value(),
                           const Value& editableColour = Value());

} // namespace kv

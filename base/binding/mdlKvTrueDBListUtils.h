#pragma once
// Setting up drop-down lists: display options, drop-down size, locking by field.

#include "Value.h"

namespace dao {
class Recordset;
}
namespace forms {
class DataCombo;
}

namespace kv {

// Locked (locked colour) when the list is locked already, or when the recordset or the
// list's bound field cannot be updated; otherwise unlocked (editable colour).
void KvListLockByField(dao::Recordset* recordset, forms::DataCombo& list,
                       const Value& lockedColour = Value(), const Value& editableColour = Value());
// The list's display options: column headers shown, last column extended to the
// drop-down's edge, rows shaded alternately.
void KvListSetupOptions(forms::DataCombo& list);
// Drop-down height = row height × (1.05 × header/footer lines + min(rows, maxRows)),
// maxRows 10 when not numeric; when sizeWidth, drop-down width = visible columns + 5 mm.
void KvListSizeDropDown(forms::DataCombo& list, const Value& maxRows = Value(),
                        bool sizeWidth = false);

} // namespace kv

#pragma once
// Locking a standard control (text box, check box, button...) when the field it edits
// cannot be changed. A standard control names its field with the dynamic property
// "DataField".

#include "Value.h"

class QWidget;

namespace dao {
class Recordset;
}

namespace kv {

// How KvControlLockByField shows the locked state.
enum KvControlLockFlags : int {
    kvCtlLockReadOnly = 1,   // the control's read-only (locked) state, for text boxes
    kvCtlLockEnabled = 2,    // the control's enabled state
    kvCtlLockBackColour = 4, // also colour the background
};

// Locked when the control is locked already (as the flags read it), or when the
// recordset or the control's bound field cannot be updated. With kvCtlLockBackColour the
// background takes the locked or the editable colour (as for KvGridLockByRecordset).
void KvControlLockByField(dao::Recordset* recordset, QWidget& control,
                          int flags = kvCtlLockReadOnly | kvCtlLockBackColour,
                          const Value& lockedColour = Value(),
                          const Value& editableColour = Value());

} // namespace kv

#pragma once
// Setting up date and time boxes, and making an entry box read-only when the field it
// edits cannot be changed.

#include "Value.h"

#include <QString>

namespace dao {
class Recordset;
}
namespace forms {
class DateInput;
class DateTimeInput;
class TimeInput;
} // namespace forms

namespace kv {

// Input and display format, spin buttons (step 1, arrow keys on) shown when showSpin,
// calendar button shown when showDropDown, F12 clears, Ctrl+N enters today.
void KvDateInputSetup(forms::DateInput& box, const QString& format, bool showSpin,
                      bool showDropDown);
// The same for a time box, without calendar; Ctrl+N enters the present time.
void KvTimeInputSetup(forms::TimeInput& box, const QString& format, bool showSpin);
// Read-only (locked colour) when the box is read-only already, or when the recordset or
// the box's bound field cannot be updated; otherwise editable (editable colour). Colours
// as for KvGridLockByRecordset.
void KvInputLockByField(dao::Recordset* recordset, forms::DateTimeInput& box,
                        const Value& lockedColour = Value(), const Value& editableColour = Value());

} // namespace kv

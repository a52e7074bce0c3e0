/*
 * Date and time boxes share setupCommon; the date box only adds the calendar button.
 * KvInputLockByField asks KvMustLock about the box's current read-only state and bound field, then
 * sets read-only and the matching background together.
 */
#include "mdlKvTrueDBInputUtils.h"

#include "DateInput.h"
#include "KvBindingSupport.h"
#include "TimeInput.h"

namespace kv {

namespace {
void setupCommon(forms::DateTimeInput& box, const QString& format, bool showSpin) {
    box.setInputFormat(format);
    box.setDisplayFormat(format);
    box.setBeepOnError(true);
    box.setSpinIncrement(1);
    box.setSpinKeys(true);
    box.setSpinVisible(showSpin);
    box.setClearKey(QKeySequence(Qt::Key_F12));
    box.setNowKey(QKeySequence(Qt::CTRL | Qt::Key_N));
}
} // namespace

void KvDateInputSetup(forms::DateInput& box, const QString& format, bool showSpin,
                      bool showDropDown) {
    setupCommon(box, format, showSpin);
    box.setDropDownVisible(showDropDown);
}

void KvTimeInputSetup(forms::TimeInput& box, const QString& format, bool showSpin) {
    setupCommon(box, format, showSpin);
}

void KvInputLockByField(dao::Recordset* recordset, forms::DateTimeInput& box,
                        const Value& lockedColour, const Value& editableColour) {
    bool lock = false;
    try {
        // When the engine throws here, the box keeps its read-only state and colour untouched.
        lock = KvMustLock(box.isReadOnly(), recordset, box.dataField());
    } catch (const std::exception&) {
        return;
    }
    // This never clears a read-only state set beforehand, because KvMustLock returns true for an
    // already read-only box.
    box.setReadOnly(lock);
    box.setBackColour(lock ? KvLockedColour(lockedColour) : KvEditableColour(editableColour));
}

} // namespace kv

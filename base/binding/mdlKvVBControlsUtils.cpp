/*
 * Any QWidget bound through its DataField dynamic property is locked here. The flags choose
 * whether the readOnly property, the enabled state or both carry the lock, and whether the palette
 * takes the lock colour.
 */
#include "mdlKvVBControlsUtils.h"

#include "KvBindingSupport.h"

#include <QVariant>
#include <QWidget>

namespace kv {

void KvControlLockByField(dao::Recordset* recordset, QWidget& control, int flags,
                          const Value& lockedColour, const Value& editableColour) {
    // Text boxes and spin boxes have a read-only property; other controls are locked by
    // disabling them.
    const bool hasReadOnly = control.property("readOnly").isValid();
    // The read-only property is used only when the flags ask for it and the widget actually has
    // it.
    const bool useReadOnly = (flags & kvCtlLockReadOnly) && hasReadOnly;
    // kvCtlLockReadOnly falls back to the enabled state for widgets without readOnly; for example,
    // flags 1 on a check box disable it.
    const bool useEnabled =
        (flags & kvCtlLockEnabled) || ((flags & kvCtlLockReadOnly) && !hasReadOnly);
    // Only the channels in use count as "already locked". With flags 4 alone, neither is used, so
    // only the colour shows the result.
    bool already = false;
    if (useReadOnly)
        already = already || control.property("readOnly").toBool();
    if (useEnabled)
        already = already || !control.isEnabled();
    bool lock = false;
    try {
        // A widget without a DataField property yields an empty string, so KvMustLock returns the
        // already state.
        lock = KvMustLock(already, recordset, control.property("DataField").toString());
    } catch (const std::exception&) {
        return;
    }
    if (useReadOnly)
        control.setProperty("readOnly", lock);
    if (useEnabled)
        control.setEnabled(!lock);
    if (flags & kvCtlLockBackColour) {
        const QColor colour =
            lock ? KvLockedColour(lockedColour) : KvEditableColour(editableColour);
        // Both Base and Window are set, so entry areas and plain widget backgrounds both show the
        // colour.
        QPalette p = control.palette();
        p.setColor(QPalette::Base, colour);
        p.setColor(QPalette::Window, colour);
        control.setPalette(p);
    }
}

} // namespace kv

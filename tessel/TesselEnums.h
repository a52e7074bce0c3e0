/*
 * Declares the enumerations the controls expose, registered with Qt's meta-object system through
 * Q_NAMESPACE and Q_ENUM_NS so they can serve as typed properties and be read by name.
 */
#pragma once
// The enumerations the controls expose to their hosts.

#include "TesselExport.h"

#include <QObject>

namespace tessel {

Q_NAMESPACE_EXPORT(TESSEL_EXPORT)

enum HlyActionStripButtons : qint32 {
    hlyASBNone = 0,
    hlyASBOK = 1,
    hlyASBCancel = 2,
    hlyASBApply = 3,
    hlyASBNew = 4,
};
Q_ENUM_NS(HlyActionStripButtons)

enum HlyActionStripButtonSizes : qint32 {
    hlyASSizeSmall = 0,
    hlyASSizeMedium = 1,
    hlyASSizeBig = 2,
};
Q_ENUM_NS(HlyActionStripButtonSizes)

enum HlySimpleListerGapSizeConstants : qint32 {
    hlySLGapSizeNone = 0,
    hlySLGapSizeSmall = 1,
    hlySLGapSizeLarge = 2,
    // Standard has the same value, 1, as Small, so gapFor and any comparison treat the two as one
    // gap size.
    hlySLGapSizeStandard = 1,
};
Q_ENUM_NS(HlySimpleListerGapSizeConstants)

// The control surface's mouse pointers; 99 shows the control's own MouseIcon.
enum MousePointerConstants : qint16 {
    kvPointerDefault = 0,
    kvPointerArrow = 1,
    kvPointerCross = 2,
    kvPointerIBeam = 3,
    kvPointerIcon = 4,
    kvPointerSize = 5,
    kvPointerSizeNESW = 6,
    kvPointerSizeNS = 7,
    kvPointerSizeNWSE = 8,
    kvPointerSizeWE = 9,
    kvPointerUpArrow = 10,
    kvPointerHourglass = 11,
    kvPointerNoDrop = 12,
    kvPointerArrowHourglass = 13,
    kvPointerArrowQuestion = 14,
    kvPointerSizeAll = 15,
    kvPointerCustom = 99,
};
Q_ENUM_NS(MousePointerConstants)

} // namespace tessel

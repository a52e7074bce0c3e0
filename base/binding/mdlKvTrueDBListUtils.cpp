/*
 * Drop-down lists are locked through KvMustLock, like the other bound controls. Sizing turns the
 * display options on, then derives the drop-down height from the row height, the header and footer
 * lines and a capped row count, and optionally widens the drop-down to the visible columns.
 */
#include "mdlKvTrueDBListUtils.h"

#include "DataCombo.h"
#include "KvBindingSupport.h"
#include "Measures.h"
#include "ScreenTwips.h"

#include <QtMath>
#include <algorithm>

namespace kv {

void KvListLockByField(dao::Recordset* recordset, forms::DataCombo& list, const Value& lockedColour,
                       const Value& editableColour) {
    bool lock = false;
    try {
        lock = KvMustLock(list.isLocked(), recordset, list.dataField());
    } catch (const std::exception&) {
        return;
    }
    list.setLocked(lock);
    list.setBackColour(lock ? KvLockedColour(lockedColour) : KvEditableColour(editableColour));
}

void KvListSetupOptions(forms::DataCombo& list) {
    list.setColumnHeaders(true);
    list.setExtendRightColumn(true);
    list.setAlternatingRows(true);
}

void KvListSizeDropDown(forms::DataCombo& list, const Value& maxRows, bool sizeWidth) {
    Hourglass hourglass(&list);
    // The options are applied first, so that column headers are on and their lines count in extra
    // below.
    KvListSetupOptions(list);
    if (sizeWidth) {
        // The 5 mm margin is converted to twips and then to pixels for the list's screen.
        list.setDropDownWidth(list.visibleColumnsWidth() +
                              ui::twipsToPixelsX(&list, KvMMToTwips(5)));
    }
    // Empty stands for a MaxRows left out.
    const int limit =
        !maxRows.isNull() && !maxRows.isEmpty() && maxRows.isNumeric() ? maxRows.toInt32() : 10;
    // For example, 25 rows with no maxRows give min(25, 10) = 10, and 3 rows give 3.
    const int rows = std::min(list.listRowCount(), limit);
    const int extra = (list.columnHeaders() ? list.headerLines() : 0) +
                      (list.columnFooters() ? list.footerLines() : 0);
    const double rowHeight = list.rowHeight();
    // For example, rowHeight 20, one header line, no footers and 10 rows give 20 × 1.05 × 1 + 20 ×
    // 10 = 221 pixels.
    list.setDropDownHeight(qRound(rowHeight * 1.05 * extra + rowHeight * rows));
}

} // namespace kv

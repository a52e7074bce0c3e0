// The History list's filter menu: a right-click on one of its cells offers filtering,
// sorting and finding by that cell, and the chosen fragment is applied to the list as it
// stands, so filters stack until the list is read again.

#include "Column.h"
#include "DataControl.h"
#include "DataGrid.h"
#include "KvFilters.h"
#include "frmKestalMain.h"
#include "frmMenus.h" // KvFilters.h reads its menu window inline
#include "mdlKvDataControlUtils.h"

#include <QScopedValueRollback>
#include <QStatusBar>

namespace kestal {

void frmKestalMain::connectFilters() {
    quillon::KvFilters* f = mKvFilters.get();
    connect(f, &quillon::KvFilters::FilterBySelection, this, [this](const kv::Value& clause) {
        guarded(QStringLiteral("mKvFilters_FilterBySelection"), [&] { applyFilter(clause); });
    });
    connect(f, &quillon::KvFilters::FilterExcludingSelection, this,
            [this](const kv::Value& clause) {
                guarded(QStringLiteral("mKvFilters_FilterExcludingSelection"),
                        [&] { applyFilter(clause); });
            });
    connect(f, &quillon::KvFilters::FilterFor, this, [this](const kv::Value& clause) {
        guarded(QStringLiteral("mKvFilters_FilterFor"), [&] { applyFilter(clause); });
    });
    connect(f, &quillon::KvFilters::Find, this, [this](const kv::Value& clause) {
        guarded(QStringLiteral("mKvFilters_Find"), [&] { applyFind(clause); });
    });
    connect(f, &quillon::KvFilters::RemoveFilterSort, this, [this] {
        guarded(QStringLiteral("mKvFilters_RemoveFilterSort"), [this] { removeFilterSort(); });
    });
    connect(f, &quillon::KvFilters::SortAscending, this, [this](const kv::Value& clause) {
        guarded(QStringLiteral("mKvFilters_SortAscending"), [&] { applySort(clause); });
    });
    connect(f, &quillon::KvFilters::SortDescending, this, [this](const kv::Value& clause) {
        guarded(QStringLiteral("mKvFilters_SortDescending"), [&] { applySort(clause); });
    });
}

// The field under the pointer and the cell's text as shown; an empty cell is Null.
void frmKestalMain::showFilterMenu(int row, int column) {
    const forms::Column* c = popupGrid_ ? popupGrid_->column(column) : nullptr;
    if (!c)
        return;
    const QString text = popupGrid_->cellText(row, column);
    mKvFilters->ShowFilterMenu(c->dataField(),
                               text.isEmpty() ? kv::Value::null() : kv::Value(text));
}

void frmKestalMain::applyFilter(const kv::Value& clause) {
    if (clause.isNull() || !popupData_)
        return;
    const QScopedValueRollback placing(placingColumns_, placingColumns_ + 1);
    kv::KvDataControlFilter(this, *popupData_,
                            QStringLiteral("(") + clause.toText() + QStringLiteral(")"));
    markFiltered();
}

void frmKestalMain::applySort(const kv::Value& clause) {
    if (clause.isNull() || !popupData_)
        return;
    const QScopedValueRollback placing(placingColumns_, placingColumns_ + 1);
    kv::KvDataControlSort(this, *popupData_, clause.toText());
    markFiltered();
}

void frmKestalMain::applyFind(const kv::Value& clause) {
    if (clause.isNull() || !popupData_)
        return;
    bool found = false;
    kv::KvDataControlFind(this, *popupData_, clause.toText(), &found);
    if (found)
        statusBar()->clearMessage();
    else
        statusBar()->showMessage(QStringLiteral("Find: nothing matches"), 10000);
}

void frmKestalMain::removeFilterSort() {
    pageDirty_[PageHistory] = true;
    PageVISShow(selectedTabKey(), true);
}

// The grid was bound to a new recordset: its columns are set up again, which also puts
// its caption back to a single space, so the mark is never repeated.
void frmKestalMain::markFiltered() {
    historyRefined_ = true;
    UIUpdateRemoveFilter();
    PageVISSetupColumns(PageHistory);
    forms::DataGrid* grid = tdbVIS_[PageHistory];
    grid->setCaption(grid->caption() + QStringLiteral(" Filtered"));
}

} // namespace kestal

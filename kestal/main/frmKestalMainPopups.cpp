// The row popup menus of the three lists. Each entry carries its own command; a chosen
// command waits for the popup timer, so it runs only after its menu has closed and always
// on the row the menu was opened on.

#include "DataControl.h"
#include "DataGrid.h"
#include "KvFilters.h"
#include "Prompter.h"
#include "frmKestalMain.h"
#include "frmMenus.h" // KvFilters.h reads its menu window inline

#include <QMenu>
#include <QTimer>

namespace kestal {

std::array<std::vector<frmKestalMain::PopupEntry>, frmKestalMain::PageCount>
frmKestalMain::popupEntries() {
    const PopupEntry separator{"-", {}};
    return {{
        {
            {"Edit...",
             [this](const kv::Value& key) { openEntryWindow(Entry::Visit, key, PageCurrent); }},
            separator,
            {"Bookout Normal",
             [this](const kv::Value& key) { BookOutVisit(key.toInt32(), false); }},
            {"Bookout Admin", [this](const kv::Value& key) { BookOutVisit(key.toInt32(), true); }},
            separator,
            {"Re-print Badge", [this](const kv::Value& key) { PrintVisitBadge(key.toInt32()); }},
        },
        {
            {"Edit",
             [this](const kv::Value& key) { openEntryWindow(Entry::Booking, key, PageFuture); }},
            separator,
            // A booking turned into a visit is shown where the visit now is.
            {"Convert to Visit...",
             [this](const kv::Value& key) {
                 openEntryWindow(Entry::VisitFromBooking, key, PageCurrent);
             }},
            separator,
            {"Cancel Future Booking",
             [this](const kv::Value& key) { cancelFutureBooking(key.toInt32()); }},
        },
        {
            {"View...",
             [this](const kv::Value& key) { openEntryWindow(Entry::Visit, key, PageHistory); }},
        },
    }};
}

void frmKestalMain::UIBuildPopupMenus() {
    popupEntries_ = popupEntries();
    for (int page = 0; page < PageCount; ++page) {
        auto* menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("mnuVISPopup(%1)").arg(page));
        const std::vector<PopupEntry>& entries = popupEntries_[page];
        for (int index = 0; index < static_cast<int>(entries.size()); ++index) {
            const PopupEntry& entry = entries[index];
            const bool separator = !entry.run;
            QAction* action = separator ? menu->addSeparator()
                                        : menu->addAction(QString::fromUtf8(entry.caption));
            action->setObjectName(QStringLiteral("mnuVISPopupItem(%1,%2)").arg(page).arg(index));
            if (separator)
                continue;
            connect(action, &QAction::triggered, this,
                    [this, page, index] { popupChosen(page, index); });
        }
        mnuVISPopup_[page] = menu;
    }
}

void frmKestalMain::gridRightClicked(int page, int row, int column, bool onRecordSelector,
                                     const QPoint& globalPos) {
    popupGrid_ = tdbVIS_[page];
    popupData_ = datVIS_[page];
    guarded(QStringLiteral("tdbVIS_MouseDown"), [&] {
        if (onRecordSelector) {
            popupData_->moveToRow(row);
            const QByteArray bookmark = popupData_->bookmark();
            if (bookmark.isEmpty())
                popupKey_.reset();
            else
                popupKey_ = bookmark;
            mnuVISPopup_[page]->exec(globalPos);
        } else if (page == PageHistory) {
            showFilterMenu(row, column);
        }
    });
}

// Outside the rows only the History offers a menu: its filter menu without a field, whose
// one choice is removing the filter. It is the way back from a filter that matched nothing.
void frmKestalMain::gridRightClickedOutsideRows(int page) {
    if (page != PageHistory)
        return;
    popupGrid_ = tdbVIS_[page];
    popupData_ = datVIS_[page];
    guarded(QStringLiteral("tdbVIS_MouseDown"),
            [this] { mKvFilters->ShowFilterMenu(kv::Value::null(), kv::Value::null()); });
}

// The Menu key and Shift+F10 open what a right-click on the current row would: its popup
// menu, or on the History the filter menu of the current cell.
void frmKestalMain::gridMenuKey(int page, int row, int column, const QPoint& globalPos) {
    if (row >= 0)
        gridRightClicked(page, row, column, page != PageHistory, globalPos);
    else
        gridRightClickedOutsideRows(page);
}

void frmKestalMain::popupChosen(int page, int item) {
    popupPage_ = page;
    popupItem_ = item;
    tmrPopupMenu_->start();
}

void frmKestalMain::tmrPopupMenuTick() {
    if (tickBusy_)
        return;
    tickBusy_ = true;
    tmrPopupMenu_->stop();
    if (popupKey_ && popupPage_ >= 0 && popupItem_ >= 0) {
        const int page = popupPage_;
        const int item = popupItem_;
        const QByteArray bookmark = *popupKey_;
        popupPage_ = -1;
        popupItem_ = -1;
        popupKey_.reset();
        guarded(QStringLiteral("tmrPopupMenu_Timer"), [&] {
            const kv::Value key = popupRowKey(page, bookmark);
            if (!key.isBlank())
                popupEntries_.at(page).at(item).run(key);
        });
    }
    tickBusy_ = false;
}

// The key of the row a popup menu was opened on; Null when that row is gone.
kv::Value frmKestalMain::popupRowKey(int page, const QByteArray& bookmark) const {
    dao::Recordset* rs = datVIS_[page]->recordset();
    if (!rs)
        return kv::Value::null();
    try {
        const std::unique_ptr<dao::Recordset> copy = rs->Clone();
        copy->setBookmark(bookmark);
        return copy->value(keyFieldOf(page));
    } catch (const std::exception&) { // a row that is gone leaves nothing to act on
        return kv::Value::null();
    }
}

} // namespace kestal

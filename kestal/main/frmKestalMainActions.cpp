// What the main window does with the rows of its lists: the menus, the row popup menus
// and the timer that runs their commands, book-out, cancelling a booking, the add button,
// double-clicks and printed lists.

#include "Clock.h"
#include "DataControl.h"
#include "DataGrid.h"
#include "KestalReport.h"
#include "PrintVisitBadge.h"
#include "Prompter.h"
#include "VisitRecords.h"
#include "frmAbout.h"
#include "frmKestalMain.h"
#include "frmKestalProperties.h"
#include "mdlKestalMain.h"
#include "mdlKvLDAOUtils.h"

#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <array>
#include <vector>

namespace kestal {
namespace {

// The visit and booking windows and the badge join the program later: until they do,
// every command that would open one of them is disabled rather than pretending.
constexpr bool kEntryWindowsPresent = false;

struct PopupItemSpec {
    const char* caption; // "-" for a separator
    bool opensWindow;
};

const std::array<std::vector<PopupItemSpec>, frmKestalMain::PageCount>& popupSpecs() {
    static const std::array<std::vector<PopupItemSpec>, frmKestalMain::PageCount> specs = {{
        {{"Edit...", true},
         {"-", false},
         {"Bookout Normal", false},
         {"Bookout Admin", false},
         {"-", false},
         {"Re-print Badge", false}},
        {{"Edit", true},
         {"-", false},
         {"Convert to Visit...", true},
         {"-", false},
         {"Cancel Future Booking", false}},
        {{"View...", true}},
    }};
    return specs;
}

QString keyFieldOf(int page) {
    return page == frmKestalMain::PageFuture ? QStringLiteral("BookingID")
                                             : QStringLiteral("VisitID");
}

} // namespace

void frmKestalMain::UIBuildMenus() {
    const auto item = [](QMenu* menu, const QString& name, int index, const QString& caption) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QStringLiteral("%1Item(%2)").arg(name).arg(index));
        return action;
    };
    const auto menu = [this](const QString& name, const QString& caption) {
        QMenu* m = menuBar()->addMenu(caption);
        m->setObjectName(name);
        return m;
    };

    QMenu* file = menu(QStringLiteral("mnuFile"), QStringLiteral("&File"));
    connect(item(file, QStringLiteral("mnuFile"), 0, QStringLiteral("&Exit")), &QAction::triggered,
            this, &QWidget::close);

    QMenu* tools = menu(QStringLiteral("mnuTools"), QStringLiteral("&Tools"));
    connect(item(tools, QStringLiteral("mnuTools"), 0, QStringLiteral("&Properties")),
            &QAction::triggered, this, [this] {
                guarded(QStringLiteral("mnuTools_Click"), [this] {
                    frmKestalProperties dialog(this);
                    dialog.exec();
                });
            });

    QMenu* reports = menu(QStringLiteral("mnuReports"), QStringLiteral("&Reports"));
    const std::array<const char*, PageCount> reportCaptions = {"Current &Visits",
                                                               "Future &Bookings", "&History"};
    for (int page = 0; page < PageCount; ++page)
        connect(item(reports, QStringLiteral("mnuReports"), page,
                     QString::fromUtf8(reportCaptions[page])),
                &QAction::triggered, this, [this, page] { PrintList(page); });

    QMenu* help = menu(QStringLiteral("mnuHelp"), QStringLiteral("&Help"));
    connect(item(help, QStringLiteral("mnuHelp"), 0, QStringLiteral("&Contents")),
            &QAction::triggered, this, &frmKestalMain::HelpContents);
    help->addSeparator()->setObjectName(QStringLiteral("mnuHelpItem(1)"));
    connect(item(help, QStringLiteral("mnuHelp"), 2, QStringLiteral("&About")), &QAction::triggered,
            this, [this] {
                guarded(QStringLiteral("mnuHelp_Click"), [this] {
                    frmAbout about(this);
                    about.exec();
                });
            });
}

void frmKestalMain::UIBuildPopupMenus() {
    for (int page = 0; page < PageCount; ++page) {
        auto* menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("mnuVISPopup(%1)").arg(page));
        const std::vector<PopupItemSpec>& items = popupSpecs()[page];
        for (int index = 0; index < static_cast<int>(items.size()); ++index) {
            const QString caption = QString::fromUtf8(items[index].caption);
            QAction* action =
                caption == QLatin1String("-") ? menu->addSeparator() : menu->addAction(caption);
            action->setObjectName(QStringLiteral("mnuVISPopupItem(%1,%2)").arg(page).arg(index));
            if (action->isSeparator())
                continue;
            action->setEnabled(!items[index].opensWindow || kEntryWindowsPresent);
            connect(action, &QAction::triggered, this,
                    [this, page, index] { popupChosen(page, index); });
        }
        mnuVISPopup_[page] = menu;
    }
}

void frmKestalMain::PageVISSetupCmdAdd(int page) {
    QPushButton* add = cmdAction_[1];
    add->setText(page == PageFuture ? QStringLiteral("Booking") : QStringLiteral("Visit"));
    add->setEnabled(page != PageHistory && kEntryWindowsPresent);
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

// A chosen command waits for the timer, so it runs only after its menu has closed.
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
        guarded(QStringLiteral("tmrPopupMenu_Timer"),
                [&] { runPopupCommand(page, item, bookmark); });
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

void frmKestalMain::runPopupCommand(int page, int item, const QByteArray& bookmark) {
    const kv::Value key = popupRowKey(page, bookmark);
    if (key.isBlank())
        return;
    const qint32 id = key.toInt32();
    kv::Value saved;
    switch (page * 10 + item) {
    case PageCurrent * 10 + 0:
        saved = OpenVisitForm(key);
        if (!saved.isNull())
            PageVISSelectRecord(PageCurrent, saved.toInt32(), QStringLiteral("VisitID"));
        break;
    case PageCurrent * 10 + 2:
        BookOutVisit(id, false);
        break;
    case PageCurrent * 10 + 3:
        BookOutVisit(id, true);
        break;
    case PageCurrent * 10 + 5:
        PrintVisitBadge(id);
        break;
    case PageFuture * 10 + 0:
        saved = OpenBookingForm(key);
        if (!saved.isNull())
            PageVISSelectRecord(PageFuture, saved.toInt32(), QStringLiteral("BookingID"));
        break;
    case PageFuture * 10 + 2:
        saved = OpenVisitFromBooking(key);
        if (!saved.isNull()) {
            for (int tab = 0; tab < tabVIS_->count(); ++tab)
                if (tabVIS_->tabData(tab).toString() == QLatin1String("VisitCurrent-0"))
                    tabVIS_->setCurrentIndex(tab);
            PageVISSelectRecord(PageCurrent, saved.toInt32(), QStringLiteral("VisitID"));
        }
        break;
    case PageFuture * 10 + 4:
        cancelFutureBooking(id);
        break;
    case PageHistory * 10 + 0:
        saved = OpenVisitForm(key);
        if (!saved.isNull())
            PageVISSelectRecord(PageHistory, saved.toInt32(), QStringLiteral("VisitID"));
        break;
    default:
        break;
    }
}

void frmKestalMain::cancelFutureBooking(qint32 bookingID) {
    if (kv::MsgBox(QStringLiteral("Cancel future booking"), kv::MsgButtons::YesNo,
                   kv::MsgIcon::Question, QStringLiteral("Cancel Future Booking"),
                   2) != kv::MsgResult::Yes)
        return;
    if (!DeleteFutureBooking(bookingID))
        return;
    pageDirty_[PageFuture] = true;
    PageVISShow(selectedTabKey(), true);
}

void frmKestalMain::BookOutVisit(qint32 visitID, bool adminBookOut) {
    guarded(
        QStringLiteral("BookOutVisit"),
        [&] {
            if (records::BookOutVisit(SystemDB, visitID, adminBookOut, kv::Clock::today(),
                                      kv::Clock::time()))
                PageVISMarkAllDirty(true);
        },
        QStringLiteral("VisitID=") + QString::number(visitID));
    pageDirty_[PageCurrent] = true;
    pageDirty_[PageHistory] = true;
}

// Entry windows: the visit and booking forms and the badge are not part of the program
// yet, so nothing is opened and nothing is saved.
kv::Value frmKestalMain::OpenVisitForm(const kv::Value&) {
    return kv::Value::null();
}

kv::Value frmKestalMain::OpenVisitFromBooking(const kv::Value&) {
    return kv::Value::null();
}

kv::Value frmKestalMain::OpenBookingForm(const kv::Value&) {
    return kv::Value::null();
}

// The badge asks for the printer itself: cancelling it prints nothing.
void frmKestalMain::PrintVisitBadge(qint32 visitID) {
    kestal::PrintVisitBadge(visitID);
}

void frmKestalMain::cmdAddClicked() {
    guarded(QStringLiteral("cmdAction_Click"), [this] {
        kv::Value saved;
        switch (selectedPage()) {
        case PageCurrent:
            saved = OpenVisitForm(kv::Value::null());
            if (!saved.isNull())
                PageVISSelectRecord(PageCurrent, saved.toInt32(), QStringLiteral("VisitID"));
            break;
        case PageFuture:
            saved = OpenBookingForm(kv::Value::null());
            if (!saved.isNull())
                PageVISSelectRecord(PageFuture, saved.toInt32(), QStringLiteral("BookingID"));
            break;
        default:
            break;
        }
    });
}

// A second double-click while the first one's window is open is ignored.
void frmKestalMain::gridDoubleClicked(int page, int row) {
    if (doubleClickBusy_)
        return;
    doubleClickBusy_ = true;
    guarded(QStringLiteral("tdbVIS_DblClick"), [&] {
        const QString field = keyFieldOf(page);
        const kv::Value key = tdbVIS_[page]->value(row, field);
        if (key.isBlank())
            return;
        const kv::Value saved = page == PageFuture ? OpenBookingForm(key) : OpenVisitForm(key);
        if (!saved.isNull())
            PageVISSelectRecord(page, saved.toInt32(), field);
    });
    doubleClickBusy_ = false;
}

void frmKestalMain::PrintList(int page) {
    guarded(QStringLiteral("PrintList"), [&] {
        PageVISReload(page);
        const KestalReport report(*tdbVIS_[page], ReportHeader(page, kv::Clock::today()));
        report.preview(this);
    });
}

} // namespace kestal

// What the main window does with the rows of its lists: the entry windows it opens and
// the row it selects afterwards, book-out, cancelling a booking, the add button,
// double-clicks and printed lists.

#include "Clock.h"
#include "DataControl.h"
#include "DataGrid.h"
#include "KestalReport.h"
#include "PrintVisitBadge.h"
#include "Prompter.h"
#include "VisitRecords.h"
#include "frmKestalBooking.h"
#include "frmKestalMain.h"
#include "frmKestalVisit.h"
#include "mdlKestalMain.h"

#include <QPushButton>
#include <QTabBar>

namespace kestal {

namespace {

// The number an entry window hands back: a key that is not a non-zero number is none.
kv::Value savedNumber(const kv::Value& key) {
    return key.isNumeric() && !key.isNull() && key.toInt32() != 0 ? kv::Value(key.toInt32())
                                                                  : kv::Value::null();
}

// Runs an entry window set up by `setUp` and answers the key it saved (Null for none). The
// window is gone before the lists are marked to be read again, so a list re-read at once
// never meets it.
template <class Form, class SetUp, class SavedKey>
kv::Value runEntryWindow(frmKestalMain& owner, SetUp setUp, SavedKey savedKey) {
    bool changed = false;
    kv::Value saved;
    {
        Form form(&owner);
        setUp(form);
        form.setDataChanged(false);
        form.exec();
        changed = form.DataChanged();
        saved = savedNumber(savedKey(form));
    }
    if (changed)
        owner.PageVISMarkAllDirty(true);
    return saved;
}

} // namespace

kv::Value frmKestalMain::OpenVisitForm(const kv::Value& visitID) {
    return runEntryWindow<frmKestalVisit>(
        *this,
        [&](frmKestalVisit& form) {
            form.setVisitID(visitID);
            form.setBadgePrinted(false);
        },
        [](const frmKestalVisit& form) { return form.VisitID(); });
}

kv::Value frmKestalMain::OpenVisitFromBooking(const kv::Value& bookingID) {
    return runEntryWindow<frmKestalVisit>(
        *this, [&](frmKestalVisit& form) { form.setBookingID(bookingID); },
        [](const frmKestalVisit& form) { return form.VisitID(); });
}

// A new booking keeps its window's key property Null, so adding hands back nothing.
kv::Value frmKestalMain::OpenBookingForm(const kv::Value& bookingID) {
    return runEntryWindow<frmKestalBooking>(
        *this, [&](frmKestalBooking& form) { form.setBookingID(bookingID); },
        [](const frmKestalBooking& form) { return form.BookingID(); });
}

// The badge asks for the printer itself: cancelling it prints nothing.
void frmKestalMain::PrintVisitBadge(qint32 visitID) {
    kestal::PrintVisitBadge(visitID);
}

// The record an entry window saved is selected on the page it belongs to, which is shown
// first when another tab is selected (a converted booking is a visit on Current).
void frmKestalMain::openEntryWindow(Entry entry, const kv::Value& key, int page) {
    kv::Value saved;
    switch (entry) {
    case Entry::Visit:
        saved = OpenVisitForm(key);
        break;
    case Entry::VisitFromBooking:
        saved = OpenVisitFromBooking(key);
        break;
    case Entry::Booking:
        saved = OpenBookingForm(key);
        break;
    }
    if (saved.isNull())
        return;
    if (selectedPage() != page)
        selectTabOfPage(page);
    PageVISSelectRecord(page, saved.toInt32(), keyFieldOf(page));
}

void frmKestalMain::PageVISSetupCmdAdd(int page) {
    QPushButton* add = cmdAction_[1];
    add->setText(page == PageFuture ? QStringLiteral("Booking") : QStringLiteral("Visit"));
    // Insert adds from the keyboard; a caption set anew replaces the button's shortcut.
    add->setShortcut(QKeySequence(Qt::Key_Insert));
    add->setEnabled(page != PageHistory);
}

void frmKestalMain::cmdAddClicked() {
    guarded(QStringLiteral("cmdAction_Click"), [this] {
        const int page = selectedPage();
        if (page == PageCurrent)
            openEntryWindow(Entry::Visit, kv::Value::null(), PageCurrent);
        else if (page == PageFuture)
            openEntryWindow(Entry::Booking, kv::Value::null(), PageFuture);
    });
}

// A second double-click while the first one's window is open is ignored.
void frmKestalMain::gridDoubleClicked(int page, int row) {
    if (doubleClickBusy_)
        return;
    doubleClickBusy_ = true;
    guarded(QStringLiteral("tdbVIS_DblClick"), [&] {
        const kv::Value key = tdbVIS_[page]->value(row, keyFieldOf(page));
        if (!key.isBlank())
            openEntryWindow(page == PageFuture ? Entry::Booking : Entry::Visit, key, page);
    });
    doubleClickBusy_ = false;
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

void frmKestalMain::PrintList(int page) {
    guarded(QStringLiteral("PrintList"), [&] {
        PageVISNoteOutsideChanges();
        // The list of who is on site is read at the moment it is printed, whatever the
        // page showed: in an evacuation a visitor booked out a minute ago at another desk
        // must not be searched for.
        if (page == PageCurrent)
            pageDirty_[PageCurrent] = true;
        PageVISReload(page);
        // A list that could not be read has said so in its box; an empty or old report
        // would pass for the truth.
        if (pageDirty_[page])
            return;
        const KestalReport report(*tdbVIS_[page], ReportHeader(page, kv::Clock::today()));
        report.preview(this);
    });
}

} // namespace kestal

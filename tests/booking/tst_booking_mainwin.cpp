// The main window's booking commands through the real windows: adding from the Future
// page, "Edit" and the double-click on a booking, and a reception desk's day from the
// bookings to the history.
#include "ActionStrip.h"
#include "Clock.h"
#include "DataCombo.h"
#include "DataControl.h"
#include "DataGrid.h"
#include "DateInput.h"
#include "EntryWindows.h"
#include "KestalLookups.h"
#include "ProgramTest.h"
#include "TimeInput.h"
#include "WindowGestures.h"
#include "frmKestalBooking.h"
#include "frmKestalMain.h"
#include "frmKestalVisit.h"

#include <QFile>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QtTest>

using kestal::frmKestalBooking;
using kestal::frmKestalMain;
using kestal::frmKestalVisit;
using namespace testsupport;

namespace {
const QDate kToday(2026, 12, 7);
const QTime kNow(9, 15, 0);
const QDate kDayZero(1899, 12, 30);

} // namespace

class TstBookingMainWin : public MainWindowTest {
    Q_OBJECT
    qint32 acme_ = 0;

    // Runs a command of a row's popup menu; `act` works on the window it opens, if any.
    void command(int page, int row, const QString& entry,
                 const std::function<void(QWidget*)>& act = {}) {
        // Picks the entry from the row's popup menu, then waits for the popup timer to stop, which
        // is taken as the command having run.
        const auto run = [&] {
            withPopup([&] { rightClickRecordSelector(w_->tdbVIS(page), row); }, entry);
            QVERIFY(QTest::qWaitFor([&] { return !w_->tmrPopupMenu()->isActive(); }));
        };
        // With act, the command must open a modal window, which act drives before withModal is
        // verified.
        if (act)
            QVERIFY(withModal(run, act));
        else
            run();
    }
    // A booking for today at the given time, made with the Future page's add button.
    void book(const QString& visitor, const QTime& at) {
        // The Future page's add button opens the booking window. There the first company row is
        // chosen, the visitor name is typed, and "h" and "v" are typed to pick the only host and
        // the visit type.
        QVERIFY(withModal([&] { w_->cmdAction(1)->click(); },
                          [&](QWidget* modal) {
                              auto* form = qobject_cast<frmKestalBooking*>(modal);
                              QCOMPARE(form->windowTitle(), QStringLiteral("Add Booking"));
                              auto* lk = form->lookups();
                              lk->datVisits(0)->moveToRow(0);
                              QTest::keyClick(lk->tdbVIS()->view(), Qt::Key_Return);
                              QTest::keyClicks(lk->tcbVisit(1), visitor);
                              QTest::keyClicks(lk->tcbVisit(2), QStringLiteral("h"));
                              QTest::keyClicks(lk->tcbVisit(3), QStringLiteral("v"));
                              QVERIFY(form->tdtTime()->setValue(kToday));
                              QVERIFY(form->ttmTime()->setValue(QDateTime(kDayZero, at)));
                              pressOK(form);
                          }));
    }
    QStringList names(int page) {
        return columnTexts(w_->tdbVIS(page), QStringLiteral("VisitorName"));
    }

private slots:
    void init() {
        if (!startProgram(QDateTime(kToday, kNow)))
            return;
        acme_ = addCompany(QStringLiteral("Acme Ltd"));
        addVisitor(QStringLiteral("Ann"), acme_);
        addVisitor(QStringLiteral("Bob"), acme_);
        addHost(QStringLiteral("Hana Host"));
    }
    void cleanup() { closeProgram(); }

    void editingABooking_data() {
        QTest::addColumn<bool>("byMenu");
        QTest::newRow("Edit") << true;
        QTest::newRow("double-click") << false;
    }
    // The booking is opened, saved and selected on the Future page.
    void editingABooking() {
        QFETCH(bool, byMenu);
        fx_->addBooking(QStringLiteral("Ann"), QStringLiteral("Acme Ltd"), kToday.addDays(1),
                        QTime(9, 0));
        // The booking a day later sorts second, so it is in row 1 of the Future page.
        const qint32 bob = fx_->addBooking(QStringLiteral("Bob"), QStringLiteral("Acme Ltd"),
                                           kToday.addDays(2), QTime(10, 0));
        QVERIFY(showWindow());
        w_->tabVIS()->setCurrentIndex(1);
        QCOMPARE(w_->datVIS(1)->currentRow(), 0);
        const auto act = [&](QWidget* modal) {
            auto* form = qobject_cast<frmKestalBooking*>(modal);
            QCOMPARE(form->windowTitle(), QStringLiteral("Edit Booking"));
            QCOMPARE(form->BookingID().toInt32(), bob);
            QVERIFY(form->ttmTime()->setValue(QDateTime(kDayZero, QTime(11, 45))));
            pressOK(form);
        };
        if (byMenu)
            command(1, 1, QStringLiteral("Edit"), act);
        else
            QVERIFY(withModal(
                [&] { doubleClickCell(w_->tdbVIS(1), 1, QStringLiteral("VisitorName")); }, act));
        // After saving, the Future page's current row is the edited booking, and its stored time
        // is the new 11:45.
        QCOMPARE(w_->datVIS(1)->value(QStringLiteral("BookingID")).toInt32(), bob);
        QCOMPARE(w_->datVIS(1)->value(QStringLiteral("BookedTime")).toDateTime().time(),
                 QTime(11, 45));
        QCOMPARE(prompter().calls().size(), 0);
    }

    // A day at the desk: two visitors booked for today, one arrives and is signed in with
    // a badge, later leaves; the other booking is cancelled.
    void aDayAtTheDesk() {
        QVERIFY(showWindow());
        w_->tabVIS()->setCurrentIndex(1);
        book(QStringLiteral("Ann"), QTime(10, 0));
        book(QStringLiteral("Bob"), QTime(11, 0));
        // Both bookings are for today; listed by time, the 10:00 booking comes before the 11:00
        // one.
        QCOMPARE(names(1), (QStringList{"Ann", "Bob"}));

        // The clock is moved forward so the recorded sign-in time can be checked exactly.
        kv::Clock::setFixed(QDateTime(kToday, QTime(10, 2, 30)));
        const QString pdf = fx_->folder() + QStringLiteral("/ann.pdf");
        // A Yes is queued for the badge question, and the printer is set to write the PDF that is
        // read below.
        prompter().answer(kv::MsgResult::Yes); // "Print Badge?"
        prompter().answerPrinter(true, pdf);
        bool printed = false;
        command(1, 0, QStringLiteral("Convert to Visit..."), [&](QWidget* modal) {
            auto* form = qobject_cast<frmKestalVisit*>(modal);
            QCOMPARE(form->lookups()->tcbVisit(1)->listText(), QStringLiteral("Ann"));
            pressOK(form);
            printed = form->BadgePrinted();
        });
        QVERIFY(printed);
        QVERIFY(pdfText(pdf).contains(QStringLiteral("Ann")));
        // Converting a booking moves the window to page 0 with the new visit on it.
        QCOMPARE(w_->tabVIS()->currentIndex(), 0);
        QCOMPARE(names(0), QStringList{"Ann"});
        QCOMPARE(w_->datVIS(0)->value(QStringLiteral("TimeIn")).toDateTime().time(),
                 QTime(10, 2, 30));

        kv::Clock::setFixed(QDateTime(kToday, QTime(12, 40)));
        // Booking out opens no window; the visit leaves page 0 and appears on page 2 with the
        // clock's time as TimeOut.
        command(0, 0, QStringLiteral("Bookout Normal"));
        QCOMPARE(names(0), QStringList{});
        w_->tabVIS()->setCurrentIndex(2);
        QCOMPARE(names(2), QStringList{"Ann"});
        QCOMPARE(columnTexts(w_->tdbVIS(2), QStringLiteral("TimeOut")), QStringList{"12:40"});

        w_->tabVIS()->setCurrentIndex(1);
        QCOMPARE(names(1), QStringList{"Bob"});
        // Yes is queued to confirm the cancellation, which removes the last booking from the
        // Future page.
        prompter().answer(kv::MsgResult::Yes); // "Cancel future booking"
        command(1, 0, QStringLiteral("Cancel Future Booking"));
        QCOMPARE(names(1), QStringList{});
        // Every prompt during the day must have had a queued answer.
        QCOMPARE(prompter().unexpected(), 0);
    }
};

QTEST_MAIN(TstBookingMainWin)
#include "tst_booking_mainwin.moc"

// The booking window over a real data file: what counts as a change, the date limits,
// the checks on the way out and a save the file refuses.
#include "ActionStrip.h"
#include "Clock.h"
#include "DataCombo.h"
#include "DataControl.h"
#include "DataGrid.h"
#include "DateInput.h"
#include "EntryWindows.h"
#include "Format.h"
#include "KestalLookups.h"
#include "ProgramTest.h"
#include "TimeInput.h"
#include "WindowGestures.h"
#include "frmKestalBooking.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using kestal::frmKestalBooking;
using namespace testsupport;

namespace {
const QDate kToday(2026, 12, 7);
const QTime kNow(14, 30, 15);
// The date a time-only value is paired with when it is given to the time box.
const QDate kDayZero(1899, 12, 30);
} // namespace

class TstBookingForm : public EntryWindowTest<frmKestalBooking> {
    Q_OBJECT
    qint32 acme_ = 0;
    qint32 ann_ = 0;
    qint32 hana_ = 0;

    // DataChanged is cleared after loading the key, so only what the test does counts as a change;
    // waiting for exposure lets the key clicks reach the window.
    void open(const kv::Value& key) {
        w_ = std::make_unique<frmKestalBooking>();
        w_->setBookingID(key);
        w_->setDataChanged(false);
        w_->show();
        QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
    }
    // Finds the Acme row by its text in the company grid, chooses it with Return, and then sets
    // visitor, host and visit type through their bound values.
    void chooseAll() {
        const int row =
            gridTexts(lk()->tdbVIS(), QStringLiteral("CompanyName")).indexOf("Acme Ltd");
        lk()->datVisits(0)->moveToRow(row);
        QTest::keyClick(lk()->tdbVIS()->view(), Qt::Key_Return);
        lk()->tcbVisit(1)->setBoundValue(ann_);
        lk()->tcbVisit(2)->setBoundValue(hana_);
        lk()->tcbVisit(3)->setBoundValue(visitTypeID(QStringLiteral("V")));
    }
    // Reads one field straight from the data file, bypassing the window, by putting the field name
    // and key into the SQL text.
    kv::Value bookingField(qint32 id, const QString& field) {
        return firstValue(
            QStringLiteral("SELECT %1 FROM Bookings WHERE BookingID=%2").arg(field).arg(id), field);
    }
    qint32 bookingCount() {
        return firstValue(QStringLiteral("SELECT count(*) AS n FROM Bookings"), QStringLiteral("n"))
            .toInt32();
    }

private slots:
    void init() {
        // If the program cannot start, the rows below are not added.
        if (!startProgram(QDateTime(kToday, kNow)))
            return;
        acme_ = addCompany(QStringLiteral("Acme Ltd"));
        ann_ = addVisitor(QStringLiteral("Ann"), acme_);
        hana_ = addHost(QStringLiteral("Hana Host"));
    }
    void cleanup() { closeProgram(); }

    void anUntouchedNewBookingClosesQuietly_data() {
        QTest::addColumn<bool>("viaOK");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }
    void anUntouchedNewBookingClosesQuietly() {
        QFETCH(bool, viaOK);
        open(kv::Value::null());
        QCOMPARE(w_->windowTitle(), QStringLiteral("Add Booking"));
        QCOMPARE(lk()->tdbVIS()->column(QStringLiteral("CompanyName"))->caption(),
                 QStringLiteral("Select Company Name"));
        // Neither button may prompt on an untouched new booking, and nothing is written.
        viaOK ? ok() : cancel();
        QVERIFY(!w_->isVisible());
        QCOMPARE(prompter().calls().size(), 0);
        QVERIFY(!w_->DataChanged());
        QCOMPARE(bookingCount(), 0);
    }

    // By these rows, a new booking takes today up to 120 days ahead; a future booking may not move
    // earlier; and a past booking keeps its own date but not 121 days ahead.
    void dateLimits_data() {
        QTest::addColumn<int>("storedIn"); // days from today; 0: a new booking
        QTest::addColumn<int>("tryIn");
        QTest::addColumn<bool>("taken");
        QTest::newRow("new: yesterday") << 0 << -1 << false;
        QTest::newRow("new: today") << 0 << 0 << true;
        QTest::newRow("new: 120 days ahead") << 0 << 120 << true;
        QTest::newRow("new: 121 days ahead") << 0 << 121 << false;
        QTest::newRow("future: a day earlier") << 10 << 9 << false;
        QTest::newRow("future: a day later") << 10 << 11 << true;
        QTest::newRow("past: its own date") << -5 << -5 << true;
        QTest::newRow("past: 121 days ahead") << -5 << 121 << false;
    }
    void dateLimits() {
        QFETCH(int, storedIn);
        QFETCH(int, tryIn);
        QFETCH(bool, taken);
        qint32 id = 0;
        if (storedIn != 0)
            id = fx_->addBooking(QStringLiteral("Ann"), QStringLiteral("Acme Ltd"),
                                 kToday.addDays(storedIn), QTime(10, 0));
        open(id ? kv::Value(id) : kv::Value::null());
        if (storedIn != 0)
            QCOMPARE(w_->tdtTime()->text(), kv::Format(kToday.addDays(storedIn), "dd/mm/yy"));
        // A refused date must leave the box's value as it was before typing.
        const kv::Value before = w_->tdtTime()->value();
        // Typed as a user would.
        QLineEdit* editor = w_->tdtTime()->editor();
        editor->setFocus();
        editor->selectAll();
        QTest::keyClicks(editor, kv::Format(kToday.addDays(tryIn), "dd/mm/yy"));
        // Tab leaves the editor, and that is when the typed text is checked and either taken or
        // refused.
        QTest::keyClick(editor, Qt::Key_Tab);
        const kv::Value after = w_->tdtTime()->value();
        if (taken)
            QCOMPARE(after.toDateTime().date(), kToday.addDays(tryIn));
        else
            QCOMPARE(after, before);
    }

    // Clearing the time is a change; the same date and time typed again are not.
    void whatCountsAsAChange_data() {
        QTest::addColumn<bool>("clearTime");
        QTest::newRow("time cleared") << true;
        QTest::newRow("same date and time again") << false;
    }
    void whatCountsAsAChange() {
        QFETCH(bool, clearTime);
        const qint32 id = fx_->addBooking(QStringLiteral("Ann"), QStringLiteral("Acme Ltd"),
                                          kToday.addDays(3), QTime(10, 30));
        open(id);
        QCOMPARE(w_->windowTitle(), QStringLiteral("Edit Booking"));
        QCOMPARE(w_->ttmTime()->text(), QStringLiteral("10:30"));
        if (clearTime) {
            // F12 clears the time box, which counts as a change and brings up the save prompt when
            // the window is cancelled.
            QTest::keyClick(w_->ttmTime()->editor(), Qt::Key_F12);
        } else {
            // Clearing and then setting the same values shows that a change is judged by the
            // values at the end, not by edits made along the way.
            w_->tdtTime()->clear();
            w_->ttmTime()->clear();
            QVERIFY(w_->tdtTime()->setValue(kToday.addDays(3)));
            QVERIFY(w_->ttmTime()->setValue(QDateTime(kDayZero, QTime(10, 30))));
        }
        // No is queued so that a save prompt, if one comes, turns the save down.
        prompter().answer(kv::MsgResult::No);
        cancel();
        QVERIFY(!w_->isVisible());
        QCOMPARE(prompter().messages().size(), clearTime ? 1 : 0);
        if (clearTime)
            QCOMPARE(prompter().messages().first().text,
                     QStringLiteral("Data changed, do you wish to save?"));
    }

    void savingNeedsADateNotATime() {
        open(kv::Value::null());
        chooseAll();
        // OK is queued for the message about the missing date; the window must stay open after it.
        prompter().answer(kv::MsgResult::OK);
        ok();
        QCOMPARE(prompter().messages().size(), 1);
        QCOMPARE(prompter().messages().first().text, QStringLiteral("Please select a Booked Date"));
        QCOMPARE(prompter().messages().first().caption, QStringLiteral("Invalid Booking Record"));
        QVERIFY(w_->isVisible());

        QVERIFY(w_->tdtTime()->setValue(kToday.addDays(1)));
        ok();
        QVERIFY(!w_->isVisible());
        QVERIFY(w_->DataChanged());
        // The window's key stays Null for a new booking; the record holds the new key.
        QVERIFY(w_->BookingID().isNull());
        const qint32 id = w_->record().BookingID.toInt32();
        QVERIFY(id > 0);
        QCOMPARE(bookingField(id, QStringLiteral("BookedDate")).toDateTime().date(),
                 kToday.addDays(1));
        // The time was never given, so it is stored as Null while the date is saved.
        QVERIFY(bookingField(id, QStringLiteral("BookedTime")).isNull());
        QCOMPARE(bookingField(id, QStringLiteral("VisitorID")).toInt32(), ann_);
        QCOMPARE(bookingField(id, QStringLiteral("HostID")).toInt32(), hana_);
    }

    // A row the file refuses is reported, the save answers false and the window stays.
    void aRefusedSaveKeepsTheWindow() {
        // The trigger makes every insert into Bookings fail inside the database.
        executeNative(QStringLiteral("CREATE TRIGGER noBookings BEFORE INSERT ON Bookings "
                                     "BEGIN SELECT RAISE(ABORT, 'bookings closed'); END"));
        open(kv::Value::null());
        chooseAll();
        QVERIFY(w_->tdtTime()->setValue(kToday));
        // Two answers are queued because the refusal brings up two messages, one from the booking
        // save and one from the general save.
        prompter().answer(kv::MsgResult::OK);
        prompter().answer(kv::MsgResult::OK);
        ok();
        QCOMPARE(prompter().messages().size(), 2);
        QCOMPARE(prompter().messages().at(0).caption, QStringLiteral("BookingDataSave"));
        QCOMPARE(prompter().messages().at(1).caption, QStringLiteral("Data Save"));
        QVERIFY(w_->isVisible());
        // After a refused save, DataChanged stays false, so the main window would not see a
        // change.
        QVERIFY(!w_->DataChanged());
        QCOMPARE(bookingCount(), 0);
    }
};

QTEST_MAIN(TstBookingForm)
#include "tst_booking_form.moc"

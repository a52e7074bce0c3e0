// The visit window over a real data file: adding, editing and viewing visits, signing a
// booked visitor in, the questions on the way out, the badge, and the snapshot buttons.
#include "ActionStrip.h"
#include "Clock.h"
#include "DataCombo.h"
#include "DataControl.h"
#include "DataGrid.h"
#include "DateInput.h"
#include "EntryWindows.h"
#include "KestalLookups.h"
#include "PictureBox.h"
#include "ProgramTest.h"
#include "TimeInput.h"
#include "WindowGestures.h"
#include "frmKestalVisit.h"
#include "mdlKestalPictureUtils.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using kestal::frmKestalVisit;
using namespace testsupport;

namespace {
// A fixed clock handed to startProgram, so the DateIn and TimeIn a save writes can be compared
// exactly.
const QDate kToday(2026, 12, 7);
const QTime kNow(14, 30, 15);
// Compared character for character with the text of the box the failed save shows.
const QString kSaveFailed = QStringLiteral(
    "Save failed - please try again or contact system adminstrator of the problem persists");

// A plain-coloured image; the tests only need some picture to exist.
QImage somePicture() {
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image;
}
} // namespace

// Each test gets a fresh program and data file from init and loses them in cleanup. The IDs below
// belong to the rows init adds.
class TstVisitForm : public EntryWindowTest<frmKestalVisit> {
    Q_OBJECT
    qint32 acme_ = 0;
    qint32 ann_ = 0;
    qint32 hana_ = 0;
    qint32 typeV_ = 0;

    // Builds a new window on each call, so nothing carries over from an earlier open. Clearing
    // DataChanged before showing makes it reflect only what the test does afterwards. The tests
    // pass null for a new visit and a key for an existing one.
    void open(const kv::Value& visitID) {
        w_ = std::make_unique<frmKestalVisit>();
        w_->setVisitID(visitID);
        w_->setDataChanged(false);
        w_->show();
        QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
    }
    // Chooses the first `steps` of company, visitor, host and visit type.
    void choose(int steps = 4) {
        if (steps >= 1) {
            // The company is chosen by moving the grid's data to the "Acme Ltd" row and pressing
            // Enter in its view. Typing "an" reaches Ann, the only visitor init adds. Host and
            // visit type are set by bound value.
            const int row =
                gridTexts(lk()->tdbVIS(), QStringLiteral("CompanyName")).indexOf("Acme Ltd");
            lk()->datVisits(0)->moveToRow(row);
            QTest::keyClick(lk()->tdbVIS()->view(), Qt::Key_Return);
        }
        if (steps >= 2)
            QTest::keyClicks(lk()->tcbVisit(1), QStringLiteral("an"));
        if (steps >= 3)
            lk()->tcbVisit(2)->setBoundValue(hana_);
        if (steps >= 4)
            lk()->tcbVisit(3)->setBoundValue(typeV_);
    }
    // Texts of the message boxes shown so far, in the order they appeared.
    QStringList boxTexts() {
        QStringList out;
        for (const auto& m : prompter().messages())
            out << m.text;
        return out;
    }
    qint32 visitCount() {
        return firstValue(QStringLiteral("SELECT count(*) AS n FROM Visits"), QStringLiteral("n"))
            .toInt32();
    }

private slots:
    void init() {
        // Returns early if the program does not start, leaving every ID at 0.
        if (!startProgram(QDateTime(kToday, kNow)))
            return;
        acme_ = addCompany(QStringLiteral("Acme Ltd"));
        addCompany(QStringLiteral("Beta Corp"));
        ann_ = addVisitor(QStringLiteral("Ann"), acme_);
        hana_ = addHost(QStringLiteral("Hana Host"));
        typeV_ = visitTypeID(QStringLiteral("V"));
    }
    void cleanup() { closeProgram(); }

    // Answers are queued before cancel. The first goes to "Data changed, do you wish to save?" and
    // the OK to any box that follows. Yes tries to save, the missing company stops it and the
    // window stays. No closes without saving, and Cancel keeps the window.
    void cancelOnAFreshVisit_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("open");
        QTest::addColumn<QStringList>("boxes");
        const QString question = QStringLiteral("Data changed, do you wish to save?");
        QTest::newRow("yes: nothing chosen")
            << int(kv::MsgResult::Yes) << true
            << QStringList{question, QStringLiteral("Please select a Company")};
        QTest::newRow("no") << int(kv::MsgResult::No) << false << QStringList{question};
        QTest::newRow("cancel") << int(kv::MsgResult::Cancel) << true << QStringList{question};
    }
    // A new visit always counts as changed, even with nothing entered.
    void cancelOnAFreshVisit() {
        QFETCH(int, answer);
        QFETCH(bool, open);
        QFETCH(QStringList, boxes);
        this->open(kv::Value::null());
        QCOMPARE(w_->windowTitle(), QStringLiteral("Add Visit"));
        prompter().answer(kv::MsgResult(answer));
        prompter().answer(kv::MsgResult::OK);
        cancel();
        QCOMPARE(boxTexts(), boxes);
        const auto first = prompter().messages().first();
        QCOMPARE(first.caption, QStringLiteral("Data Changed"));
        QCOMPARE(first.buttons, kv::MsgButtons::YesNoCancel);
        QCOMPARE(first.icon, kv::MsgIcon::Question);
        if (boxes.size() > 1)
            QCOMPARE(prompter().messages().last().caption, QStringLiteral("Invalid Visit Record"));
        QCOMPARE(w_->isVisible(), open);
        // In every row nothing is saved and DataChanged ends false.
        QVERIFY(!w_->DataChanged());
        QCOMPARE(visitCount(), 0);
    }

    // `steps` choices are made, so the next one in the order company, visitor, host, visit type is
    // the one missing. Only that first missing choice is named.
    void theFirstMissingChoiceIsNamed_data() {
        QTest::addColumn<int>("steps");
        QTest::addColumn<QString>("missing");
        QTest::newRow("company") << 0 << "Company";
        QTest::newRow("visitor") << 1 << "Visitor";
        QTest::newRow("host") << 2 << "Host";
        QTest::newRow("visit type") << 3 << "Visit Type";
    }
    void theFirstMissingChoiceIsNamed() {
        QFETCH(int, steps);
        QFETCH(QString, missing);
        open(kv::Value::null());
        choose(steps);
        // Typed key by key, "ab" shows as "AB" in the registration box.
        txtType(QStringLiteral("ab"));
        prompter().answer(kv::MsgResult::OK);
        ok();
        QCOMPARE(boxTexts(), QStringList{QStringLiteral("Please select a ") + missing});
        QVERIFY(w_->isVisible());
        // The window shows what was entered.
        QCOMPARE(w_->txtVehicleReg()->text(), QStringLiteral("AB"));
        if (steps >= 1)
            QCOMPARE(lk()->txtVisit()->text(), QStringLiteral("Acme Ltd"));
        if (steps >= 2)
            QCOMPARE(lk()->tcbVisit(1)->boundValue().toInt32(), ann_);
    }

    // print answers "Print Badge?", and confirm answers the printer dialog, whose output goes to a
    // PDF in the fixture folder. A badge is printed only when both are true.
    void signingIn_data() {
        QTest::addColumn<bool>("print");
        QTest::addColumn<bool>("confirm");
        QTest::newRow("no badge") << false << false;
        QTest::newRow("badge printed") << true << true;
        QTest::newRow("printer cancelled") << true << false;
    }
    void signingIn() {
        QFETCH(bool, print);
        QFETCH(bool, confirm);
        open(kv::Value::null());
        choose();
        txtType(QStringLiteral("ab12 cde"));
        QCOMPARE(w_->txtVehicleReg()->text(), QStringLiteral("AB12 CDE"));
        const QString pdf = fx_->folder() + QStringLiteral("/badge.pdf");
        // With all four choices made, the badge question is the only box, so one queued answer is
        // enough.
        prompter().answer(print ? kv::MsgResult::Yes : kv::MsgResult::No);
        prompter().answerPrinter(confirm, pdf);
        ok();

        QVERIFY(!w_->isVisible());
        // After the save, DataChanged is true even though the window has closed.
        QVERIFY(w_->DataChanged());
        QCOMPARE(w_->BadgePrinted(), print && confirm);
        QCOMPARE(boxTexts(), QStringList{QStringLiteral("Print Badge?")});
        QCOMPARE(prompter().messages().first().caption, QStringLiteral("Print Badge"));
        QCOMPARE(prompter().messages().first().buttons, kv::MsgButtons::YesNo);
        const qint32 id = w_->VisitID().toInt32();
        QVERIFY(id > 0);
        QCOMPARE(fx_->visitField(id, QStringLiteral("VisitorID")).toInt32(), ann_);
        QCOMPARE(fx_->visitField(id, QStringLiteral("HostID")).toInt32(), hana_);
        QCOMPARE(fx_->visitField(id, QStringLiteral("VTID")).toInt32(), typeV_);
        QCOMPARE(fx_->visitField(id, QStringLiteral("VehicleReg")).toText(),
                 QStringLiteral("AB12 CDE"));
        QCOMPARE(fx_->visitField(id, QStringLiteral("DateIn")).toDateTime().date(), kToday);
        // Both values match the fixed clock given to startProgram.
        QCOMPARE(fx_->visitField(id, QStringLiteral("TimeIn")).toDateTime().time(), kNow);
        QVERIFY(!fx_->visitField(id, QStringLiteral("Archive")).toBool());
        // The PDF exists only when the badge was printed, and then it contains the visitor's name.
        QCOMPARE(QFile::exists(pdf), print && confirm);
        if (print && confirm)
            QVERIFY(pdfText(pdf).contains(QStringLiteral("Ann")));
    }

    // OK on an edited visit that nothing changed in closes at once.
    void unchangedEditClosesAtOnce() {
        const qint32 id =
            fx_->addVisit(QStringLiteral("Ann"), QStringLiteral("Acme Ltd"), kToday, QTime(9, 0));
        open(id);
        QCOMPARE(w_->windowTitle(), QStringLiteral("Edit Visit"));
        QCOMPARE(w_->ttmTime(0)->text(), QStringLiteral("09:00"));
        QCOMPARE(w_->tdtTime(0)->text(), QStringLiteral("07/12/26"));
        QVERIFY(w_->ttmTime(1)->isEmpty());
        // A registration that differs only in letter case (pasted) is no change.
        w_->txtVehicleReg()->setText(QStringLiteral("ab12 cde"));
        // No box is asked and nothing is written, so the stored registration keeps its upper case.
        ok();
        QVERIFY(!w_->isVisible());
        QCOMPARE(prompter().calls().size(), 0);
        QVERIFY(!w_->DataChanged());
        QCOMPARE(fx_->visitField(id, QStringLiteral("VehicleReg")).toText(),
                 QStringLiteral("AB12 CDE"));
    }

    // Cancel after a real change asks whether to save. On Yes the save goes on to ask the badge
    // question, which the second queued No answers. Yes therefore shows two boxes and No shows
    // one.
    void cancelOnAChangedEdit_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("no: closes unsaved") << false;
        QTest::newRow("yes: saves, asks for the badge") << true;
    }
    void cancelOnAChangedEdit() {
        QFETCH(bool, yes);
        const qint32 id = fx_->addVisit(QStringLiteral("Ann"), QStringLiteral("Acme Ltd"),
                                        kToday.addDays(-1), QTime(9, 0));
        open(id);
        w_->txtVehicleReg()->setText(QStringLiteral("XY99 ZZZ"));
        prompter().answer(yes ? kv::MsgResult::Yes : kv::MsgResult::No);
        prompter().answer(kv::MsgResult::No);
        cancel();
        QVERIFY(!w_->isVisible());
        QCOMPARE(w_->DataChanged(), yes);
        QCOMPARE(boxTexts().size(), yes ? 2 : 1);
        QCOMPARE(fx_->visitField(id, QStringLiteral("VehicleReg")).toText(),
                 yes ? QStringLiteral("XY99 ZZZ") : QStringLiteral("AB12 CDE"));
        // An edit keeps the time the visitor came in.
        QCOMPARE(fx_->visitField(id, QStringLiteral("DateIn")).toDateTime().date(),
                 kToday.addDays(-1));
        // Saving an edit keeps the visit's key.
        QCOMPARE(w_->VisitID().toInt32(), id);
    }

    // A key with no visit behind it opens an empty "Edit Visit", whose save adds a visit.
    void aKeyWithoutAVisitAdds() {
        // 4242 has no visit in the fresh file. The title still says "Edit Visit", but the save
        // inserts a new row with its own key and today's DateIn.
        open(4242);
        QCOMPARE(w_->windowTitle(), QStringLiteral("Edit Visit"));
        QCOMPARE(lk()->txtVisit()->text(), QString());
        choose();
        // The single No answers the badge question.
        prompter().answer(kv::MsgResult::No);
        ok();
        QVERIFY(!w_->isVisible());
        const qint32 id = w_->VisitID().toInt32();
        QVERIFY(id > 0 && id != 4242);
        QCOMPARE(fx_->visitField(id, QStringLiteral("DateIn")).toDateTime().date(), kToday);
    }

    // Opening from a booking fills in the company and visitor and starts a new record. Saving then
    // adds the visit and removes the booking.
    void signingABookingIn() {
        const qint32 booking =
            fx_->addBooking(QStringLiteral("Ann"), QStringLiteral("Acme Ltd"), kToday, kNow);
        w_ = std::make_unique<frmKestalVisit>();
        w_->setBookingID(booking);
        w_->show();
        QCOMPARE(w_->windowTitle(), QStringLiteral("Add Visit"));
        QCOMPARE(lk()->txtVisit()->text(), QStringLiteral("Acme Ltd"));
        QCOMPARE(lk()->tcbVisit(1)->listText(), QStringLiteral("Ann"));
        QVERIFY(w_->record().IsNew);
        prompter().answer(kv::MsgResult::No);
        ok();
        QVERIFY(!w_->isVisible());
        QVERIFY(!fx_->bookingExists(booking));
        QCOMPARE(fx_->visitField(w_->VisitID().toInt32(), QStringLiteral("VisitorID")).toInt32(),
                 ann_);
    }

    // A save the file refuses keeps the booking and the window; once the cause is gone the
    // same window saves.
    void aRefusedSaveKeepsTheBooking() {
        const qint32 booking =
            fx_->addBooking(QStringLiteral("Ann"), QStringLiteral("Acme Ltd"), kToday, kNow);
        // The trigger aborts every insert into Visits, so the data file itself refuses the save.
        executeNative(QStringLiteral("CREATE TRIGGER noVisits BEFORE INSERT ON Visits "
                                     "BEGIN SELECT RAISE(ABORT, 'visits closed'); END"));
        w_ = std::make_unique<frmKestalVisit>();
        w_->setBookingID(booking);
        w_->show();
        prompter().answer(kv::MsgResult::OK);
        // Two OKs, one for each box the failed save shows.
        prompter().answer(kv::MsgResult::OK);
        ok();
        QCOMPARE(prompter().messages().size(), 2);
        // The first box has the caption "VisitDataSave". The second shows the save-failed text
        // under "Data Save".
        QCOMPARE(prompter().messages().at(0).caption, QStringLiteral("VisitDataSave"));
        QCOMPARE(prompter().messages().at(1).text, kSaveFailed);
        QCOMPARE(prompter().messages().at(1).caption, QStringLiteral("Data Save"));
        QVERIFY(w_->isVisible());
        // After the refusal DataChanged is false and VisitID is still null, so no saved visit is
        // reported, and the booking is kept.
        QVERIFY(!w_->DataChanged());
        QVERIFY(w_->VisitID().isNull());
        QVERIFY(fx_->bookingExists(booking));
        QCOMPARE(visitCount(), 0);

        // With the trigger gone, the same window is saved again. The No answers the badge
        // question, and the save now adds one visit and removes the booking.
        executeNative(QStringLiteral("DROP TRIGGER noVisits"));
        prompter().clear();
        prompter().answer(kv::MsgResult::No);
        ok();
        QVERIFY(!w_->isVisible());
        QVERIFY(!fx_->bookingExists(booking));
        QCOMPARE(visitCount(), 1);
    }

    // An archived visit is shown read-only and closes without a question.
    void anArchivedVisitIsOnlyShown() {
        const qint32 id = fx_->addVisit(QStringLiteral("Ann"), QStringLiteral("Acme Ltd"), kToday,
                                        QTime(9, 0), QStringLiteral("N"));
        open(id);
        QCOMPARE(w_->windowTitle(), QStringLiteral("View Visit"));
        QCOMPARE(w_->ttmTime(1)->text(), QStringLiteral("10:00"));
        // All three choice combos are locked and the registration is read-only. The add, edit and
        // two snapshot buttons are disabled.
        for (int i = 1; i <= 3; ++i)
            QVERIFY(lk()->tcbVisit(i)->isLocked());
        QVERIFY(w_->txtVehicleReg()->isReadOnly());
        QVERIFY(!lk()->cmdAdd(0)->isEnabled());
        QVERIFY(!lk()->cmdEdit(2)->isEnabled());
        QVERIFY(!w_->cmdSnapshot(1)->isEnabled());
        QVERIFY(!w_->cmdSnapshot(2)->isEnabled());
        // The grid does not choose another company.
        lk()->datVisits(0)->moveToRow(1);
        // Enter on another grid row leaves the record's company as Acme Ltd.
        QTest::keyClick(lk()->tdbVIS()->view(), Qt::Key_Return);
        QCOMPARE(w_->record().CompanyID, acme_);
        cancel();
        QVERIFY(!w_->isVisible());
        // Cancel closes the window without showing any box.
        QCOMPARE(prompter().calls().size(), 0);
    }

    void clearingTheStoredSnapshot_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("no keeps it") << false;
        QTest::newRow("yes deletes it at once") << true;
    }
    // A picture is stored for Ann before the window opens. It shows once choose(2) has picked the
    // visitor, and the clear button is enabled only while a stored picture is shown.
    void clearingTheStoredSnapshot() {
        QFETCH(bool, yes);
        forms::PictureBox source;
        source.setPicture(somePicture());
        QVERIFY(kestal::KestalVisitorPictureSave(ann_, source));
        const QString file = kestal::VisitorPictureFile(ann_, QStringLiteral("bmp"));
        open(kv::Value::null());
        QVERIFY(!w_->cmdSnapshot(0)->isEnabled());
        choose(2);
        QVERIFY(!w_->imgSnapshotStored()->Picture().isNull());
        QVERIFY(w_->cmdSnapshot(0)->isEnabled());
        prompter().answer(yes ? kv::MsgResult::Yes : kv::MsgResult::No);
        w_->cmdSnapshot(0)->click();
        const auto box = prompter().messages().first();
        QCOMPARE(box.caption, QStringLiteral("Clear Stored Snapshot"));
        QCOMPARE(box.defaultButton, 2);
        // Yes deletes the file at once, before any save, and disables the clear button; No leaves
        // both as they were.
        QCOMPARE(QFile::exists(file), !yes);
        QCOMPARE(w_->cmdSnapshot(0)->isEnabled(), !yes);
        // Cancel does not bring it back.
        prompter().answer(kv::MsgResult::No);
        cancel();
        QCOMPARE(QFile::exists(file), !yes);
    }

    // captured says whether a picture is put in the capture box first. save answers the save
    // question asked on cancel.
    void storingACapture_data() {
        QTest::addColumn<bool>("captured");
        QTest::addColumn<bool>("save");
        QTest::newRow("capture saved") << true << true;
        QTest::newRow("capture discarded") << true << false;
        QTest::newRow("nothing captured") << false << true;
    }
    // A stored capture is written as the visitor's picture only by a save; storing before
    // any capture empties the box and writes nothing.
    void storingACapture() {
        QFETCH(bool, captured);
        QFETCH(bool, save);
        open(kv::Value::null());
        choose();
        if (captured)
            w_->imgSnapshotCaptured()->setPixmap(QPixmap::fromImage(somePicture()));
        // Storing marks a snapshot as pending either way. With nothing captured, the stored box is
        // emptied and the clear button disabled.
        w_->cmdSnapshot(2)->click();
        QVERIFY(w_->SnapshotPending());
        QCOMPARE(w_->imgSnapshotStored()->Picture().isNull(), !captured);
        QCOMPARE(w_->cmdSnapshot(0)->isEnabled(), captured);
        prompter().answer(save ? kv::MsgResult::Yes : kv::MsgResult::No);
        // This No answers the badge question that follows a Yes; after a No it goes unused.
        prompter().answer(kv::MsgResult::No);
        cancel();
        QVERIFY(!w_->isVisible());
        QCOMPARE(w_->DataChanged(), save);
        const QString file = kestal::VisitorPictureFile(ann_, QStringLiteral("bmp"));
        // The picture file appears only when a capture was stored and the visit was saved.
        QCOMPARE(QFile::exists(file), captured && save);
    }

private:
    // Key clicks, unlike setText, go through the registration box's typing path, which is what
    // upper-cases the text in these tests.
    void txtType(const QString& text) { QTest::keyClicks(w_->txtVehicleReg(), text); }
};

QTEST_MAIN(TstVisitForm)
#include "tst_visit_form.moc"

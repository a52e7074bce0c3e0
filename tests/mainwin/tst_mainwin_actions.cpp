// Row actions of the main window: the popup menus of the record selectors, book-out,
// cancelling a booking, and right-clicks that must not open anything.
#include "Clock.h"
#include "DataControl.h"
#include "DataGrid.h"
#include "ProgramTest.h"
#include "RecordsetModel.h"
#include "WindowGestures.h"
#include "frmKestalMain.h"
#include "mdlKestalMain.h"

#include <QTabBar>
#include <QTimer>
#include <QtTest>

using kestal::frmKestalMain;
using namespace testsupport;

namespace {
// startProgram sets the program's clock to this date and time, so book-outs must record exactly
// kToday and kNow.
const QDate kToday(2026, 12, 7);
const QTime kNow(14, 30, 15);
} // namespace

// Each slot starts the program with the fixed clock, adds its rows before showWindow so the first
// read of the lists sees them, then drives the grids by mouse and checks the database and the
// prompts.
class TstMainWinActions : public MainWindowTest {
    Q_OBJECT

    // Chooses an entry of the popup menu of a row and lets the chosen command run; nothing
    // is reported as shown when the command never ran.
    PopupSeen choose(int page, int row, const QString& entry) {
        const PopupSeen seen =
            withPopup([&] { rightClickRecordSelector(w_->tdbVIS(page), row); }, entry);
        // The chosen command runs only once tmrPopupMenu stops; qWaitFor gives up after its
        // default five seconds, and an empty PopupSeen then fails the caller's shown check.
        const bool ran = QTest::qWaitFor([&] { return !w_->tmrPopupMenu()->isActive(); });
        return ran ? seen : PopupSeen{};
    }

private slots:
    // init and cleanup run around every test function, so no test sees another's rows or windows.
    void init() { startProgram(QDateTime(kToday, kNow)); }
    void cleanup() { closeProgram(); }

    void popupMenus_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("enabled");
        // Each page gets exactly one row from popupMenus: Ann on site for Current, Cat's booking
        // tomorrow for Future, Bob booked out with "N" for History. Row 0 is therefore that row,
        // and every entry is expected to be enabled.
        QTest::newRow("current") << 0
                                 << QStringList{"Edit...", "Bookout Normal", "Bookout Admin",
                                                "Re-print Badge"}
                                 << QStringList{"Edit...", "Bookout Normal", "Bookout Admin",
                                                "Re-print Badge"};
        QTest::newRow("future") << 1
                                << QStringList{"Edit", "Convert to Visit...",
                                               "Cancel Future Booking"}
                                << QStringList{"Edit", "Convert to Visit...",
                                               "Cancel Future Booking"};
        QTest::newRow("history") << 2 << QStringList{"View..."} << QStringList{"View..."};
    }
    void popupMenus() {
        QFETCH(int, page);
        QFETCH(QStringList, entries);
        QFETCH(QStringList, enabled);
        fx_->addVisit(QStringLiteral("Ann"), QStringLiteral("Acme"), kToday, QTime(8, 0));
        fx_->addVisit(QStringLiteral("Bob"), QStringLiteral("Acme"), kToday, QTime(8, 0),
                      QStringLiteral("N"));
        fx_->addBooking(QStringLiteral("Cat"), QStringLiteral("Acme"), kToday.addDays(1),
                        QTime(8, 0));
        QVERIFY(showWindow());
        selectTab(page);
        // An empty choice picks nothing, so the menu is only dismissed and no command changes the
        // data.
        const PopupSeen seen = choose(page, 0, QString());
        QVERIFY(seen.shown);
        QCOMPARE(seen.entries, entries);
        QCOMPARE(seen.enabled, enabled);
        // The window records which grid and data control the popup came from.
        QCOMPARE(w_->PopupGrid(), w_->tdbVIS(page));
        QCOMPARE(w_->PopupData(), w_->datVIS(page));
        QCOMPARE(fx_->prompter().calls().size(), 0);
    }

    void bookOut_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("admin");
        QTest::newRow("normal") << "Bookout Normal"
                                << "N" << false;
        QTest::newRow("admin") << "Bookout Admin"
                               << "A" << true;
    }
    // The visit of the row that was right-clicked leaves Current for History; its neighbour
    // stays.
    void bookOut() {
        QFETCH(QString, entry);
        QFETCH(QString, mode);
        QFETCH(bool, admin);
        const qint32 ann =
            fx_->addVisit(QStringLiteral("Ann"), QStringLiteral("Acme"), kToday, QTime(8, 0));
        const qint32 bob =
            fx_->addVisit(QStringLiteral("Bob"), QStringLiteral("Acme"), kToday, QTime(9, 0));
        QVERIFY(showWindow());
        // The current row stays 0 while row 1 is right-clicked, so the book-out has to act on the
        // clicked row and not on the current one.
        QCOMPARE(w_->datVIS(0)->currentRow(), 0);
        QVERIFY(choose(0, 1, entry).shown);

        QCOMPARE(fx_->visitField(bob, QStringLiteral("BookoutMode")).toText(), mode);
        QCOMPARE(fx_->visitField(bob, QStringLiteral("AdminBookOut")).toBool(), admin);
        QVERIFY(fx_->visitField(bob, QStringLiteral("Archive")).toBool());
        QCOMPARE(fx_->visitField(bob, QStringLiteral("DateOut")).toDateTime().date(), kToday);
        QCOMPARE(fx_->visitField(bob, QStringLiteral("TimeOut")).toDateTime().time(), kNow);
        QVERIFY(!fx_->visitField(ann, QStringLiteral("Archive")).toBool());
        QVERIFY(fx_->visitField(ann, QStringLiteral("DateOut")).isNull());

        // The Current list was read again at once.
        QCOMPARE(columnTexts(w_->tdbVIS(0), QStringLiteral("VisitorName")), QStringList{"Ann"});
        selectTab(2);
        QCOMPARE(columnTexts(w_->tdbVIS(2), QStringLiteral("VisitorName")), QStringList{"Bob"});
        QCOMPARE(columnTexts(w_->tdbVIS(2), QStringLiteral("BookoutMode")), QStringList{mode});
        // kToday, 7 December 2026, is shown in the two-digit day/month/year format.
        QCOMPARE(columnTexts(w_->tdbVIS(2), QStringLiteral("DateOut")), QStringList{"07/12/26"});
        QCOMPARE(fx_->prompter().calls().size(), 0);
    }

    // A row that vanished before its command ran is left alone, without a box.
    void aVanishedRowIsLeftAlone() {
        const qint32 ann =
            fx_->addVisit(QStringLiteral("Ann"), QStringLiteral("Acme"), kToday, QTime(8, 0));
        QVERIFY(showWindow());
        // The address of the listed recordset is kept so the test can prove later that the Current
        // list was not read again.
        const dao::Recordset* listed = w_->datVIS(0)->recordset();
        // The visit is deleted behind the window's back, so the row is still listed but no longer
        // stored.
        kestal::SystemDB.Database->Execute(
            QStringLiteral("DELETE * FROM Visits WHERE VisitID=%1").arg(ann));
        QVERIFY(choose(0, 0, QStringLiteral("Bookout Normal")).shown);
        // Booking out the vanished row does not bring the visit back.
        QVERIFY(fx_->visitField(ann, QStringLiteral("VisitID")).isNull());
        QCOMPARE(w_->datVIS(0)->recordset(), listed);
        // After the command runs, the popup's page and item are cleared to -1.
        QCOMPARE(w_->PopupPage(), -1);
        QCOMPARE(w_->PopupItem(), -1);
        QCOMPARE(fx_->prompter().calls().size(), 0);
    }

    // Booking out a visit that is not there changes nothing but still marks the lists it
    // would have changed.
    void bookOutOfAMissingVisit() {
        QVERIFY(showWindow());
        QVERIFY(!w_->PageDirty(0));
        // No rows were added, so no visit has ID 4242.
        w_->BookOutVisit(4242, true);
        QVERIFY(fx_->visitField(4242, QStringLiteral("VisitID")).isNull());
        // Current and History, pages 0 and 2, are both marked for reading again even though
        // nothing changed.
        QVERIFY(w_->PageDirty(0));
        QVERIFY(w_->PageDirty(2));
        QCOMPARE(fx_->prompter().calls().size(), 0);
    }

    void cancelBooking_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("no keeps it") << false;
        QTest::newRow("yes deletes it") << true;
    }
    void cancelBooking() {
        QFETCH(bool, yes);
        const qint32 ann = fx_->addBooking(QStringLiteral("Ann"), QStringLiteral("Acme"),
                                           kToday.addDays(2), QTime(10, 0));
        // Bob's booking is the later one and is expected at row 1 of the Future list, behind
        // Ann's.
        const qint32 bob = fx_->addBooking(QStringLiteral("Bob"), QStringLiteral("Acme"),
                                           kToday.addDays(3), QTime(11, 0));
        QVERIFY(showWindow());
        selectTab(1);
        // The answer is scripted before the box appears, since the box is asked for while the
        // command runs.
        fx_->prompter().answer(yes ? kv::MsgResult::Yes : kv::MsgResult::No);
        QVERIFY(choose(1, 1, QStringLiteral("Cancel Future Booking")).shown);

        const QList<kv::MessageRequest> boxes = fx_->prompter().messages();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, QStringLiteral("Cancel future booking"));
        QCOMPARE(boxes[0].caption, QStringLiteral("Cancel Future Booking"));
        QCOMPARE(boxes[0].icon, kv::MsgIcon::Question);
        QCOMPARE(boxes[0].buttons, kv::MsgButtons::YesNo);
        QCOMPARE(boxes[0].defaultButton, 2);
        // Every prompt the command made was one the script expected.
        QCOMPARE(fx_->prompter().unexpected(), 0);

        QVERIFY(fx_->bookingExists(ann));
        QCOMPARE(fx_->bookingExists(bob), !yes);
        const QStringList listed = columnTexts(w_->tdbVIS(1), QStringLiteral("VisitorName"));
        // After a yes, the Future list is read again and only Ann's booking is left.
        QCOMPARE(listed, (yes ? QStringList{"Ann"} : QStringList{"Ann", "Bob"}));
    }

    void rightClickOnDataCellOpensNothing_data() {
        QTest::addColumn<int>("page");
        QTest::newRow("current") << 0;
        QTest::newRow("future") << 1;
    }
    void rightClickOnDataCellOpensNothing() {
        QFETCH(int, page);
        fx_->addVisit(QStringLiteral("Ann"), QStringLiteral("Acme"), kToday, QTime(8, 0));
        fx_->addBooking(QStringLiteral("Bob"), QStringLiteral("Acme"), kToday.addDays(1),
                        QTime(8, 0));
        QVERIFY(showWindow());
        selectTab(page);
        // A right-click on a data cell, not on the record selector, must neither open a menu nor
        // start tmrPopupMenu.
        const PopupSeen seen =
            withPopup([&] { rightClickCell(w_->tdbVIS(page), 0, QStringLiteral("VisitorName")); });
        QVERIFY(!seen.shown);
        QVERIFY(!w_->tmrPopupMenu()->isActive());
        QCOMPARE(fx_->prompter().calls().size(), 0);
    }

    // "Re-print Badge" asks for the printer and prints the badge of the row right-clicked;
    // a cancelled choice prints nothing.
    void reprintBadge_data() {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("printed") << true;
        QTest::newRow("cancelled") << false;
    }
    void reprintBadge() {
        QFETCH(bool, confirm);
        fx_->addVisit(QStringLiteral("Ann"), QStringLiteral("Acme"), kToday, QTime(8, 0));
        fx_->addVisit(QStringLiteral("Bob"), QStringLiteral("Acme"), kToday, QTime(9, 0));
        const QString pdf = fx_->folder() + QStringLiteral("badge.pdf");
        // The printer choice is scripted before the window opens: confirm decides whether the
        // badge goes to the PDF file.
        fx_->prompter().answerPrinter(confirm, pdf);
        QVERIFY(showWindow());
        QVERIFY(choose(0, 1, QStringLiteral("Re-print Badge")).shown);
        // Exactly one prompt, the printer choice, is made whether it is confirmed or cancelled.
        QCOMPARE(fx_->prompter().calls().size(), 1);
        QCOMPARE(fx_->prompter().calls()[0].kind, kv::ScriptedPrompter::Call::Kind::Printer);
        QCOMPARE(QFile::exists(pdf), confirm);
        if (confirm) {
            const QString text = pdfText(pdf);
            // Bob's name without Ann's shows that the badge of the clicked row 1 was printed; the
            // text is printed when the check fails.
            QVERIFY2(text.contains(QStringLiteral("Bob")) && !text.contains(QStringLiteral("Ann")),
                     qPrintable(text));
        }
    }
};

// QTEST_MAIN creates the application and runs each private slot, with its data rows, between init
// and cleanup.
QTEST_MAIN(TstMainWinActions)
#include "tst_mainwin_actions.moc"

// The main window's visit commands: the add button (and its key), double-clicks on the
// Current and History lists, "Edit...", "View..." and "Convert to Visit...", each followed
// by the row it saved being selected; and one sign-in made with the keyboard alone.
#include "ActionStrip.h"
#include "Clock.h"
#include "DataCombo.h"
#include "DataControl.h"
#include "DataGrid.h"
#include "EntryWindows.h"
#include "KestalLookups.h"
#include "ProgramTest.h"
#include "WindowGestures.h"
#include "frmKestalMain.h"
#include "frmKestalVisit.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QtTest>

using kestal::frmKestalMain;
using kestal::frmKestalVisit;
using namespace testsupport;

namespace {
const QDate kToday(2026, 12, 7);
const QTime kNow(14, 30, 15);
} // namespace

class TstVisitMainWin : public MainWindowTest {
    Q_OBJECT
    qint32 acme_ = 0;

    qint32 currentKey(int page, const QString& field = QStringLiteral("VisitID")) {
        return w_->datVIS(page)->value(field).toInt32();
    }
    // Opens the row popup menu of a page and chooses an entry; `act` works on the modal
    // window the entry opens. False when no window opened.
    bool chooseWithWindow(int page, int row, const QString& entry,
                          const std::function<void(frmKestalVisit*)>& act) {
        return withModal(
            [&] {
                withPopup([&] { rightClickRecordSelector(w_->tdbVIS(page), row); }, entry);
                QVERIFY(QTest::qWaitFor([&] { return !w_->tmrPopupMenu()->isActive(); }));
            },
            [&](QWidget* modal) { act(qobject_cast<frmKestalVisit*>(modal)); });
    }

private slots:
    void init() {
        if (!startProgram(QDateTime(kToday, kNow)))
            return;
        acme_ = addCompany(QStringLiteral("Acme Ltd"));
        addCompany(QStringLiteral("Acorn Supplies"));
        addVisitor(QStringLiteral("Alan"), acme_);
        addVisitor(QStringLiteral("Ann"), acme_);
        addHost(QStringLiteral("Hana Host"));
        addHost(QStringLiteral("Bert Host"));
    }
    void cleanup() { closeProgram(); }

    // A returning visitor of a known company, a known host, type V, no vehicle: keys only,
    // from the main window to the badge question.
    void keyboardOnlySignIn() {
        fx_->addVisit(QStringLiteral("Bob"), QStringLiteral("Acme Ltd"), kToday, QTime(8, 0));
        QVERIFY(showWindow());
        QStringList keys;
        const auto press = [&](QWidget* to, const QString& name, Qt::Key key, char text = 0) {
            keys << name;
            if (text)
                QTest::keyClick(to, text);
            else
                QTest::keyClick(to, key);
        };
        prompter().answer(kv::MsgResult::No); // "Print Badge?"
        bool finished = false;
        const bool opened = withModal(
            [&] {
                press(w_->tdbVIS(0)->view(), "Insert", Qt::Key_Insert);
                // A button pressed by its key clicks a moment later, as it shows the press.
                QVERIFY(QTest::qWaitFor([&] { return finished; }));
            },
            [&](QWidget* modal) {
                finished = true;
                // Keys go to the window being signed in: on a loaded machine the
                // application's focus can still be on the main window's list, where Enter
                // would open a second window.
                const auto typed = [&](const QString& text) {
                    for (const QChar c : text)
                        press(modal->focusWidget(), QString(c), Qt::Key_unknown, c.toLatin1());
                };
                const auto key = [&](const QString& name, Qt::Key k) {
                    press(modal->focusWidget(), name, k);
                };
                modal->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(modal));
                QVERIFY(modal->focusWidget());
                typed(QStringLiteral("ac*"));
                key(QStringLiteral("Enter"), Qt::Key_Return); // the companies found
                key(QStringLiteral("Enter"), Qt::Key_Return); // Acme Ltd chosen
                typed(QStringLiteral("an"));                  // Ann
                key(QStringLiteral("Tab"), Qt::Key_Tab);
                typed(QStringLiteral("h")); // Hana Host
                key(QStringLiteral("Tab"), Qt::Key_Tab);
                typed(QStringLiteral("v"));                   // Visitor
                key(QStringLiteral("Enter"), Qt::Key_Return); // OK
            });
        QVERIFY(opened);
        qInfo("%lld keys: %s", static_cast<long long>(keys.size()),
              qPrintable(keys.join(QLatin1Char(' '))));
        QVERIFY(keys.size() <= 15);
        QCOMPARE(prompter().messages().size(), 1);
        QCOMPARE(prompter().messages().first().text, QStringLiteral("Print Badge?"));

        const qint32 id = currentKey(0);
        QVERIFY(id > 0);
        QCOMPARE(columnTexts(w_->tdbVIS(0), QStringLiteral("VisitorName")),
                 (QStringList{"Bob", "Ann"}));
        QCOMPARE(w_->datVIS(0)->value(QStringLiteral("CompanyName")).toText(),
                 QStringLiteral("Acme Ltd"));
        QCOMPARE(w_->datVIS(0)->value(QStringLiteral("HostName")).toText(),
                 QStringLiteral("Hana Host"));
        QCOMPARE(w_->datVIS(0)->value(QStringLiteral("VTIndicator")).toText(), QStringLiteral("V"));
        QVERIFY(fx_->visitField(id, QStringLiteral("VehicleReg")).isNull());
    }

    // Closing the window without saving leaves every list as it was and selects nothing.
    void addingNothingChangesNothing() {
        fx_->addVisit(QStringLiteral("Ann"), QStringLiteral("Acme Ltd"), kToday, QTime(8, 0));
        fx_->addVisit(QStringLiteral("Bob"), QStringLiteral("Acme Ltd"), kToday, QTime(9, 0));
        QVERIFY(showWindow());
        w_->datVIS(0)->moveToRow(1);
        const dao::Recordset* listed = w_->datVIS(0)->recordset();
        prompter().answer(kv::MsgResult::No);
        QVERIFY(withModal([&] { w_->cmdAction(1)->click(); },
                          [&](QWidget* modal) {
                              QCOMPARE(modal->windowTitle(), QStringLiteral("Add Visit"));
                              QTest::keyClick(modal, Qt::Key_Escape);
                          }));
        QCOMPARE(w_->datVIS(0)->recordset(), listed);
        QCOMPARE(w_->datVIS(0)->currentRow(), 1);
        QVERIFY(!w_->PageDirty(0));
    }

    void doubleClickEditsAndSelects_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("caption");
        QTest::newRow("current") << 0 << "Edit Visit";
        QTest::newRow("history") << 2 << "View Visit";
    }
    // A second double-click while the window is open is ignored.
    void doubleClickEditsAndSelects() {
        QFETCH(int, page);
        QFETCH(QString, caption);
        const QString mode = page == 0 ? QString() : QStringLiteral("N");
        fx_->addVisit(QStringLiteral("Ann"), QStringLiteral("Acme Ltd"), kToday, QTime(8, 0), mode);
        const qint32 bob = fx_->addVisit(QStringLiteral("Bob"), QStringLiteral("Acme Ltd"), kToday,
                                         QTime(9, 0), mode);
        QVERIFY(showWindow());
        w_->tabVIS()->setCurrentIndex(page);
        const int row = columnTexts(w_->tdbVIS(page), QStringLiteral("VisitorName")).indexOf("Bob");
        w_->datVIS(page)->moveToRow(row == 0 ? 1 : 0);
        int opened = 0;
        prompter().answer(kv::MsgResult::No);
        QVERIFY(withModal(
            [&] { doubleClickCell(w_->tdbVIS(page), row, QStringLiteral("VisitorName")); },
            [&](QWidget* modal) {
                auto* form = qobject_cast<frmKestalVisit*>(modal);
                QCOMPARE(form->windowTitle(), caption);
                QCOMPARE(form->VisitID().toInt32(), bob);
                ++opened;
                emit w_->tdbVIS(page)->rowDoubleClicked(row);
                QCOMPARE(QApplication::activeModalWidget(), modal);
                form->txtVehicleReg()->setText(QStringLiteral("NEW 1"));
                pressOK(form);
            }));
        QCOMPARE(opened, 1);
        QCOMPARE(currentKey(page), bob);
        const bool edited = page == 0;
        QCOMPARE(fx_->visitField(bob, QStringLiteral("VehicleReg")).toText(),
                 edited ? QStringLiteral("NEW 1") : QStringLiteral("AB12 CDE"));
        QCOMPARE(prompter().messages().size(), edited ? 1 : 0);
    }

    // A booked visitor who arrives is signed in: the Current tab shows the new visit
    // selected, and the booking has left Future.
    void convertingABooking() {
        fx_->addBooking(QStringLiteral("Ann"), QStringLiteral("Acme Ltd"), kToday, kNow);
        const qint32 keep =
            fx_->addBooking(QStringLiteral("Alan"), QStringLiteral("Acme Ltd"), kToday, kNow);
        QVERIFY(showWindow());
        w_->tabVIS()->setCurrentIndex(1);
        prompter().answer(kv::MsgResult::No);
        QVERIFY(chooseWithWindow(1, 0, QStringLiteral("Convert to Visit..."),
                                 [&](frmKestalVisit* form) {
                                     QCOMPARE(form->windowTitle(), QStringLiteral("Add Visit"));
                                     pressOK(form);
                                 }));
        QCOMPARE(w_->tabVIS()->tabData(w_->tabVIS()->currentIndex()).toString(),
                 QStringLiteral("VisitCurrent-0"));
        QCOMPARE(w_->datVIS(0)->value(QStringLiteral("VisitorName")).toText(),
                 QStringLiteral("Ann"));
        QVERIFY(currentKey(0) > 0);
        w_->tabVIS()->setCurrentIndex(1);
        QCOMPARE(columnTexts(w_->tdbVIS(1), QStringLiteral("VisitorName")), QStringList{"Alan"});
        QVERIFY(fx_->bookingExists(keep));
    }
};

QTEST_MAIN(TstVisitMainWin)
#include "tst_visit_mainwin.moc"

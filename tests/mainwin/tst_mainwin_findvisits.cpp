// "Find Visits..." of the Tools menu: a visitor's visits are found across the Current and
// History lists, and the one selected is opened and shown, current, in its own list.
#include "Clock.h"
#include "DataControl.h"
#include "DataGrid.h"
#include "ProgramTest.h"
#include "WindowGestures.h"
#include "frmKestalMain.h"
#include "frmSS.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QtTest>

using kestal::frmKestalMain;
using namespace testsupport;

// Drives the Find Visits search window from inside its own modal loop and checks which list and
// row the chosen visit opens on.
class TstMainWinFindVisits : public MainWindowTest {
    Q_OBJECT

private slots:
    // Each test adds its own visits before the window is shown.
    void init() { startProgram(QDateTime(QDate(2026, 12, 7), QTime(14, 30))); }
    void cleanup() { closeProgram(true); }

    // "ann*" matches the three Ann Archer visits but not Bob. Newest first, these are today's
    // on-site visit at row 0, the Jan 5 2026 visit at row 1 and the Mar 1 2025 visit at row 2, the
    // last two in the History.
    void findsAndShowsAVisit_data() {
        QTest::addColumn<int>("row"); // in the results, newest first
        QTest::addColumn<int>("page");
        QTest::newRow("on site") << 0 << int(frmKestalMain::PageCurrent);
        QTest::newRow("in the history") << 2 << int(frmKestalMain::PageHistory);
    }
    void findsAndShowsAVisit() {
        QFETCH(int, row);
        QFETCH(int, page);
        const qint32 oldest = fx_->addVisit(QStringLiteral("Ann Archer"), QStringLiteral("Acme"),
                                            QDate(2025, 3, 1), QTime(9, 0), QStringLiteral("N"));
        fx_->addVisit(QStringLiteral("Bob Baker"), QStringLiteral("Acme"), QDate(2025, 6, 1),
                      QTime(9, 0), QStringLiteral("N"));
        fx_->addVisit(QStringLiteral("Ann Archer"), QStringLiteral("Acme"), QDate(2026, 1, 5),
                      QTime(10, 0), QStringLiteral("A"));
        const qint32 onSite = fx_->addVisit(QStringLiteral("Ann Archer"), QStringLiteral("Acme"),
                                            QDate(2026, 12, 7), QTime(8, 15));
        // Row 0 is the on-site visit and row 2 is the oldest, so the expected ID follows the
        // chosen row.
        const qint32 chosen = row == 0 ? onSite : oldest;
        auto w = showMainWindow();
        QVERIFY(w);
        auto* item = w->findChild<QAction*>(QStringLiteral("mnuToolsItem(3)"));
        QVERIFY(item);
        QCOMPARE(item->text(), QStringLiteral("Find &Visits..."));
        QVERIFY(item->isEnabled());

        QStringList found;
        // trigger() opens the search window modally and does not return until it closes. This
        // zero-delay timer runs inside that modal loop, finds the window, searches, records the
        // List column of all three results and selects the chosen row.
        QTimer::singleShot(0, [&] {
            auto* search = qobject_cast<quillon::frmSS*>(QApplication::activeModalWidget());
            if (!search)
                return;
            search->txtCriterion(0)->setText(QStringLiteral("ann*"));
            search->cmdSearch()->click();
            search->cmdDloadAll()->click();
            for (int r = 0; r < 3; ++r)
                found << search->dbgSS()->value(r, QStringLiteral("List")).toText();
            search->datSS()->moveToRow(row);
            search->cmdSelect()->click();
        });
        // Whatever stays open (a failing step, a visit window) is closed.
        QTimer poll;
        // Every 3 seconds, closes any modal window still open, so a step that fails or a visit
        // window that opens cannot leave trigger() blocked forever.
        QObject::connect(&poll, &QTimer::timeout, [] {
            if (QWidget* m = QApplication::activeModalWidget())
                m->close();
        });
        poll.start(3000);
        item->trigger();
        poll.stop();
        // The List column names which page each result belongs to: the on-site visit is "Current"
        // and the two older visits are "History".
        QCOMPARE(found, (QStringList{"Current", "History", "History"}));
        QCOMPARE(w->CurrentPage(), page);
        QCOMPARE(w->datVIS(page)->value(QStringLiteral("VisitID")).toInt32(), chosen);
    }
};

QTEST_MAIN(TstMainWinFindVisits)
#include "tst_mainwin_findvisits.moc"

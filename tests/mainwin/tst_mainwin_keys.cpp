// The window from the keyboard: the row menus by the Menu key and Shift+F10, the tabs by
// Ctrl+Tab and Ctrl+PgDn, and the Panic List by its key.
#include "Clock.h"
#include "DataControl.h"
#include "DataGrid.h"
#include "KestalReport.h"
#include "ProgramTest.h"
#include "RecordsetModel.h"
#include "WindowGestures.h"
#include "frmKestalMain.h"

#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QtTest>

using kestal::frmKestalMain;
using kestal::KestalReport;
using namespace testsupport;

namespace {
// The fixed day the program's clock is started on; visits added with it count as today's.
const QDate kToday(2026, 12, 7);
} // namespace

// Drives the window's row menus, tab switching and Panic List from the keyboard only.
class TstMainWinKeys : public MainWindowTest {
    Q_OBJECT

    // Puts the keyboard on a cell of a page's list.
    QTableView* focusCell(int page, int row, const QString& field) {
        // Focus goes to the view before the current index is set, so the keys sent next reach this
        // view with the chosen cell current.
        forms::DataGrid* grid = w_->tdbVIS(page);
        QTableView* view = grid->view();
        view->setFocus();
        view->setCurrentIndex(grid->model()->index(row, grid->model()->fieldIndex(field)));
        return view;
    }

private slots:
    // Each test adds its own visits and shows the window itself.
    void init() { startProgram(QDateTime(kToday, QTime(14, 30))); }
    void cleanup() {
        KestalReport::setPreviewFile(QString());
        closeProgram(true);
    }

    // Both rows must open the same row menu: the Menu key alone, and F10 with Shift.
    void menuKeyOnACurrentRow_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier);
        QTest::newRow("shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
    }
    // The menu opens for the current row, and its command acts on that row.
    void menuKeyOnACurrentRow() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        const qint32 ann =
            fx_->addVisit(QStringLiteral("Ann"), QStringLiteral("Acme"), kToday, QTime(8, 0));
        const qint32 bob =
            fx_->addVisit(QStringLiteral("Bob"), QStringLiteral("Acme"), kToday, QTime(9, 0));
        QVERIFY(showWindow());
        // Ann was added first, so the Current list puts Bob at row 1. The HostName cell stands in
        // for any cell of that row.
        QTableView* view = focusCell(frmKestalMain::PageCurrent, 1, QStringLiteral("HostName"));
        const PopupSeen seen = withPopup(
            [&] { QTest::keyClick(view, Qt::Key(key), Qt::KeyboardModifiers(modifiers)); },
            QStringLiteral("Bookout Normal"));
        QVERIFY(seen.shown);
        // The chosen command runs from the popup timer, so the test waits until that timer has
        // stopped before checking results.
        QVERIFY(QTest::qWaitFor([&] { return !w_->tmrPopupMenu()->isActive(); }));
        QCOMPARE(w_->PopupGrid(), w_->tdbVIS(frmKestalMain::PageCurrent));
        // Only Bob, the row that was current, is booked out, with mode N. Ann stays on site and is
        // the only visitor left on the Current list.
        QCOMPARE(fx_->visitField(bob, QStringLiteral("BookoutMode")).toText(), QStringLiteral("N"));
        QVERIFY(fx_->visitField(ann, QStringLiteral("DateOut")).isNull());
        QCOMPARE(columnTexts(w_->tdbVIS(0), QStringLiteral("VisitorName")), QStringList{"Ann"});
    }

    // On the History the key opens the filter menu of the current cell.
    void menuKeyOnAHistoryCell() {
        // Ann is today and Bob yesterday, so newest-first History order puts Bob's Birch cell at
        // row 1, and filtering by it keeps Bob alone.
        fx_->addVisit(QStringLiteral("Ann"), QStringLiteral("Acme"), kToday, QTime(8, 0),
                      QStringLiteral("N"));
        fx_->addVisit(QStringLiteral("Bob"), QStringLiteral("Birch"), kToday.addDays(-1),
                      QTime(9, 0), QStringLiteral("N"));
        QVERIFY(showWindow());
        w_->tabVIS()->setCurrentIndex(frmKestalMain::PageHistory);
        QTableView* view = focusCell(frmKestalMain::PageHistory, 1, QStringLiteral("CompanyName"));
        QVERIFY(withPopup([&] { QTest::keyClick(view, Qt::Key_Menu); },
                          QStringLiteral("Filter By Selection"))
                    .shown);
        QTRY_COMPARE(
            columnTexts(w_->tdbVIS(frmKestalMain::PageHistory), QStringLiteral("VisitorName")),
            QStringList{"Bob"});
    }

    // The pages expected after each of three presses, starting from Current (page 0). With three
    // pages, moving forward wraps round as 1, 2, 0 and moving back as 2, 1, 0.
    void tabKeys_data() {
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<QList<int>>("pages"); // after each press, from the Current page
        QTest::newRow("ctrl+tab") << QKeySequence(Qt::CTRL | Qt::Key_Tab) << QList<int>{1, 2, 0};
        QTest::newRow("ctrl+shift+tab")
            << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab) << QList<int>{2, 1, 0};
        QTest::newRow("ctrl+pgdn")
            << QKeySequence(Qt::CTRL | Qt::Key_PageDown) << QList<int>{1, 2, 0};
        QTest::newRow("ctrl+pgup")
            << QKeySequence(Qt::CTRL | Qt::Key_PageUp) << QList<int>{2, 1, 0};
    }
    // The keys work with the keyboard in a list, which has keys of its own.
    void tabKeys() {
        QFETCH(QKeySequence, key);
        QFETCH(QList<int>, pages);
        fx_->addVisit(QStringLiteral("Ann"), QStringLiteral("Acme"), kToday, QTime(8, 0));
        QVERIFY(showWindow());
        // Before each press, focus moves into the list of the page now shown, so every press is
        // sent while a list has the keyboard.
        for (int expected : pages) {
            QWidget* focus = w_->tdbVIS(w_->CurrentPage())->view();
            focus->setFocus();
            QTest::keySequence(focus, key);
            QCOMPARE(w_->CurrentPage(), expected);
            QVERIFY(w_->tdbVIS(expected)->isVisible());
        }
    }

    // From any page, the key prints who is on site.
    void panicKeyPrintsTheCurrentList() {
        // Visits added with today's date and no booked-out mode appear on the Current list, which
        // is what the Panic List prints.
        fx_->addVisit(QStringLiteral("Olive Onsite"), QStringLiteral("Acme"), kToday, QTime(8, 0));
        const QString pdf = fx_->folder() + QStringLiteral("panic.pdf");
        KestalReport::setPreviewFile(pdf);
        QVERIFY(showWindow());
        // The key is pressed from the History page, so the printed list does not depend on the
        // page shown.
        w_->tabVIS()->setCurrentIndex(frmKestalMain::PageHistory);
        w_->tdbVIS(frmKestalMain::PageHistory)->view()->setFocus();
        QTest::keySequence(w_->tdbVIS(frmKestalMain::PageHistory)->view(),
                           frmKestalMain::PanicListKey);
        // simplified() collapses line breaks and runs of spaces in the extracted text, so a phrase
        // split across lines in the PDF still matches.
        const QString text = pdfText(pdf).simplified();
        QVERIFY2(text.contains(QStringLiteral("Current Visitors Report")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Olive Onsite")));
    }
};

QTEST_MAIN(TstMainWinKeys)
#include "tst_mainwin_keys.moc"

// The main window's pages: what is read when, the columns of each list, the order of the
// rows, the add button per page, and the names and captions of the window's controls.
#include "Clock.h"
#include "Column.h"
#include "DataControl.h"
#include "DataGrid.h"
#include "ProgramTest.h"
#include "RecordsetModel.h"
#include "WindowGestures.h"
#include "frmKestalMain.h"
#include "mdlKestalMain.h"

#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QtTest>

using kestal::frmKestalMain;
using namespace testsupport;

// Checks what each page of the main window reads and shows, and the names, captions and state of
// the window's controls.
class TstMainWinPages : public MainWindowTest {
    Q_OBJECT

private slots:
    // The program starts on a fixed clock of Dec 7 2026, 14:30, which the date panel and
    // date-based tests rely on.
    void init() { startProgram(QDateTime(QDate(2026, 12, 7), QTime(14, 30))); }
    void cleanup() { closeProgram(true); }

    // Nothing is read before the window is shown; then only the Current list.
    void emptyFileReadsCurrentOnly() {
        // The window is constructed but not shown yet, so every page must still be dirty and have
        // no recordset.
        w_ = std::make_unique<frmKestalMain>();
        for (int page = 0; page < frmKestalMain::PageCount; ++page) {
            QVERIFY(w_->PageDirty(page));
            QVERIFY(!w_->datVIS(page)->hasRecordset());
        }
        w_->show();
        QVERIFY(QTest::qWaitForWindowActive(w_.get()));
        QVERIFY(w_->datVIS(0)->hasRecordset());
        QVERIFY(!w_->PageDirty(0));
        QCOMPARE(w_->tdbVIS(0)->model()->rowCount(), 0);
        // Eight header sections: the seven visible Current columns from columns_data plus the
        // hidden VisitID key.
        QCOMPARE(w_->tdbVIS(0)->view()->horizontalHeader()->count(), 8);
        // The Future and History pages are not read until their tabs are selected.
        for (int page : {1, 2}) {
            QVERIFY(w_->PageDirty(page));
            QVERIFY(!w_->datVIS(page)->hasRecordset());
        }
        QCOMPARE(w_->CurrentPage(), 0);
        QVERIFY(w_->tdbVIS(0)->isVisible());
        QVERIFY(!w_->tdbVIS(1)->isVisible());
    }

    // Per page: the hidden key column, the visible columns' captions, widths in millimetres and
    // formats in display order, and the grid caption. The History caption is a single space when
    // unfiltered; the filter tests expect "  Filtered" once a filter is applied.
    void columns_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("captions"); // visible columns, in order
        QTest::addColumn<QStringList>("widthsMM");
        QTest::addColumn<QStringList>("formats");
        QTest::addColumn<QString>("gridCaption");
        QTest::newRow("current") << 0 << "VisitID"
                                 << QStringList{"VT",   "Visitor Name", "Company", "Vehicle Reg",
                                                "Host", "Date In",      "Time In"}
                                 << QStringList{"5", "30", "35", "18", "30", "14", "12"}
                                 << QStringList{"", "", "", "", "", "dd/mm/yy", "hh:nn"} << "";
        QTest::newRow("future") << 1 << "BookingID"
                                << QStringList{"VT",   "Visitor Name", "Company", "Host",
                                               "Date", "Time",         "Created"}
                                << QStringList{"5", "30", "35", "30", "14", "12", "14"}
                                << QStringList{"", "", "", "", "dd/mm/yy", "hh:nn", "dd/mm/yy"}
                                << "";
        QTest::newRow("history") << 2 << "VisitID"
                                 << QStringList{"VT",       "Visitor Name", "Company",
                                                "Host",     "Date In",      "Time In",
                                                "Date Out", "Time Out",     "BM"}
                                 << QStringList{"5", "30", "35", "30", "14", "12", "14", "13", "6"}
                                 << QStringList{"",      "",         "",      "", "dd/mm/yy",
                                                "hh:nn", "dd/mm/yy", "hh:nn", ""}
                                 << " ";
    }
    void columns() {
        QFETCH(int, page);
        QFETCH(QString, key);
        QFETCH(QStringList, captions);
        QFETCH(QStringList, widthsMM);
        QFETCH(QStringList, formats);
        QFETCH(QString, gridCaption);
        QVERIFY(showWindow());
        selectTab(page);
        forms::DataGrid* grid = w_->tdbVIS(page);
        QVERIFY(w_->datVIS(page)->hasRecordset());
        // The key column must be hidden both on the column object and in the view.
        QVERIFY(!grid->column(key)->isVisible());
        QVERIFY(grid->view()->isColumnHidden(grid->column(key)->index()));
        QStringList gotCaptions, gotWidths, gotFormats;
        for (int i = 0; i < grid->columns().count(); ++i) {
            const forms::Column* c = grid->columns().at(i);
            if (!c->isVisible())
                continue;
            // Every visible column must be locked; a failure message names the column's data
            // field.
            QVERIFY2(c->isLocked(), qPrintable(c->dataField()));
            gotCaptions << c->caption();
            gotWidths << QString::number(c->widthMM());
            gotFormats << c->numberFormat();
        }
        QCOMPARE(gotCaptions, captions);
        QCOMPARE(gotWidths, widthsMM);
        QCOMPARE(gotFormats, formats);
        QCOMPARE(grid->caption(), gridCaption);
        // All three lists are read-only: no adding, editing or deleting in the grid.
        QVERIFY(!grid->allowAddNew() && !grid->allowUpdate() && !grid->allowDelete());
    }

    // Only the BM column's header carries a tooltip; the HostName header is checked to have none.
    void bookoutModeHasItsTip() {
        QVERIFY(showWindow());
        selectTab(2);
        forms::DataGrid* grid = w_->tdbVIS(2);
        const int bm = grid->column(QStringLiteral("BookoutMode"))->index();
        QCOMPARE(grid->model()->headerData(bm, Qt::Horizontal, Qt::ToolTipRole).toString(),
                 QStringLiteral("Bookout Mode"));
        const int host = grid->column(QStringLiteral("HostName"))->index();
        QVERIFY(grid->model()->headerData(host, Qt::Horizontal, Qt::ToolTipRole).isNull());
    }

    // A list is read once when its page is first shown, and again only after an action
    // marked the pages dirty.
    void futureReadOnce() {
        // A booking two days after the fixed day, so the Future list has exactly one row.
        fx_->addBooking(QStringLiteral("Ann Archer"), QStringLiteral("Acme"), QDate(2026, 12, 9),
                        QTime(9, 0));
        QVERIFY(showWindow());
        selectTab(1);
        const dao::Recordset* first = w_->datVIS(1)->recordset();
        QVERIFY(first);
        QCOMPARE(w_->tdbVIS(1)->model()->rowCount(), 1);
        // Leaving the Future page and coming back keeps the same recordset, so the list is not
        // read again.
        selectTab(2);
        selectTab(1);
        QCOMPARE(w_->datVIS(1)->recordset(), first);
        // Marking the pages dirty does not re-read the page shown straight away. The read happens
        // when the page is selected again.
        w_->PageVISMarkAllDirty(false);
        QCOMPARE(w_->datVIS(1)->recordset(), first);
        selectTab(0);
        selectTab(1);
        QVERIFY(w_->datVIS(1)->recordset() != first);
        QVERIFY(!w_->PageDirty(1));
    }

    void rowOrder_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("visitors");
        // Added in the order Ann, Bob, Cat; Bob's date is the latest, Ann's the earliest.
        QTest::newRow("current by visit number") << 0 << QStringList{"Ann", "Bob", "Cat"};
        QTest::newRow("future by booking number") << 1 << QStringList{"Ann", "Bob", "Cat"};
        // History is ordered by date, newest first: Bob Dec 5, Cat Nov 20, Ann Nov 2. Current and
        // Future keep the order the rows were added.
        QTest::newRow("history newest first") << 2 << QStringList{"Bob", "Cat", "Ann"};
    }
    void rowOrder() {
        QFETCH(int, page);
        QFETCH(QStringList, visitors);
        const QList<QPair<QString, QDate>> rows = {
            {"Ann", QDate(2026, 11, 2)}, {"Bob", QDate(2026, 12, 5)}, {"Cat", QDate(2026, 11, 20)}};
        for (const auto& [name, day] : rows) {
            // Future rows are bookings one month after each date, and History rows are visits with
            // mode N. Current rows are visits without a mode.
            if (page == 1)
                fx_->addBooking(name, QStringLiteral("Acme"), day.addMonths(1), QTime(10, 0));
            else
                fx_->addVisit(name, QStringLiteral("Acme"), day, QTime(8, 15),
                              page == 2 ? QStringLiteral("N") : QString());
        }
        QVERIFY(showWindow());
        selectTab(page);
        QCOMPARE(columnTexts(w_->tdbVIS(page), QStringLiteral("VisitorName")), visitors);
    }

    // Ctrl+End on a History longer than the rows read so far shows its very last row.
    void ctrlEndShowsTheLastHistoryRow() {
        // Starting from one visit, 12 rounds of copying every row double the table each time: 2 to
        // the power of 12 gives 4096 rows.
        fx_->addVisit(QStringLiteral("Ann"), QStringLiteral("Acme"), QDate(2026, 1, 1), QTime(8, 0),
                      QStringLiteral("N"));
        for (int doubling = 0; doubling < 12; ++doubling)
            kestal::SystemDB.Database->Execute(QStringLiteral(
                "INSERT INTO Visits (VisitorID, HostID, VTID, DateIn, TimeIn, DateOut, TimeOut, "
                "Archive, AdminBookOut, BookoutMode) SELECT VisitorID, HostID, VTID, DateIn, "
                "TimeIn, DateOut, TimeOut, Archive, AdminBookOut, BookoutMode FROM Visits"));
        QVERIFY(showWindow());
        selectTab(2);
        QTableView* view = w_->tdbVIS(2)->view();
        // The grid holds fewer than the 4096 rows right after the History is shown.
        QVERIFY(w_->tdbVIS(2)->model()->rowCount() < 4096);
        view->setFocus();
        QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
        // The rest of the list is counted while the window goes on.
        QTRY_COMPARE(w_->tdbVIS(2)->model()->rowCount(), 4096);
        // Ctrl+End makes the last row, index 4095, current once the whole list has been counted.
        QTRY_COMPARE(w_->datVIS(2)->currentRow(), 4095);
        // The row two pixels above the viewport's bottom edge is the last row, so the view has
        // scrolled it into sight.
        QTRY_COMPARE(view->rowAt(view->viewport()->height() - 2), 4095);
    }

    // cmdAction(1) takes its caption from the page shown. It is disabled on History, where nothing
    // can be added.
    void addButton_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("current") << 0 << "Visit" << true;
        QTest::newRow("future") << 1 << "Booking" << true;
        QTest::newRow("history") << 2 << "Visit" << false;
    }
    void addButton() {
        QFETCH(int, page);
        QFETCH(QString, caption);
        QFETCH(bool, enabled);
        QVERIFY(showWindow());
        selectTab(2 - page); // arrive from another page
        selectTab(page);
        QCOMPARE(w_->cmdAction(1)->text(), caption);
        QCOMPARE(w_->cmdAction(1)->isEnabled(), enabled);
        // The tooltip does not change with the page: it says the same on Future as on the other
        // pages.
        QCOMPARE(w_->cmdAction(1)->toolTip(), QStringLiteral("Click to add visit"));
    }

    // Ann at row 0 and Bob at row 1 in visit-number order. Selecting by Bob's ID moves both the
    // data control and the view to row 1. An ID of 0 matches no listed row and leaves row 1
    // current.
    void selectRecordMovesTheCurrentRow() {
        fx_->addVisit(QStringLiteral("Ann"), QStringLiteral("Acme"), QDate(2026, 12, 7),
                      QTime(8, 0));
        const qint32 bob = fx_->addVisit(QStringLiteral("Bob"), QStringLiteral("Acme"),
                                         QDate(2026, 12, 7), QTime(9, 0));
        QVERIFY(showWindow());
        QCOMPARE(w_->datVIS(0)->currentRow(), 0);
        w_->PageVISSelectRecord(0, bob, QStringLiteral("VisitID"));
        QCOMPARE(w_->datVIS(0)->currentRow(), 1);
        QCOMPARE(w_->tdbVIS(0)->view()->currentIndex().row(), 1);
        w_->PageVISSelectRecord(0, 0, QStringLiteral("VisitID"));
        QCOMPARE(w_->datVIS(0)->currentRow(), 1);
    }

    // Controls are looked up by object name, with array-style indices in parentheses. The tip is
    // checked only where the row gives one. The date panel shows the fixed clock's day as
    // dd/MM/yyyy.
    void captions_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("camera") << "cmdAction(0)"
                                << "Camera"
                                << "Click to view camera" << false;
        QTest::newRow("panic") << "cmdAction(2)"
                               << "Panic List (F12)"
                               << "Click to print current list" << true;
        QTest::newRow("file") << "mnuFile"
                              << "&File"
                              << "" << true;
        QTest::newRow("exit") << "mnuFileItem(0)"
                              << "&Exit"
                              << "" << true;
        QTest::newRow("tools") << "mnuTools"
                               << "&Tools"
                               << "" << true;
        QTest::newRow("properties") << "mnuToolsItem(0)"
                                    << "&Properties"
                                    << "" << true;
        QTest::newRow("remove filter") << "mnuToolsItem(2)"
                                       << "&Remove Filter\\Sort"
                                       << "" << false;
        QTest::newRow("panic list") << "mnuReportsItem(4)"
                                    << "&Panic List"
                                    << "" << true;
        QTest::newRow("reports") << "mnuReports"
                                 << "&Reports"
                                 << "" << true;
        QTest::newRow("report 0") << "mnuReportsItem(0)"
                                  << "Current &Visits"
                                  << "" << true;
        QTest::newRow("report 1") << "mnuReportsItem(1)"
                                  << "Future &Bookings"
                                  << "" << true;
        QTest::newRow("report 2") << "mnuReportsItem(2)"
                                  << "&History"
                                  << "" << true;
        QTest::newRow("help") << "mnuHelp"
                              << "&Help"
                              << "" << true;
        QTest::newRow("contents") << "mnuHelpItem(0)"
                                  << "&Contents"
                                  << "" << true;
        QTest::newRow("about") << "mnuHelpItem(2)"
                               << "&About"
                               << "" << true;
        QTest::newRow("messages") << "sbrMessages"
                                  << "Messages"
                                  << "" << true;
        QTest::newRow("insert") << "sbrIns"
                                << "INS"
                                << "" << false;
        QTest::newRow("date") << "sbrDate"
                              << "07/12/2026"
                              << "" << true;
    }
    void captions() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, tip);
        QFETCH(bool, enabled);
        QVERIFY(showWindow());
        QObject* o = w_->findChild<QObject*>(name);
        QVERIFY2(o, qPrintable(name));
        const QVariant title = o->property("title");
        // Menus carry their caption in "title" and the other controls in "text", so "title" is
        // used whenever the object has it.
        QCOMPARE(title.isValid() ? title.toString() : o->property("text").toString(), text);
        if (!tip.isEmpty())
            QCOMPARE(o->property("toolTip").toString(), tip);
        QCOMPARE(o->property("enabled").toBool(), enabled);
    }

    // A list whose view cannot be read (dropped from this copy of the file): its box, the
    // page stays dirty, and the list is read when the page is shown again.
    void listThatFailsToOpenIsTriedAgain() {
        // The view's CREATE statement is read from sqlite_master before the view is dropped, so
        // that running the saved text later restores it.
        dao::Database& db = *kestal::SystemDB.Database;
        auto rs = db.OpenRecordset(
            QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'vwVisitsHistory'"),
            dao::dbOpenSnapshot, dao::dbSQLPassThrough);
        const QString definition = rs->field(0).value().toText();
        rs->Close();
        QVERIFY(!definition.isEmpty());
        db.Execute(QStringLiteral("DROP VIEW vwVisitsHistory"), dao::dbSQLPassThrough);
        QVERIFY(showWindow());
        selectTab(2);
        // Boxes counted after the failed read; the second visit to the page must add none.
        const qsizetype boxes = fx_->prompter().messages().size();
        QVERIFY(boxes > 0);
        QVERIFY(w_->PageDirty(2));
        QVERIFY(!w_->datVIS(2)->hasRecordset());

        // With the view restored, leaving the page and coming back reads it successfully and
        // clears the dirty mark.
        db.Execute(definition, dao::dbSQLPassThrough);
        selectTab(0);
        selectTab(2);
        QCOMPARE(fx_->prompter().messages().size(), boxes);
        QVERIFY(!w_->PageDirty(2));
        QVERIFY(w_->datVIS(2)->hasRecordset());
        fx_->prompter().clear(); // the boxes of the failure were wanted here
    }

    // The window stays open through the night: the date follows the clock.
    void dateStaysCurrentPastMidnight() {
        // One second before midnight on Dec 7.
        kv::Clock::setFixed(QDateTime(QDate(2026, 12, 7), QTime(23, 59, 59)));
        QVERIFY(showWindow());
        auto* date = w_->findChild<QLabel*>(QStringLiteral("sbrDate"));
        QVERIFY(date);
        QCOMPARE(date->text(), QStringLiteral("07/12/2026"));
        kv::Clock::setFixed(QDateTime(QDate(2026, 12, 8), QTime(0, 0, 1)));
        // The clock moves past midnight while the window stays open, and QTRY waits until the
        // panel's text follows it.
        QTRY_COMPARE(date->text(), QStringLiteral("08/12/2026"));
    }

    // The tab data keys pair each page name with its index. The popup timer is idle with a 50 ms
    // interval, and the popup page and item are both -1.
    void tabsAndWindow() {
        QVERIFY(showWindow());
        QCOMPARE(w_->windowTitle(), QStringLiteral("Tollan Lite"));
        QTabBar* tabs = w_->tabVIS();
        QCOMPARE(tabs->count(), 3);
        const QStringList captions = {"Current", "Future", "History"};
        const QStringList keys = {"VisitCurrent-0", "VisitFuture-1", "VisitHistory-2"};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(tabs->tabText(i), captions[i]);
            QCOMPARE(tabs->tabData(i).toString(), keys[i]);
        }
        QVERIFY(!w_->tmrPopupMenu()->isActive());
        QCOMPARE(w_->tmrPopupMenu()->interval(), 50);
        QCOMPARE(w_->PopupPage(), -1);
        QCOMPARE(w_->PopupItem(), -1);
    }
};

QTEST_MAIN(TstMainWinPages)
#include "tst_mainwin_pages.moc"

// Filtering, sorting and finding in the History list through its cells' filter menu.
#include "Clock.h"
#include "DataControl.h"
#include "DataGrid.h"
#include "KvFilters.h"
#include "ProgramTest.h"
#include "RecordsetModel.h"
#include "WindowGestures.h"
#include "frmKestalMain.h"
#include "frmMenus.h" // KvFilters.h reads its menu window inline

#include <QAction>
#include <QHeaderView>
#include <QStatusBar>
#include <QTabBar>
#include <QTableView>
#include <QtTest>

// Registers kv::Value with the meta-type system so that events_data can use it as a column type
// and events can QFETCH it.
Q_DECLARE_METATYPE(kv::Value)

using kestal::frmKestalMain;
using namespace testsupport;

namespace {

// Picks which KvFilters signal emitEvent raises. Data rows store it as an int, and emitEvent emits
// nothing for a value outside these four.
enum Event { FilterBySelection, FilterFor, SortAscending, Find };

// The History as listed with no filter or sort, newest DateIn first: Dan (Dec 4), Bob (Dec 3), Cat
// (Dec 2), Ann (Dec 1).
const QStringList kAll = {"Dan Dyer", "Bob Baker", "Cat Cole", "Ann Archer"};

} // namespace

class TstMainWinFilters : public MainWindowTest {
    Q_OBJECT

    forms::DataGrid* history() const { return w_->tdbVIS(frmKestalMain::PageHistory); }
    // Visitor names in the order the History grid shows them, so comparing lists checks both the
    // filtering and the row order.
    QStringList listed() const { return columnTexts(history(), QStringLiteral("VisitorName")); }
    // Gives -1 when the visitor is not listed, for example after a filter has left them out.
    int rowOf(const QString& visitor) const { return listed().indexOf(visitor); }
    // Right-clicks the visitor's cell in the named field and picks entry from the popup. If the
    // visitor is not listed, it returns a default PopupSeen without clicking. Callers pass an
    // empty entry when they want only the right-click.
    PopupSeen menuOn(const QString& visitor, const QString& field, const QString& entry) {
        const int row = rowOf(visitor);
        if (row < 0)
            return {};
        return withPopup([&] { rightClickCell(history(), row, field); }, entry);
    }
    // Raises the filter object's signals directly, as if its menu window had raised them. This
    // lets the tests send clauses the menu would not build, such as a null value or an unknown
    // field.
    void emitEvent(int event, const kv::Value& clause) {
        quillon::KvFilters* f = w_->filters();
        switch (event) {
        case FilterBySelection:
            emit f->FilterBySelection(clause);
            break;
        case FilterFor:
            emit f->FilterFor(clause);
            break;
        case SortAscending:
            emit f->SortAscending(clause);
            break;
        case Find:
            emit f->Find(clause);
            break;
        }
    }

private slots:
    // Dates Dec 1 to Dec 4 set the History order in kAll. The booked-out modes N, A, N and "-"
    // feed the BookoutMode cases, where Dan's cell is the one the tests expect to read as null.
    // The window is built and shown here, not through showWindow.
    void init() {
        if (!startProgram(QDateTime(QDate(2026, 12, 7), QTime(14, 30))))
            return;
        fx_->addVisit(QStringLiteral("Ann Archer"), QStringLiteral("Acme"), QDate(2026, 12, 1),
                      QTime(9, 0), QStringLiteral("N"));
        fx_->addVisit(QStringLiteral("Bob Baker"), QStringLiteral("Acme"), QDate(2026, 12, 3),
                      QTime(9, 0), QStringLiteral("A"));
        fx_->addVisit(QStringLiteral("Cat Cole"), QStringLiteral("Birch"), QDate(2026, 12, 2),
                      QTime(9, 0), QStringLiteral("N"));
        fx_->addVisit(QStringLiteral("Dan Dyer"), QStringLiteral("Acme"), QDate(2026, 12, 4),
                      QTime(9, 0), QStringLiteral("-"));
        w_ = std::make_unique<frmKestalMain>();
        w_->show();
        QVERIFY(QTest::qWaitForWindowActive(w_.get()));
        w_->tabVIS()->setCurrentIndex(frmKestalMain::PageHistory);
        // Waits until the History has been read and lists all four visits before any test starts.
        QTRY_COMPARE(listed(), kAll);
    }
    void cleanup() { closeProgram(true); }

    void byMenu_data() {
        QTest::addColumn<QString>("visitor"); // the row right-clicked
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QStringList>("expected");
        // Cat's company is Birch, and no other visit has it, so filtering by it keeps Cat alone.
        QTest::newRow("by selection") << "Cat Cole"
                                      << "CompanyName"
                                      << "Filter By Selection" << QStringList{"Cat Cole"};
        // Excluding Birch keeps the three Acme visits in their newest-first order.
        QTest::newRow("excluding selection")
            << "Cat Cole"
            << "CompanyName"
            << "Filter Excluding Selection" << QStringList{"Dan Dyer", "Bob Baker", "Ann Archer"};
        // Dan's BookoutMode cell is null, and filtering by it keeps only the rows whose value is
        // also null, here Dan alone.
        QTest::newRow("empty cell") << "Dan Dyer"
                                    << "BookoutMode"
                                    << "Filter By Selection" << QStringList{"Dan Dyer"};
        // Bob is the only visit dated Dec 3, so a date value works as a filter value.
        QTest::newRow("date cell") << "Bob Baker"
                                   << "DateIn"
                                   << "Filter By Selection" << QStringList{"Bob Baker"};
        // Sorting by VisitorName replaces the newest-first date order with alphabetical order;
        // descending reverses it.
        QTest::newRow("sort ascending")
            << "Bob Baker"
            << "VisitorName"
            << "Sort Ascending" << QStringList{"Ann Archer", "Bob Baker", "Cat Cole", "Dan Dyer"};
        QTest::newRow("sort descending")
            << "Bob Baker"
            << "VisitorName"
            << "Sort Descending" << QStringList{"Dan Dyer", "Cat Cole", "Bob Baker", "Ann Archer"};
    }
    // Every filter or sort marks the caption, whether or not anything was left out.
    void byMenu() {
        QFETCH(QString, visitor);
        QFETCH(QString, field);
        QFETCH(QString, entry);
        QFETCH(QStringList, expected);
        // Fails if Bob, Cat or Dan is not listed, because menuOn then clicks nothing.
        QVERIFY(menuOn(visitor, field, entry).shown);
        QTRY_COMPARE(listed(), expected);
        // The filtered caption has two leading spaces, unlike the single space of the unfiltered
        // History.
        QCOMPARE(history()->caption(), QStringLiteral("  Filtered"));
        // After the list is read again through the filter, the hidden key column stays hidden and
        // DateIn keeps its format.
        QVERIFY(!history()->column(QStringLiteral("VisitID"))->isVisible());
        QCOMPARE(history()->column(QStringLiteral("DateIn"))->numberFormat(),
                 QStringLiteral("dd/mm/yy"));
    }

    // Opening the menu without picking an entry still records the field and value that were
    // clicked. Dan's BookoutMode gives a null value and his CompanyName gives "Acme". Since
    // nothing was filtered, the caption stays the plain " ".
    void emptyCellGivesTheFieldAndNull() {
        QVERIFY(menuOn(QStringLiteral("Dan Dyer"), QStringLiteral("BookoutMode"), QString()).shown);
        QCOMPARE(w_->filters()->LastFieldName().toText(), QStringLiteral("BookoutMode"));
        QVERIFY(w_->filters()->LastFieldValue().isNull());
        QVERIFY(menuOn(QStringLiteral("Dan Dyer"), QStringLiteral("CompanyName"), QString()).shown);
        QCOMPARE(w_->filters()->LastFieldValue().toText(), QStringLiteral("Acme"));
        QCOMPARE(history()->caption(), QStringLiteral(" "));
    }

    // A second filter narrows the first, and the caption is marked once.
    void filterTwice() {
        // Bob's company Acme keeps Dan, Bob and Ann.
        QVERIFY(menuOn(QStringLiteral("Bob Baker"), QStringLiteral("CompanyName"),
                       QStringLiteral("Filter By Selection"))
                    .shown);
        QTRY_COMPARE(listed(), (QStringList{"Dan Dyer", "Bob Baker", "Ann Archer"}));
        // Filtering on Ann's BookoutMode N narrows that result to Ann. Cat also has N but was
        // already left out by the Acme filter, so the second filter adds to the first.
        QVERIFY(menuOn(QStringLiteral("Ann Archer"), QStringLiteral("BookoutMode"),
                       QStringLiteral("Filter By Selection"))
                    .shown);
        QTRY_COMPARE(listed(), QStringList{"Ann Archer"});
        // Two filters give the same caption as one, not a doubled mark.
        QCOMPARE(history()->caption(), QStringLiteral("  Filtered"));
    }

    // Excluding Acme leaves only Cat, and a sort is then stacked on top. One Remove clears both:
    // the four rows come back in date order, the caption returns to " ", and the page is not left
    // dirty.
    void removeGivesTheFullList() {
        QVERIFY(menuOn(QStringLiteral("Bob Baker"), QStringLiteral("CompanyName"),
                       QStringLiteral("Filter Excluding Selection"))
                    .shown);
        QVERIFY(menuOn(QStringLiteral("Cat Cole"), QStringLiteral("VisitorName"),
                       QStringLiteral("Sort Ascending"))
                    .shown);
        QTRY_COMPARE(listed(), QStringList{"Cat Cole"});
        QVERIFY(menuOn(QStringLiteral("Cat Cole"), QStringLiteral("VisitorName"),
                       QStringLiteral("Remove Filter\\Sort"))
                    .shown);
        QTRY_COMPARE(listed(), kAll);
        QCOMPARE(history()->caption(), QStringLiteral(" "));
        QVERIFY(!w_->PageDirty(frmKestalMain::PageHistory));
    }

    // Each row optionally filters by Dan's company Acme, sends one event with a clause, and then
    // checks the rows, the caption and which visitor is current.
    void events_data() {
        QTest::addColumn<bool>("filterFirst"); // by selection on Acme before the event
        QTest::addColumn<int>("event");
        QTest::addColumn<kv::Value>("clause");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("current"); // visitor of the current row afterwards
        const kv::Value null = kv::Value::null();
        // A null clause changes nothing: Dan, the first row, stays current.
        QTest::newRow("null filter does nothing")
            << false << int(FilterBySelection) << null << kAll << " "
            << "Dan Dyer";
        QTest::newRow("null sort does nothing")
            << false << int(SortAscending) << null << kAll << " "
            << "Dan Dyer";
        // An unknown field keeps all four rows, yet the caption is still marked as filtered.
        QTest::newRow("rejected filter keeps the list")
            << false << int(FilterFor) << kv::Value("NoSuchField=1") << kAll << "  Filtered"
            << "Dan Dyer";
        // Only Bob Baker and Cat Cole contain an o. They keep date order, and Bob, the first
        // remaining row, becomes current.
        QTest::newRow("filter for a pattern")
            << false << int(FilterFor) << kv::Value("VisitorName LIKE \"*o*\"")
            << QStringList{"Bob Baker", "Cat Cole"} << "  Filtered"
            << "Bob Baker";
        // The Acme filter leaves Dan, Bob and Ann. The OR clause matches Ann and Cat, but Cat was
        // already left out, so only Ann remains.
        QTest::newRow("an OR stays inside the earlier filter")
            << true << int(FilterFor)
            << kv::Value("VisitorName=\"Ann Archer\" OR VisitorName=\"Cat Cole\"")
            << QStringList{"Ann Archer"} << "  Filtered"
            << "Ann Archer";
        // Find narrows nothing and leaves the caption plain; it only moves the current row to Cat.
        QTest::newRow("find moves the current row")
            << false << int(Find) << kv::Value("VisitorName=\"Cat Cole\"") << kAll << " "
            << "Cat Cole";
        // When Find matches nothing, the current row stays on Dan at row 0.
        QTest::newRow("find without a match stays")
            << false << int(Find) << kv::Value("VisitorName=\"Nobody\"") << kAll << " "
            << "Dan Dyer";
        QTest::newRow("null find stays") << false << int(Find) << null << kAll << " "
                                         << "Dan Dyer";
    }
    void events() {
        QFETCH(bool, filterFirst);
        QFETCH(int, event);
        QFETCH(kv::Value, clause);
        QFETCH(QStringList, expected);
        QFETCH(QString, caption);
        QFETCH(QString, current);
        // Events follow a right-click on the list, which names the list they act on.
        QVERIFY(menuOn(QStringLiteral("Dan Dyer"), QStringLiteral("CompanyName"),
                       filterFirst ? QStringLiteral("Filter By Selection") : QString())
                    .shown);
        // The event arrives after the right-click, so the filter object already knows the History
        // grid is the target.
        emitEvent(event, clause);
        QTRY_COMPARE(listed(), expected);
        QCOMPARE(history()->caption(), caption);
        // If no row is current, the expected visitor is the empty string.
        const int row = w_->datVIS(frmKestalMain::PageHistory)->currentRow();
        QCOMPARE(row >= 0 ? listed().value(row) : QString(), current);
        // The view's selection must follow the data control's current row.
        QCOMPARE(history()->view()->currentIndex().row(), row);
    }

    void wayBackFromAFilterThatMatchesNothing_data() {
        QTest::addColumn<QString>("way");
        QTest::newRow("menu entry") << "menu";
        QTest::newRow("escape") << "escape";
        QTest::newRow("right-click below the rows") << "space";
        QTest::newRow("right-click on the column headers") << "header";
    }
    // With no row left there is nothing to right-click; the way back must need none.
    void wayBackFromAFilterThatMatchesNothing() {
        QFETCH(QString, way);
        // Remove Filter\Sort in the Tools menu, looked up by object name.
        auto* remove = w_->findChild<QAction*>(QStringLiteral("mnuToolsItem(2)"));
        QVERIFY(remove);
        // With nothing filtered there is nothing to remove, so the entry starts out disabled.
        QVERIFY(!remove->isEnabled());
        // A right-click with no entry makes the History the list the following event acts on.
        QVERIFY(menuOn(QStringLiteral("Dan Dyer"), QStringLiteral("VisitorName"), QString()).shown);
        // No visitor is called Nobody, so the list ends up with no rows.
        emitEvent(FilterFor, kv::Value(QStringLiteral("VisitorName = \"Nobody\"")));
        QTRY_COMPARE(listed(), QStringList{});
        QVERIFY(remove->isEnabled());

        QTableView* view = history()->view();
        // Clicks 30 by 5 pixels into the given widget. In the empty viewport that point is below
        // the rows; in the header viewport it falls on the first column header.
        const auto rightClickOn = [](QWidget* where) {
            return withPopup(
                [where] { QTest::mouseClick(where, Qt::RightButton, {}, QPoint(30, 5)); },
                QStringLiteral("Remove Filter\\Sort"));
        };
        if (way == QLatin1String("menu")) {
            remove->trigger();
        } else if (way == QLatin1String("escape")) {
            // Escape reaches the view only when the window is active and the view has focus.
            w_->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w_.get()));
            view->setFocus();
            QTest::keyClick(view, Qt::Key_Escape);
        } else {
            QWidget* where = way == QLatin1String("space") ? view->viewport()
                                                           : view->horizontalHeader()->viewport();
            const PopupSeen seen = rightClickOn(where);
            QVERIFY(seen.shown);
            // With no cell under the click, the popup offers the way back but not a filter by
            // selection.
            QVERIFY(seen.enabled.contains(QStringLiteral("Remove Filter\\Sort")));
            QVERIFY(!seen.enabled.contains(QStringLiteral("Filter By Selection")));
        }
        QTRY_COMPARE(listed(), kAll);
        QCOMPARE(history()->caption(), QStringLiteral(" "));
        // After the full list returns, the menu entry is disabled again.
        QVERIFY(!remove->isEnabled());
    }

    // Escape on a History without a filter, and on other pages, reads nothing again.
    void escapeWithoutAFilterDoesNothing() {
        // The recordset's address is compared: if the list had been read again, a different
        // recordset would have replaced it.
        const dao::Recordset* listed = w_->datVIS(frmKestalMain::PageHistory)->recordset();
        history()->view()->setFocus();
        QTest::keyClick(history()->view(), Qt::Key_Escape);
        QCOMPARE(w_->datVIS(frmKestalMain::PageHistory)->recordset(), listed);
    }

    // When Find matches a row, the status bar message is expected to be empty.
    void findSaysWhenNothingMatches_data() {
        QTest::addColumn<QString>("clause");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing") << "VisitorName = \"Nobody\""
                                 << "Find: nothing matches";
        QTest::newRow("a row") << "VisitorName = \"Cat Cole\""
                               << "";
    }
    void findSaysWhenNothingMatches() {
        QFETCH(QString, clause);
        QFETCH(QString, message);
        QVERIFY(menuOn(QStringLiteral("Dan Dyer"), QStringLiteral("VisitorName"), QString()).shown);
        emitEvent(Find, kv::Value(clause));
        // The message is checked right away, with no waiting, so it is set while the Find is
        // handled.
        QCOMPARE(w_->statusBar()->currentMessage(), message);
        // Find leaves every row listed, whether or not it matched.
        QTRY_COMPARE(listed(), kAll);
    }
};

QTEST_MAIN(TstMainWinFilters)
#include "tst_mainwin_filters.moc"

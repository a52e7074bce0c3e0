// The grid: columns by field name (caption, width in mm, format, hidden, colour, header
// tip), the caption line, right-clicks on record selectors told apart from data cells,
// double-clicks, and the current row kept in step with the data control.
#include "DataControl.h"
#include "DataGrid.h"
#include "FormsFixture.h"
#include "GridPrinter.h"
#include "Measures.h"
#include "RecordsetModel.h"
#include "ScreenTwips.h"

#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

using forms::DataControl;
using forms::DataGrid;

namespace {

// A fixed 600 by 300 grid is shown at once, so cell and selector geometry exist before any click.
// A few rows leave empty space below them.
struct Bound {
    explicit Bound(int rows) : fx(rows) {
        grid.resize(600, 300);
        grid.setDataControl(&data);
        data.setRecordset(fx.people(true));
        grid.show();
    }
    FormsFixture fx;
    DataControl data;
    DataGrid grid;
};

// Returns a point in the data viewport's coordinates. Clicks built from it must therefore go to
// view()->viewport().
QPoint cellCentre(DataGrid& g, int row, int column) {
    return g.view()->visualRect(g.model()->index(row, column)).center();
}

// Returns the middle of the row's record selector in the vertical header's own coordinates. Clicks
// built from it go to that header's viewport.
QPoint selectorCentre(DataGrid& g, int row) {
    QHeaderView* side = g.view()->verticalHeader();
    return QPoint(side->width() / 2,
                  side->sectionViewportPosition(row) + side->sectionSize(row) / 2);
}

} // namespace

class TstDataGrid : public QObject {
    Q_OBJECT

private slots:
    void columnsByFieldName() {
        Bound b(12);
        QVERIFY(QTest::qWaitForWindowExposed(&b.grid));
        // Asked for in lower case while other tests use "Visited", so column lookup by field name
        // ignores case.
        forms::Column* visited = b.grid.column(QStringLiteral("visited"));
        QVERIFY(visited);
        visited->setCaption(QStringLiteral("Date In"));
        visited->setNumberFormat(QStringLiteral("dd/mm/yy"));
        visited->setWidthMM(14);
        b.grid.column(QStringLiteral("PersonID"))->setVisible(false);
        b.grid.column(QStringLiteral("Company"))->setBackColour(QColor(255, 255, 192));
        b.grid.column(QStringLiteral("Arrived"))
            ->setHeaderToolTip(QStringLiteral("Time of arrival"));

        QTableView* view = b.grid.view();
        const int v = visited->index();
        QCOMPARE(view->model()->headerData(v, Qt::Horizontal).toString(),
                 QStringLiteral("Date In"));
        // 14 mm, or wider where the grid's font needs more for a whole date.
        QVERIFY(view->columnWidth(v) >= kv::ui::twipsToPixelsX(view, kv::KvMMToTwips(14)));
        // The column must also be wider than this sample text in the view's own font.
        QVERIFY(view->columnWidth(v) >
                view->fontMetrics().horizontalAdvance(QStringLiteral("28/12/88")));
        QVERIFY(view->isColumnHidden(0));
        // The first row's cell text shows the column's format applied.
        QCOMPARE(b.grid.cellText(0, v), QStringLiteral("02/01/26"));
        // Company is column 2 of the model, so its background comes back through BackgroundRole.
        QCOMPARE(
            view->model()->data(view->model()->index(0, 2), Qt::BackgroundRole).value<QColor>(),
            QColor(255, 255, 192));
        // Arrived is column 4. Its tooltip is read from the header with ToolTipRole.
        QCOMPARE(view->model()->headerData(4, Qt::Horizontal, Qt::ToolTipRole).toString(),
                 QStringLiteral("Time of arrival"));
        QVERIFY(!b.grid.column(QStringLiteral("NoSuchField")));
        // Rows count from 0 and fixture names from 1, so row 3 holds name(4).
        QCOMPARE(b.grid.value(3, QStringLiteral("Name")).toText(), FormsFixture::name(4));
    }

    void columnsKeepTheirLookOnANewRecordset() {
        Bound b(12);
        // The look is set on the first recordset. The checks run after a second one has replaced
        // it.
        b.grid.column(QStringLiteral("Visited"))->setWidthMM(30);
        b.grid.column(QStringLiteral("PersonID"))->setVisible(false);
        b.data.setRecordset(b.fx.people(true));
        QVERIFY(b.grid.view()->isColumnHidden(0));
        // Visited is column 3. With no font minimum in play, its width must equal the 30 mm
        // conversion exactly.
        QCOMPARE(b.grid.view()->columnWidth(3),
                 kv::ui::twipsToPixelsX(b.grid.view(), kv::KvMMToTwips(30)));
    }

    void captionLineShowsOnlyWithText() {
        Bound b(3);
        QVERIFY(QTest::qWaitForWindowExposed(&b.grid));
        auto* label = b.grid.findChild<QLabel*>();
        QVERIFY(!label->isVisible());
        // The caption is returned unchanged, leading space included.
        b.grid.setCaption(QStringLiteral(" Filtered"));
        QVERIFY(label->isVisible());
        QCOMPARE(b.grid.caption(), QStringLiteral(" Filtered"));
        b.grid.setCaption(QString());
        QVERIFY(!label->isVisible());
    }

    void rightClicks_data() {
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("signalled");
        QTest::addColumn<bool>("onSelector");
        // A selector hit reports column -1, and a header hit would report row -1.
        QTest::newRow("record selector") << "selector" << 2 << -1 << true << true;
        QTest::newRow("data cell") << "cell" << 2 << 1 << true << false;
        // Neither a header click nor a click below the rows raises rightClicked. Both raise
        // rightClickedOutsideRows, as checked below.
        QTest::newRow("column header") << "header" << -1 << 1 << false << false;
        QTest::newRow("empty space below the rows") << "below" << -1 << -1 << false << false;
    }
    void rightClicks() {
        QFETCH(QString, where);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(bool, signalled);
        QFETCH(bool, onSelector);
        Bound b(4);
        QVERIFY(QTest::qWaitForWindowExposed(&b.grid));
        QSignalSpy spy(&b.grid, &DataGrid::rightClicked);
        QSignalSpy outside(&b.grid, &DataGrid::rightClickedOutsideRows);
        QTableView* view = b.grid.view();
        QWidget* target = view->viewport();
        QPoint pos;
        if (where == QLatin1String("selector")) {
            target = view->verticalHeader()->viewport();
            pos = selectorCentre(b.grid, row);
        } else if (where == QLatin1String("cell")) {
            pos = cellCentre(b.grid, row, column);
        } else if (where == QLatin1String("header")) {
            target = view->horizontalHeader()->viewport();
            // The click lands 5 px inside column 1 and 5 px down the header.
            pos = QPoint(view->columnViewportPosition(column) + 5, 5);
        } else {
            // 3 px above the bottom of a 300 px grid holding four rows, so no row is under it.
            pos = QPoint(5, view->viewport()->height() - 3);
        }
        QTest::mouseClick(target, Qt::RightButton, {}, pos);
        QCOMPARE(spy.count(), signalled ? 1 : 0);
        // Everywhere else is reported too: a list without rows has nowhere else.
        QCOMPARE(outside.count(), signalled ? 0 : 1);
        if (signalled) {
            // The arguments are the row, the column and whether the selector was hit.
            QCOMPARE(spy.at(0).at(0).toInt(), row);
            QCOMPARE(spy.at(0).at(1).toInt(), column);
            QCOMPARE(spy.at(0).at(2).toBool(), onSelector);
        }
        // A right-click reports; it does not move the current row.
        QCOMPARE(b.data.currentRow(), 0);

        // hitTest takes grid coordinates, so the click point is mapped up from whichever viewport
        // received it.
        const QPoint inGrid = target->mapTo(&b.grid, pos);
        const DataGrid::Hit hit = b.grid.hitTest(inGrid);
        if (where == QLatin1String("header"))
            QCOMPARE(hit.area, DataGrid::HitArea::ColumnHeader);
        else if (signalled)
            QCOMPARE(hit.area,
                     onSelector ? DataGrid::HitArea::RecordSelector : DataGrid::HitArea::DataCell);
        else
            QCOMPARE(hit.area, DataGrid::HitArea::None);
    }

    void currentRowFollowsTheDataControl() {
        // 800 rows, so that row 650 lies beyond the rows read at first.
        Bound b(800);
        QVERIFY(QTest::qWaitForWindowExposed(&b.grid));
        QCOMPARE(b.grid.view()->currentIndex().row(), 0);
        QSignalSpy moved(&b.grid, &DataGrid::currentRowChanged);
        // A row beyond those read so far is read and selected.
        QVERIFY(b.data.moveToRow(650));
        QCOMPARE(b.grid.view()->currentIndex().row(), 650);
        QCOMPARE(b.grid.currentRow(), 650);
        QCOMPARE(moved.count(), 1);
        // The moved-to row must also have been scrolled into the viewport.
        QVERIFY(b.grid.view()->viewport()->rect().intersects(
            b.grid.view()->visualRect(b.grid.model()->index(650, 1))));
    }

    // Ctrl+End on a list longer than the rows read so far: the rest is counted while the
    // window goes on, then the last row is current and shown, in the data control too;
    // a key pressed before the count ends keeps the row it chose.
    void ctrlEndReachesTheLastRow_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("thenUp");
        // With 800 rows the count finishes while the window shows. With 6000 it is still running
        // after Ctrl+End.
        QTest::newRow("counted while the window showed") << 800 << false;
        QTest::newRow("counted after the key") << 6000 << false;
        QTest::newRow("up before the count ends") << 6000 << true;
    }
    void ctrlEndReachesTheLastRow() {
        QFETCH(int, rows);
        QFETCH(bool, thenUp);
        Bound b(rows);
        QVERIFY(QTest::qWaitForWindowExposed(&b.grid));
        QTableView* view = b.grid.view();
        view->setFocus();
        QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
        if (thenUp) {
            QTest::keyClick(view, Qt::Key_Up);
            const int chosen = view->currentIndex().row();
            // The test waits until every row is read, then gives events another 20 ms. A late jump
            // to the last row would have happened by then.
            QTRY_VERIFY(b.grid.model()->allFetched());
            QTest::qWait(20);
            QCOMPARE(view->currentIndex().row(), chosen);
            // Shows the Up key took effect on a row short of the end, so keeping it means
            // something.
            QVERIFY(chosen < rows - 1);
            return;
        }
        // QTRY_COMPARE lets the count run on in the event loop until the last row becomes current.
        QTRY_COMPARE(view->currentIndex().row(), rows - 1);
        QCOMPARE(b.grid.model()->rowCount(), rows);
        QCOMPARE(b.data.currentRow(), rows - 1);
        // Row rows - 1 holds name(rows), because names count from 1.
        QCOMPARE(b.data.value(QStringLiteral("Name")).toText(), FormsFixture::name(rows));
        // The last row must sit at the bottom edge of the viewport, that is, scrolled into view.
        QTRY_COMPARE(view->rowAt(view->viewport()->height() - 2), rows - 1);
    }

    void clickingARowMovesTheDataControl() {
        Bound b(10);
        QVERIFY(QTest::qWaitForWindowExposed(&b.grid));
        // Row 3 holds the fourth name, checked through the data control rather than the grid.
        QTest::mouseClick(b.grid.view()->viewport(), Qt::LeftButton, {}, cellCentre(b.grid, 3, 1));
        QCOMPARE(b.data.currentRow(), 3);
        QCOMPARE(b.data.value(QStringLiteral("Name")).toText(), FormsFixture::name(4));
        QTest::mouseClick(b.grid.view()->verticalHeader()->viewport(), Qt::LeftButton, {},
                          selectorCentre(b.grid, 6));
        QCOMPARE(b.data.currentRow(), 6);
    }

    void doubleClickReportsTheRow() {
        Bound b(10);
        QVERIFY(QTest::qWaitForWindowExposed(&b.grid));
        QSignalSpy spy(&b.grid, &DataGrid::rowDoubleClicked);
        // Column 2 is clicked to show that only the row is reported.
        QTest::mouseDClick(b.grid.view()->viewport(), Qt::LeftButton, {}, cellCentre(b.grid, 4, 2));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), 4);
    }

    void keysOnTheCurrentRow_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<bool>("menu");
        QTest::addColumn<bool>("activated");
        QTest::newRow("menu key") << int(Qt::Key_Menu) << 0 << false << true << false;
        QTest::newRow("shift+F10")
            << int(Qt::Key_F10) << int(Qt::ShiftModifier) << false << true << false;
        // F10 without Shift must open no menu.
        QTest::newRow("F10 alone") << int(Qt::Key_F10) << 0 << false << false << false;
        QTest::newRow("enter on a list") << int(Qt::Key_Return) << 0 << false << false << true;
        // Where cells are edited in place, Enter belongs to the editing.
        QTest::newRow("enter where editing") << int(Qt::Key_Return) << 0 << true << false << false;
    }
    void keysOnTheCurrentRow() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, editable);
        QFETCH(bool, menu);
        QFETCH(bool, activated);
        Bound b(10);
        b.grid.setAllowUpdate(editable);
        QVERIFY(QTest::qWaitForWindowExposed(&b.grid));
        QTableView* view = b.grid.view();
        view->setFocus();
        // Cell (3, 2) is made current so that the menu signal can be checked against both the row
        // and the column.
        view->setCurrentIndex(b.grid.model()->index(3, 2));
        QSignalSpy menuSpy(&b.grid, &DataGrid::menuKeyPressed);
        QSignalSpy activatedSpy(&b.grid, &DataGrid::rowDoubleClicked);
        QTest::keyClick(view, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(menuSpy.count(), menu ? 1 : 0);
        QCOMPARE(activatedSpy.count(), activated ? 1 : 0);
        if (menu) {
            QCOMPARE(menuSpy.at(0).at(0).toInt(), 3);
            QCOMPARE(menuSpy.at(0).at(1).toInt(), 2);
            // The third argument is a global point. Mapped back into the viewport, it must fall
            // inside the current cell.
            const QPoint at = view->viewport()->mapFromGlobal(menuSpy.at(0).at(2).toPoint());
            QCOMPARE(view->indexAt(at), b.grid.model()->index(3, 2));
        }
        if (activated)
            QCOMPARE(activatedSpy.at(0).at(0).toInt(), 3);
    }

    void readOnlyListCannotBeEdited() {
        Bound b(3);
        b.data.setRecordset(b.fx.people(false));
        // The recordset opened here still yields editable cells. Only setAllowUpdate(false)
        // removes the editable flag and every edit trigger.
        QVERIFY(b.grid.model()->flags(b.grid.model()->index(0, 1)) & Qt::ItemIsEditable);
        b.grid.setAllowUpdate(false);
        QVERIFY(!(b.grid.model()->flags(b.grid.model()->index(0, 1)) & Qt::ItemIsEditable));
        QCOMPARE(b.grid.view()->editTriggers(), QAbstractItemView::NoEditTriggers);
    }

    // A header click names its column and leaves the current row where it was.
    void headerClickReportsTheColumn() {
        Bound b(10);
        QVERIFY(QTest::qWaitForWindowExposed(&b.grid));
        b.data.moveToRow(4);
        QSignalSpy heads(&b.grid, &DataGrid::headClicked);
        QHeaderView* header = b.grid.view()->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(2) + 4, header->height() / 2));
        QCOMPARE(heads.count(), 1);
        QCOMPARE(heads.at(0).at(0).toInt(), 2);
        QCOMPARE(b.data.currentRow(), 4);
    }

    // Clicks add rows to the selection or take them out; the bookmarks come in row order
    // and lead a clone to those rows. Without multiple selection the current row is the
    // selection.
    void multipleSelectionByBookmark_data() {
        QTest::addColumn<bool>("multi");
        QTest::addColumn<QList<int>>("clicked");
        QTest::addColumn<QStringList>("selected");
        // The second click on 7 takes it out again, leaving rows 2, 3 and 5. In row order they
        // hold name(3), name(4) and name(6).
        QTest::newRow("several") << true << QList<int>{5, 2, 7, 3, 7}
                                 << QStringList{FormsFixture::name(3), FormsFixture::name(4),
                                                FormsFixture::name(6)};
        // Clicking row 5 twice selects it and then deselects it, leaving nothing.
        QTest::newRow("one, then none") << true << QList<int>{5, 5} << QStringList{};
        // Without multiple selection only the last click, row 2, counts, giving name(3).
        QTest::newRow("single selection")
            << false << QList<int>{5, 2} << QStringList{FormsFixture::name(3)};
    }
    void multipleSelectionByBookmark() {
        QFETCH(bool, multi);
        QFETCH(QList<int>, clicked);
        QFETCH(QStringList, selected);
        Bound b(300);
        b.grid.setMultiSelect(multi);
        QVERIFY(QTest::qWaitForWindowExposed(&b.grid));
        for (int row : clicked)
            QTest::mouseClick(b.grid.view()->viewport(), Qt::LeftButton, {},
                              cellCentre(b.grid, row, 1));
        // Moving the current row elsewhere does not change a choice of several rows.
        if (multi)
            b.data.moveToRow(250);
        // Bookmarks are followed on a clone, so the data control's own recordset stays where it
        // is.
        const std::unique_ptr<dao::Recordset> copy = b.data.recordset()->Clone();
        QStringList names;
        for (const QByteArray& mark : b.grid.selectedBookmarks()) {
            copy->setBookmark(mark);
            names << copy->value(QStringLiteral("Name")).toText();
        }
        QCOMPARE(names, selected);
    }

    void checkBoxColumn() {
        Bound b(4);
        b.data.setRecordset(b.fx.open(
            QStringLiteral("SELECT PersonID, Name, PersonID Mod 2 AS Odd FROM People ORDER BY "
                           "PersonID;"),
            false));
        forms::Column* odd = b.grid.column(QStringLiteral("Odd"));
        odd->setCheckBox(true);
        const auto state = [&](int row) {
            return b.grid.model()->data(b.grid.model()->index(row, odd->index()),
                                        Qt::CheckStateRole);
        };
        QCOMPARE(state(0).toInt(), int(Qt::Checked));
        QCOMPARE(state(1).toInt(), int(Qt::Unchecked));
        // A checkbox column shows no text and is not editable. Other columns report no check state
        // at all.
        QCOMPARE(b.grid.cellText(0, odd->index()), QString());
        QVERIFY(
            !(b.grid.model()->flags(b.grid.model()->index(0, odd->index())) & Qt::ItemIsEditable));
        QVERIFY(!b.grid.model()->data(b.grid.model()->index(0, 1), Qt::CheckStateRole).isValid());
    }

    // Every row under the visible columns, the hidden one left out.
    void printsAsAList() {
        Bound b(30);
        b.grid.column(QStringLiteral("Company"))->setVisible(false);
        b.grid.column(QStringLiteral("Name"))->setWidthMM(30);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
        QVERIFY(forms::GridPrinter(b.grid, QStringLiteral("People")).writePdf(pdf) ==
                forms::GridPrinter::Outcome::Printed);
        QProcess text;
        // pdftotext with -layout writes the PDF's text to standard output, given as "-". The test
        // allows it 30 seconds.
        text.start(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(30000));
        const QString out = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(out.contains(QStringLiteral("People")), qPrintable(out));
        QVERIFY(out.contains(FormsFixture::name(1)));
        QVERIFY(out.contains(FormsFixture::name(30)));
        // Company is hidden, so its text must not be printed.
        QVERIFY(!out.contains(FormsFixture::company(1)));
        // Thirty rows are expected to fit on one page.
        QVERIFY(out.contains(QStringLiteral("Page 1 of 1")));
    }

    void unboundGridIsEmpty() {
        DataGrid grid;
        // A grid with no data control has no current row and no columns.
        QCOMPARE(grid.currentRow(), -1);
        QCOMPARE(grid.columns().count(), 0);
        DataControl data;
        // With a data control but no recordset, the grid has no rows and reading a cell gives a
        // null value.
        grid.setDataControl(&data);
        QCOMPARE(grid.model()->rowCount(), 0);
        QVERIFY(grid.value(0, QStringLiteral("Name")).isNull());
    }
};

QTEST_MAIN(TstDataGrid)
#include "tst_forms_datagrid.moc"

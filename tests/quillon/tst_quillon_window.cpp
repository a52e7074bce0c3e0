// The search window over a real encrypted file of 1,234 people: the statement run at once
// (and refused without a connection or when it fails), the data control's caption and
// the count, the top-N predicate, sorting by header clicks, the column lists (kept only
// when applied), Select and its refusals, the filter menu on result cells, clearing, and
// printing the results to PDF.
#include "AutomationError.h"
#include "Column.h"
#include "Dao.h"
#include "DataControl.h"
#include "DataGrid.h"
#include "KvFilters.h"
#include "QuillonErrors.h"
#include "RecordsetModel.h"
#include "RuzidIdazor.h"
#include "ScriptedPrompter.h"
#include "frmMenus.h"
#include "frmSS.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

using namespace quillon;

namespace {

// The same password creates the file in makePeople and is sent as MDBPassword in connectAndLoad,
// so the two uses must stay equal.
const QString kPassword = QStringLiteral("s3cret pw");
// Tests derive their expectations from this count: the last row index is kPeople - 1 (1233), and
// the full count shows as "Matching=1,234".
constexpr int kPeople = 1234;
// Ordering by ID means the first row holds ID 1 until a header click sorts the grid.
const QString kAll = QStringLiteral("SELECT ID, Surname, Cost, Member FROM People ORDER BY ID;");

// Person i (1-based) is "Name <i mod 100, two digits>", costs i * 1.5 and is a member
// when i is even.
void makePeople(const QString& path) {
    // The connect string is ";pwd=" followed by the password. The recursive CTE yields i =
    // 1..kPeople. For i = 5, substr('0' || '5', -2) gives "05", so the surname is "Name 05"; i =
    // 105 gives "Name 05" as well. The IDs 5, 105, ..., 1205 make 13 rows with that name, which
    // filterMenuOnResults expects. Member is -1 for even i and 0 for odd i.
    auto db = dao::Engine::instance().workspace().CreateDatabase(path, ";pwd=" + kPassword);
    // Table creation and the bulk insert run as one pass-through batch.
    db->Execute(
        QStringLiteral("CREATE TABLE People (ID INTEGER PRIMARY KEY AUTOINCREMENT, Surname "
                       "VARCHAR(40) COLLATE JETTEXT, Cost DOUBLE, Member BOOLEAN);"
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                       "%1) INSERT INTO People (ID, Surname, Cost, Member) SELECT i, 'Name ' || "
                       "substr('0' || (i % 100), -2), i * 1.5, CASE WHEN i % 2 = 0 THEN -1 ELSE 0 "
                       "END FROM n;")
            .arg(kPeople),
        dao::dbSQLPassThrough);
    // The file is closed before any test connects, so every test opens it through its own
    // connection.
    db->Close();
}

// Holds what raisedBy caught. Its defaults (raised false, number 0, empty texts) are what a call
// that throws nothing leaves behind.
struct Raised {
    bool raised = false;
    qint32 number = 0;
    QString source;
    QString description;
};

// Only kv::AutomationError is caught. Any other exception passes on and fails the test.
Raised raisedBy(const std::function<void()>& f) {
    Raised r;
    try {
        f();
    } catch (const kv::AutomationError& e) {
        r = {true, e.number(), e.source(), e.description()};
    }
    return r;
}

// Builds a list of text Values from Latin-1 literals, so that column lists can be compared with
// what the getters return.
QList<kv::Value> names(std::initializer_list<const char*> list) {
    QList<kv::Value> out;
    for (const char* n : list)
        out << kv::Value(QString::fromLatin1(n));
    return out;
}

// Runs `whileUp` once the popup or modal window the call opens is showing; a safety
// timer closes anything left open so a failing test cannot hang.
void whenShown(const std::function<void()>& whileUp) {
    // A zero-delay timer fires only once an event loop runs. Here that is the loop of the popup or
    // modal window, which the call that opens it enters and blocks in. So whenShown must be called
    // before that call.
    QTimer::singleShot(0, whileUp);
    // After 5 seconds any popup or modal window still open is closed, so the blocked call returns
    // and the test fails instead of waiting forever.
    QTimer::singleShot(5000, [] {
        if (QWidget* w = QApplication::activePopupWidget())
            w->close();
        if (QWidget* w = QApplication::activeModalWidget())
            w->close();
    });
}

} // namespace

// The database file is built once in initTestCase. Each test gets a fresh RuzidIdazor and prompter
// from init, and cleanup destroys them.
class TstQuillonWindow : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    // Path of the shared database inside dir_. It is removed with the temporary directory.
    QString file_;
    std::shared_ptr<kv::ScriptedPrompter> prompter_;
    std::unique_ptr<RuzidIdazor> search_;

    // Only valid between init and cleanup, while search_ exists.
    frmSS& w() { return *search_->dialog(); }
    forms::DataGrid& grid() { return *w().dbgSS(); }
    // Captures the rows of the Selected signal, which must be emitted during the click itself. The
    // lambda holds references to these locals, so it is disconnected before they go out of scope.
    // If no signal arrives, a single row holding "<no event>" is returned, so the data rows of
    // select() can state the refusal as text.
    QList<QList<kv::Value>> selectedWith(const std::function<void()>& before) {
        QList<QList<kv::Value>> got;
        bool raised = false;
        connect(search_.get(), &RuzidIdazor::Selected, this,
                [&](const QList<QList<kv::Value>>& rows) {
                    got = rows;
                    raised = true;
                });
        before();
        w().cmdSelect()->click();
        // A null slot removes every connection from this object to Selected, including the lambda
        // above.
        disconnect(search_.get(), &RuzidIdazor::Selected, this, nullptr);
        if (!raised)
            got = {{kv::Value(QStringLiteral("<no event>"))}};
        return got;
    }
    // The connection is given as name/value pairs: Provider 1, the database path and its password.
    // Setting the statement then runs it at once, which needs the connection first.
    void connectAndLoad(const QString& sql = kAll) {
        search_->setDBConnect(
            QList<QPair<kv::Value, kv::Value>>{{QStringLiteral("Provider"), 1},
                                               {QStringLiteral("MDBName"), file_},
                                               {QStringLiteral("MDBPassword"), kPassword}});
        search_->setGridSQL(sql);
    }

private slots:
    // Builds the 1,234-person database once for all tests.
    void initTestCase() {
        QVERIFY(dir_.isValid());
        file_ = dir_.filePath(QStringLiteral("people.mdb"));
        makePeople(file_);
    }
    // A new prompter is installed before the search object is made.
    void init() {
        prompter_ = kv::ScriptedPrompter::install();
        search_ = std::make_unique<RuzidIdazor>();
    }
    // search_ is destroyed before the prompter is checked, so prompts raised while it is torn down
    // are counted too.
    void cleanup() {
        search_.reset();
        QCOMPARE(prompter_->unexpected(), 0);
    }

    // With no connection set, the statement is refused. It is not stored, and the caption and the
    // download-all button stay disabled.
    void gridSQLNeedsAConnection() {
        const Raised r = raisedBy([&] { search_->setGridSQL(kAll); });
        QVERIFY(r.raised);
        QCOMPARE(r.number, static_cast<qint32>(0x80040035u));
        QCOMPARE(r.source, QStringLiteral("QuillonDLL::RuzidIdazor.Dialog-SQLUpdate"));
        QCOMPARE(r.description, QStringLiteral("No DB Connected!"));
        QCOMPARE(search_->GridSQL(), QString());
        QCOMPARE(w().datSSCaption()->text(), QStringLiteral("Not Loaded"));
        QVERIFY(!w().datSSCaption()->isEnabled());
        QVERIFY(!w().cmdDloadAll()->isEnabled());
    }

    // The first rows show at once; the count waits for the last row.
    void loadsLazilyAndCounts() {
        // Loads kAll through connectAndLoad.
        connectAndLoad();
        QCOMPARE(search_->GridSQL(), kAll);
        QCOMPARE(w().datSSCaption()->text(), QStringLiteral("Matching=?"));
        QVERIFY(w().datSSCaption()->isEnabled());
        QVERIFY(w().cmdDloadAll()->isEnabled());
        // Lazy loading: some rows are fetched, but fewer than all 1,234.
        QVERIFY(grid().model()->fetchedRows() > 0);
        QVERIFY(grid().model()->fetchedRows() < kPeople);
        // Downloading all fetches the last row. The caption shows the count with a thousands
        // separator, and the current row moves to the last index.
        w().cmdDloadAll()->click();
        QCOMPARE(w().datSSCaption()->text(), QStringLiteral("Matching=1,234"));
        QCOMPARE(w().datSS()->currentRow(), kPeople - 1);
    }

    // A failing statement raises an error, and the earlier statement stays in GridSQL.
    void failedStatementKeepsTheOldOne() {
        connectAndLoad();
        const Raised r =
            raisedBy([&] { search_->setGridSQL(QStringLiteral("SELECT * FROM Nope;")); });
        QVERIFY(r.raised);
        // The expected number is 0x80040000 plus the code given here.
        QCOMPARE(r.number, static_cast<qint32>(0x80040000u) + 3078);
        QCOMPARE(r.source, QStringLiteral("QuillonDLL::RuzidIdazor.Dialog-SQLUpdate"));
        QCOMPARE(search_->GridSQL(), kAll);
    }

    // entry is the index set on cboTop. Every predicate except the empty one ends in a space. When
    // the predicate is not allowed, the result is empty even with "Top 10%" chosen. An index of -1
    // (nothing chosen) falls back to "ALL ".
    void topPredicate_data() {
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("predicate");
        QTest::newRow("not allowed") << false << 2 << "";
        QTest::newRow("All") << true << 0 << "ALL ";
        QTest::newRow("Top 10") << true << 1 << "TOP 10 ";
        QTest::newRow("Top 10%") << true << 2 << "TOP 10 PERCENT ";
        QTest::newRow("Top 25") << true << 3 << "TOP 25 ";
        QTest::newRow("Top 25%") << true << 4 << "TOP 25 PERCENT ";
        QTest::newRow("Top 500") << true << 5 << "TOP 500 ";
        QTest::newRow("no entry chosen") << true << -1 << "ALL ";
    }
    // The combo always starts with its six entries and "All" selected, before the allowed flag is
    // applied.
    void topPredicate() {
        QFETCH(bool, allowed);
        QFETCH(int, entry);
        QFETCH(QString, predicate);
        QCOMPARE(w().cboTop()->count(), 6);
        QCOMPARE(w().cboTop()->currentText(), QStringLiteral("All"));
        search_->setAllowTopPredicate(allowed);
        QCOMPARE(w().cboTop()->isEnabled(), allowed);
        w().cboTop()->setCurrentIndex(entry);
        QCOMPARE(search_->TopPredicate(), predicate);
    }

    // Descending first, then in turn; another column starts descending again.
    void headerClicksSort() {
        connectAndLoad();
        // Header clicks take the column's index in the grid, looked up by name.
        const int cost = grid().column(QStringLiteral("Cost"))->index();
        const int id = grid().column(QStringLiteral("ID"))->index();
        // The sorted rows are read apart from the window: the first ID is read once they are in.
        const auto firstID = [&] {
            // Waits until the sorted rows have been fetched.
            [&] { QTRY_VERIFY(!w().datSS()->isPending()); }();
            return grid().value(0, QStringLiteral("ID")).toInt32();
        };
        QCOMPARE(firstID(), 1);
        w().GRIDHeadClick(cost);
        QCOMPARE(firstID(), kPeople);
        w().GRIDHeadClick(cost);
        QCOMPARE(firstID(), 1);
        w().GRIDHeadClick(cost);
        QCOMPARE(firstID(), kPeople);
        w().GRIDHeadClick(id);
        QCOMPARE(firstID(), kPeople);
        w().GRIDHeadClick(id);
        QCOMPARE(firstID(), 1);
        // A new statement forgets the sort.
        search_->setGridSQL(kAll);
        w().GRIDHeadClick(id);
        QCOMPARE(firstID(), kPeople);
    }

    // A real mouse click on the header section, rather than a call to GRIDHeadClick. The window
    // must be shown and exposed for the header geometry to be valid.
    void headerClickOnTheGridItself() {
        connectAndLoad();
        w().resize(900, 600);
        w().show();
        QVERIFY(QTest::qWaitForWindowExposed(&w()));
        QHeaderView* header = grid().view()->horizontalHeader();
        const int cost = grid().column(QStringLiteral("Cost"))->index();
        // The click lands 5 pixels into the Cost section, at half the header's height.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(cost) + 5, header->height() / 2));
        // QTRY is used because the sorted rows arrive later.
        QTRY_COMPARE(grid().value(0, QStringLiteral("ID")).toInt32(), kPeople);
        w().hide();
    }

    // moveToRow(6) makes the seventh row current, so the single selection is ID 7, "Name 07".
    // Picked rows 40, 2 and 700 hold IDs 41, 3 and 701, and they come back sorted by row. The
    // unique column "id" still matches ID despite the case. Each refusal row expects "<no event>".
    void select_data() {
        QTest::addColumn<bool>("load");
        QTest::addColumn<bool>("force");
        QTest::addColumn<QStringList>("unique");
        QTest::addColumn<QList<int>>("picked");
        QTest::addColumn<QString>("expected");
        const QStringList idName = {"ID", "Surname"};
        QTest::newRow("current row") << true << true << idName << QList<int>{} << "7|Name 07";
        QTest::newRow("not forced") << true << false << idName << QList<int>{} << "<no event>";
        QTest::newRow("no unique columns")
            << true << true << QStringList{} << QList<int>{} << "<no event>";
        QTest::newRow("nothing loaded") << false << true << idName << QList<int>{} << "<no event>";
        QTest::newRow("unknown column")
            << true << true << QStringList{"ID", "Nope"} << QList<int>{} << "<no event>";
        QTest::newRow("several rows, in row order")
            << true << true << QStringList{"id"} << QList<int>{40, 2, 700} << "3;41;701";
    }
    // Runs one select_data row against a fresh search object.
    void select() {
        QFETCH(bool, load);
        QFETCH(bool, force);
        QFETCH(QStringList, unique);
        QFETCH(QList<int>, picked);
        QFETCH(QString, expected);
        if (load)
            connectAndLoad();
        search_->setForceSelect(force);
        // An empty list leaves the unique columns unset, rather than setting an empty list.
        if (!unique.isEmpty()) {
            QList<kv::Value> cols;
            for (const QString& u : unique)
                cols << kv::Value(u);
            search_->setGridUniqueCols(cols);
        }
        // Multi-select is turned on only for rows that pick rows themselves.
        search_->setAllowMultiSelect(!picked.isEmpty());
        const auto rows = selectedWith([&] {
            if (!load)
                return;
            // The current row and the extra rows are set inside selectedWith, after the handler is
            // connected and before Select is clicked.
            w().datSS()->moveToRow(6);
            // Fetching to row 800 makes row 700 exist before it is selected.
            grid().model()->fetchTo(800);
            for (int row : picked)
                grid().view()->selectionModel()->select(grid().model()->index(row, 1),
                                                        QItemSelectionModel::Select |
                                                            QItemSelectionModel::Rows);
        });
        // Cells of a row are joined with '|' and rows with ';', for example "7|Name 07" or
        // "3;41;701".
        QStringList got;
        for (const QList<kv::Value>& row : rows) {
            QStringList cells;
            for (const kv::Value& v : row)
                cells << v.toText();
            got << cells.join(QLatin1Char('|'));
        }
        QCOMPARE(got.join(QLatin1Char(';')), expected);
    }

    // Three refused cases: a whitespace-only name, an empty name beside a valid one, and a number
    // instead of text.
    void blankUniqueColumnRefused_data() {
        QTest::addColumn<QList<kv::Value>>("columns");
        QTest::newRow("blank") << QList<kv::Value>{kv::Value(QStringLiteral("  "))};
        QTest::newRow("one of two blank")
            << QList<kv::Value>{kv::Value(QStringLiteral("ID")), kv::Value(QString())};
        QTest::newRow("not text") << QList<kv::Value>{kv::Value(5)};
    }
    // The list set first (["ID"]) must survive each refused list. std::nullopt then clears it,
    // leaving no value at all.
    void blankUniqueColumnRefused() {
        QFETCH(QList<kv::Value>, columns);
        search_->setGridUniqueCols(names({"ID"}));
        const Raised r = raisedBy([&] { search_->setGridUniqueCols(columns); });
        QCOMPARE(r.number, static_cast<qint32>(0x80040005u));
        QCOMPARE(r.source, QStringLiteral("QuillonDLL::RuzidIdazor.Dialog-GridUniqueCols"));
        QCOMPARE(r.description, QStringLiteral("Illegal 'Column'"));
        QCOMPARE(search_->GridUniqueCols().value(), names({"ID"}));
        search_->setGridUniqueCols(std::nullopt);
        QVERIFY(!search_->GridUniqueCols().has_value());
    }

    // A list that names a column the grid lacks is refused with the grid's error and the
    // previous list stays.
    void badColumnListKeepsTheOld_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("member");
        QTest::newRow("hide") << "hide"
                              << "GRIDHideColumns";
        QTest::newRow("size") << "size"
                              << "GRIDSizeColumns";
        QTest::newRow("format") << "format"
                                << "GRIDFormatColumns";
    }
    // Each bad list is refused as a whole. The size list's valid first entry (Cost 567) is not
    // applied either, so Cost keeps the width from the good list.
    void badColumnListKeepsTheOld() {
        QFETCH(QString, list);
        QFETCH(QString, member);
        connectAndLoad();
        using Pairs = QList<QPair<kv::Value, kv::Value>>;
        const Pairs goodPairs = {{kv::Value(QStringLiteral("Cost")), kv::Value(1134)}};
        const Pairs badPairs = {{kv::Value(QStringLiteral("Cost")), kv::Value(567)},
                                {kv::Value(QStringLiteral("Nope")), kv::Value(567)}};
        // set(true) applies a valid list. set(false) applies one naming the missing column "Nope".
        const auto set = [&](bool good) {
            if (list == QLatin1String("hide"))
                search_->setGridHideCols(good ? names({"ID"}) : names({"Nope"}));
            else if (list == QLatin1String("size"))
                search_->setGridSizeCols(good ? goodPairs : badPairs);
            else
                search_->setGridFormatCols(good ? Pairs{{kv::Value(QStringLiteral("Cost")),
                                                         kv::Value(QStringLiteral("0.00"))}}
                                                : Pairs{{kv::Value(QStringLiteral("Nope")),
                                                         kv::Value(QStringLiteral("0"))}});
        };
        set(true);
        const Raised r = raisedBy([&] { set(false); });
        // The expected number is 0x80040000 plus the code given here.
        QCOMPARE(r.number, static_cast<qint32>(0x80040000u) + 3265);
        QCOMPARE(r.source, QStringLiteral("QuillonDLL::RuzidIdazor.Form-") + member);
        if (list == QLatin1String("hide")) {
            QCOMPARE(search_->GridHideCols().value(), names({"ID"}));
            QVERIFY(!grid().column(QStringLiteral("ID"))->isVisible());
        } else if (list == QLatin1String("size")) {
            QCOMPARE(search_->GridSizeCols().value(), goodPairs);
            // The good size of 1134 shows as a width of 20.0 mm.
            QCOMPARE(grid().column(QStringLiteral("Cost"))->widthMM(), 20.0);
        } else {
            QCOMPARE(search_->GridFormatCols().value().first().second.toText(),
                     QStringLiteral("0.00"));
            // With the format "0.00", row 0 (ID 1, cost 1.5) shows as "1.50".
            QCOMPARE(grid().cellText(0, grid().column(QStringLiteral("Cost"))->index()),
                     QStringLiteral("1.50"));
        }
        // The lists kept are applied again to the next results.
        search_->setGridSQL(kAll);
        if (list == QLatin1String("hide"))
            QVERIFY(!grid().column(QStringLiteral("ID"))->isVisible());
    }

    // Row 0 is ID 1 (odd, stored 0), so its box is unchecked. Row 1 is ID 2 (even, stored -1), so
    // its box is checked. The check-box cell shows no text.
    void checkBoxColumn() {
        connectAndLoad();
        search_->setGridFormatCols(QList<QPair<kv::Value, kv::Value>>{
            {kv::Value(QStringLiteral("Member")), kv::Value(QStringLiteral("check box"))}});
        forms::Column* member = grid().column(QStringLiteral("Member"));
        QVERIFY(member->isCheckBox());
        const QModelIndex odd = grid().model()->index(0, member->index());
        const QModelIndex even = grid().model()->index(1, member->index());
        QCOMPARE(grid().model()->data(odd, Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QCOMPARE(grid().model()->data(even, Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(grid().cellText(1, member->index()), QString());
    }

    // A right click on a result cell offers the filter menu for that cell; filtering
    // by selection keeps the matching rows, and removing it runs the statement again.
    void filterMenuOnResults() {
        connectAndLoad();
        const int surname = grid().column(QStringLiteral("Surname"))->index();
        // choose finds the menu entry by its exact text and triggers it.
        const auto choose = [&](const QString& entry) {
            whenShown([entry] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                QVERIFY(menu);
                // Enter on the active action triggers it and closes the menu.
                for (QAction* a : menu->actions())
                    if (a->text() == entry) {
                        menu->setActiveAction(a);
                        QTest::keyClick(menu, Qt::Key_Return);
                    }
            });
        };
        choose(QStringLiteral("Filter By Selection"));
        w().GRIDRightClick(4, surname);
        QCOMPARE(search_->dialog()->filters()->LastFieldValue().toText(),
                 QStringLiteral("Name 05"));
        // The filtered rows must finish loading before the count can be downloaded.
        QTRY_VERIFY(!w().datSS()->isPending());
        w().cmdDloadAll()->click();
        QCOMPARE(w().datSSCaption()->text(), QStringLiteral("Matching=13"));
        // In the C++ literal, "\\" is a single backslash, so the entry text is "Remove
        // Filter\Sort".
        choose(QStringLiteral("Remove Filter\\Sort"));
        // Even a right click at (-1, -1), off any cell, offers the menu. Removing the filter
        // clears the last field and runs the statement again, so the count is unknown until all
        // rows are downloaded.
        w().GRIDRightClick(-1, -1);
        QCOMPARE(search_->dialog()->filters()->LastFieldName(), kv::Value::null());
        QCOMPARE(w().datSSCaption()->text(), QStringLiteral("Matching=?"));
        w().cmdDloadAll()->click();
        QCOMPARE(w().datSSCaption()->text(), QStringLiteral("Matching=1,234"));
    }

    // Add takes a field name, a slot index and an entry type, and each slot index matches
    // txtCriterion(index).
    void clearing() {
        QVERIFY(search_->Criteria()->Add(QStringLiteral("Surname"), 0, kvSSTextGeneral));
        QVERIFY(search_->Criteria()->Add(QStringLiteral("Cost"), 1, kvSSTextNumeric));
        w().txtCriterion(0)->setText(QStringLiteral("Name 1*"));
        w().txtCriterion(1)->setText(QStringLiteral(">5"));
        QSignalSpy cleared(search_.get(), &RuzidIdazor::Cleared);
        // The clear button raises Cleared exactly once. The boxes are then checked empty after
        // ClearCriteria.
        w().cmdClear()->click();
        QCOMPARE(cleared.count(), 1);
        search_->ClearCriteria();
        QCOMPARE(w().txtCriterion(0)->text(), QString());
        QCOMPARE(w().txtCriterion(1)->text(), QString());
        connectAndLoad();
        // ClearGrid returns the caption to "Not Loaded", disables download-all and leaves the
        // model with no rows.
        search_->ClearGrid();
        QCOMPARE(w().datSSCaption()->text(), QStringLiteral("Not Loaded"));
        QVERIFY(!w().cmdDloadAll()->isEnabled());
        QCOMPARE(grid().model()->rowCount(), 0);
    }

    // The search button and the first menu action (index 0) each raise Searched.
    void searchButtonRaisesSearched() {
        QSignalSpy searched(search_.get(), &RuzidIdazor::Searched);
        w().cmdSearch()->click();
        w().mnuAction(0)->trigger();
        QCOMPARE(searched.count(), 2);
    }

    // Menu actions 4 and 5 are enabled by default and follow AllowPrint.
    void captionAndPrintEntries() {
        search_->setCaption(QStringLiteral("Find People"));
        QCOMPARE(w().windowTitle(), QStringLiteral("Find People"));
        QCOMPARE(search_->Caption(), QStringLiteral("Find People"));
        QVERIFY(w().mnuAction(4)->isEnabled() && w().mnuAction(5)->isEnabled());
        search_->setAllowPrint(false);
        QVERIFY(!w().mnuAction(4)->isEnabled() && !w().mnuAction(5)->isEnabled());
    }

    // Print asks for a printer (Page Setup has chosen none yet) and prints every row.
    void printsTheResults() {
        connectAndLoad(QStringLiteral("SELECT ID, Surname, Cost FROM People WHERE ID > 1200 "
                                      "ORDER BY ID DESC;"));
        search_->setCaption(QStringLiteral("People found"));
        const QString pdf = dir_.filePath(QStringLiteral("results.pdf"));
        prompter_->answerPrinter(true, pdf);
        w().mnuAction(5)->trigger();
        // The test needs pdftotext on the PATH. With -layout and "-", the text goes to standard
        // output, and it is given up to 30 seconds.
        QProcess text;
        text.start(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(30000));
        const QString out = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(out.contains(QStringLiteral("People found")), qPrintable(out));
        QVERIFY(out.contains(QStringLiteral("1234")));
        QVERIFY(out.contains(QStringLiteral("1201")));
        // 1234 printed before 1201 shows the descending order was kept on paper.
        QVERIFY(out.indexOf(QStringLiteral("1234")) < out.indexOf(QStringLiteral("1201")));
        QVERIFY(out.contains(QStringLiteral("Page 1 of 1")));
    }
};

// Creates the application object and runs every private slot as a test.
QTEST_MAIN(TstQuillonWindow)
#include "tst_quillon_window.moc"

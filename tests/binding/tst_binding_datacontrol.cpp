// Filter, sort and find on a data control's recordset: each works on a copy, filters
// stack, a refused clause changes nothing, a data control without a recordset is left
// alone, and the hourglass never outlives the routine.
#include "DataControl.h"
#include "DataGrid.h"
#include "FormsFixture.h"
#include "RecordsetModel.h"
#include "mdlKvDataControlUtils.h"

#include <QApplication>
#include <QSignalSpy>
#include <QtTest>

using namespace kv;
using forms::DataControl;

namespace {

// Collects the PersonID of each row, in order, by walking a clone of the control's recordset
// rather than the recordset itself, so the walk does not go through the control's own record
// pointer.
QList<int> keys(DataControl& data) {
    QList<int> out;
    auto copy = data.recordset()->Clone();
    // BOF and EOF are both set only on an empty recordset; returning here skips MoveFirst on
    // nothing and gives the empty list that the "nothing matches" row expects.
    if (copy->BOF() && copy->EOF())
        return out;
    for (copy->MoveFirst(); !copy->EOF(); copy->MoveNext())
        out << copy->value(QStringLiteral("PersonID")).toInt32();
    return out;
}

} // namespace

class TstDataControlUtils : public QObject {
    Q_OBJECT

private slots:
    // The fixture's companies repeat every three rows, with Acme at keys 1, 4, 7 and so on. The
    // "filter" row writes "acme" in lower case and still gets those five rows of fourteen, so the
    // text comparison ignores case.
    void filterAndSort_data() {
        QTest::addColumn<QStringList>("steps"); // "F:clause" filter, "S:clause" sort
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("filter") << QStringList{"F:(Company = \"acme\")"}
                                << QList<int>{1, 4, 7, 10, 13};
        // The second filter works on the first one's result. Of 1, 4, 7, 10 and 13, only 7, 10 and
        // 13 are above 5, so filters stack rather than replace each other.
        QTest::newRow("filter on filter")
            << QStringList{"F:(Company = \"Acme\")", "F:(PersonID > 5)"} << QList<int>{7, 10, 13};
        // A filter applied after a DESC sort keeps that order. Keys below 4 come back as 3, 2, 1,
        // not 1, 2, 3.
        QTest::newRow("sort") << QStringList{"S:PersonID DESC", "F:(PersonID < 4)"}
                              << QList<int>{3, 2, 1};
        QTest::newRow("filter with a date")
            << QStringList{"F:(Visited >= #10/Jan/2026#)"} << QList<int>{9, 11, 12, 13, 14};
        QTest::newRow("nothing matches")
            << QStringList{"F:(Name Like \"Nobody*\")"} << QList<int>{};
    }
    void filterAndSort() {
        QFETCH(QStringList, steps);
        QFETCH(QList<int>, expected);
        FormsFixture fx(14);
        DataControl data;
        // The flag is the one lockByRecordset passes as readOnly, so filter and sort are expected
        // to succeed on a read-only recordset too.
        data.setRecordset(fx.people(true));
        for (const QString& step : steps) {
            // Dropping the first two characters strips the "F:" or "S:" prefix. Any step that does
            // not start with 'F' is run as a sort.
            const QString clause = step.mid(2);
            const bool ok = step.startsWith(u'F') ? KvDataControlFilter(nullptr, data, clause)
                                                  : KvDataControlSort(nullptr, data, clause);
            // QVERIFY2 puts the failing step's text in the failure message.
            QVERIFY2(ok, qPrintable(step));
        }
        // The new rows are read apart from the window: they come when they are in.
        QTRY_VERIFY(!data.isPending());
        QCOMPARE(keys(data), expected);
        // Checked only after the pending work has finished, because the busy pointer may stay up
        // while rows are still coming in.
        QVERIFY(!QApplication::overrideCursor());
    }

    // The grid is bound before the recordset is given, so it must follow the filter's new
    // recordset rather than the one it first showed.
    void filterGivesBoundGridsTheNewRows() {
        FormsFixture fx(30);
        DataControl data;
        forms::DataGrid grid;
        grid.setDataControl(&data);
        data.setRecordset(fx.people(true));
        QVERIFY(KvDataControlFilter(nullptr, data, QStringLiteral("(Company = \"Bolt\")")));
        QTRY_VERIFY(!data.isPending());
        // Bolt holds keys 2, 5, ..., 29, which is ten of thirty rows, and its first row is key 2.
        QCOMPARE(grid.model()->rowCount(), 10);
        QCOMPARE(grid.value(0, QStringLiteral("Name")).toText(), FormsFixture::name(2));
        // After the filter, the current row is the first one.
        QCOMPARE(grid.currentRow(), 0);
    }

    // A filter the database takes a while over: the window goes on with the rows it has,
    // under a busy pointer, until the new rows are in; a recordset given meanwhile wins.
    void longFilterLeavesTheWindowGoing_data() {
        QTest::addColumn<bool>("replaced");
        QTest::newRow("rows come in") << false;
        QTest::newRow("another recordset given meanwhile") << true;
    }
    void longFilterLeavesTheWindowGoing() {
        QFETCH(bool, replaced);
        FormsFixture fx(60);
        DataControl data;
        forms::DataGrid grid;
        grid.setDataControl(&data);
        data.setRecordset(fx.people(true));
        // Every row pairs with every pair of rows once before the first row is known.
        const QString slow = QStringLiteral(
            "(Company = \"Bolt\" AND (SELECT count(*) FROM People a, People b, People c WHERE "
            "a.PersonID + b.PersonID + c.PersonID < 0) = 0)");
        // The call returns true before the rows exist: the control stays pending, with the busy
        // pointer up, and keeps serving its old rows.
        QVERIFY(KvDataControlFilter(nullptr, data, slow));
        QVERIFY(data.isPending());
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(grid.model()->rowCount(), 60); // the rows it had
        QCOMPARE(data.currentRow(), 0);
        // A new recordset ends the pending state at once. The 50 ms wait gives the abandoned
        // filter time to finish, so the checks below would show any late result that gets applied.
        if (replaced) {
            data.setRecordset(fx.people(true));
            QVERIFY(!data.isPending());
            QTest::qWait(50);
        }
        QTRY_VERIFY(!data.isPending());
        QVERIFY(!QApplication::overrideCursor());
        // Bolt is one row in three, so 20 of 60 when the filter lands, or all 60 when the
        // recordset was replaced.
        QCOMPARE(grid.model()->rowCount(), replaced ? 60 : 20);
        QCOMPARE(keys(data).size(), replaced ? 60 : 20);
    }

    void refusedClauseChangesNothing_data() {
        QTest::addColumn<bool>("sort");
        QTest::addColumn<QString>("clause");
        QTest::newRow("filter on an unknown field") << false << "(NoSuchField = 1)";
        QTest::newRow("unterminated text") << false << "(Name = \"abc)";
        QTest::newRow("sort by an unknown field") << true << "NoSuchField";
    }
    void refusedClauseChangesNothing() {
        QFETCH(bool, sort);
        QFETCH(QString, clause);
        FormsFixture fx(6);
        DataControl data;
        data.setRecordset(fx.people(true));
        // Moving away from row 0 means that a refused clause which reset the position would show
        // up in the check below.
        data.moveToRow(2);
        // The same recordset object must remain, not merely an equal one.
        dao::Recordset* before = data.recordset();
        QSignalSpy changed(&data, &DataControl::recordsetChanged);
        const bool ok = sort ? KvDataControlSort(nullptr, data, clause)
                             : KvDataControlFilter(nullptr, data, clause);
        QVERIFY(!ok);
        QCOMPARE(data.recordset(), before);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(data.currentRow(), 2);
        QCOMPARE(keys(data).size(), 6);
        QVERIFY(!QApplication::overrideCursor());
    }

    void find_data() {
        QTest::addColumn<QString>("clause");
        QTest::addColumn<int>("expectedKey");
        QTest::addColumn<bool>("ok");
        // Crane holds keys 3, 6, 9 and 12; of these, 6 is the first above 4.
        QTest::newRow("first match") << "Company = \"Crane\" AND PersonID > 4" << 6 << true;
        QTest::newRow("key criterion") << "PersonID=11" << 11 << true;
        QTest::newRow("no match keeps the row") << "Name = \"Nobody\"" << 2 << true;
        QTest::newRow("refused keeps the row") << "NoSuchField = 3" << 2 << false;
    }
    void find() {
        QFETCH(QString, clause);
        QFETCH(int, expectedKey);
        QFETCH(bool, ok);
        FormsFixture fx(12);
        DataControl data;
        data.setRecordset(fx.people(true));
        // Row 1 is key 2, so the rows that keep the position expect 2. A search with no match
        // still returns true, while a refused clause returns false.
        data.moveToRow(1);
        QCOMPARE(KvDataControlFind(nullptr, data, clause), ok);
        QCOMPARE(data.value(QStringLiteral("PersonID")).toInt32(), expectedKey);
        QVERIFY(!QApplication::overrideCursor());
    }

    // Without a recordset, all three routines report success but neither create a recordset nor
    // signal a change.
    void noRecordsetDoesNothing() {
        DataControl data;
        QSignalSpy changed(&data, &DataControl::recordsetChanged);
        QVERIFY(KvDataControlFilter(nullptr, data, QStringLiteral("(Name = \"x\")")));
        QVERIFY(KvDataControlSort(nullptr, data, QStringLiteral("Name")));
        QVERIFY(KvDataControlFind(nullptr, data, QStringLiteral("Name = \"x\"")));
        QVERIFY(!data.recordset());
        QCOMPARE(changed.count(), 0);
    }
};

QTEST_MAIN(TstDataControlUtils)
#include "tst_binding_datacontrol.moc"

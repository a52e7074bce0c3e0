// The lazy model over a data control's recordset: a well-behaved Qt model, rows known in
// batches as asked for, values read through its own cursor, and a new recordset shown in
// place of the old one.
#include "DataControl.h"
#include "FormsFixture.h"
#include "RecordsetModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

using forms::DataControl;
using forms::RecordsetModel;

namespace {

// A model over a data control holding the people of a fixture, read in batches of the
// given size.
struct Bound {
    Bound(int rows, int batch = 256, bool readOnly = true) : fx(rows) {
        model.setBatchSize(batch);
        model.setDataControl(&data);
        data.setRecordset(fx.people(readOnly));
    }
    FormsFixture fx;
    DataControl data;
    RecordsetModel model;
};

} // namespace

class TstRecordsetModel : public QObject {
    Q_OBJECT

private slots:
    void passesTheModelTester_data() {
        QTest::addColumn<int>("rows");
        QTest::newRow("empty") << 0;
        QTest::newRow("one row") << 1;
        QTest::newRow("several batches") << 700;
    }
    void passesTheModelTester() {
        QFETCH(int, rows);
        Bound b(rows);
        QVERIFY(b.fx.ok());
        RecordsetModel& model = b.model;
        // Attached after the reset: Qt 6.4's tester fetches more rows from inside its own
        // modelReset handler, before it has noted the reset as finished.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        while (model.canFetchMore(QModelIndex()))
            model.fetchMore(QModelIndex());
        QCOMPARE(model.rowCount(), rows);
        QCOMPARE(model.columnCount(), 5);
        b.data.setRecordset(nullptr);
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.columnCount(), 0);
    }

    void readsOnlyTheRowsAskedFor() {
        Bound b(2000, 100);
        RecordsetModel& model = b.model;
        QCOMPARE(model.fetchedRows(), 100);
        QVERIFY(model.canFetchMore(QModelIndex()));
        // Not one row past them: asking whether there is a 101st would read the next chunk
        // of a long list (for a filtered one, a search through the rest of the file).
        QCOMPARE(b.data.recordset()->RecordCount(), 100);

        // A view shows the first screen without reading the rest.
        QTableView view;
        view.resize(400, 300);
        view.setModel(&model);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(model.fetchedRows(), 100);

        // Scrolling to the bottom asks for the next batch.
        view.scrollToBottom();
        QTRY_COMPARE(model.fetchedRows(), 200);

        model.fetchTo(1234);
        QVERIFY(model.fetchedRows() >= 1235);
        QVERIFY(!model.allFetched());
        QCOMPARE(model.value(1234, QStringLiteral("Name")).toText(), FormsFixture::name(1235));

        model.fetchAll();
        QCOMPARE(model.fetchedRows(), 2000);
        QVERIFY(model.allFetched());
        QCOMPARE(model.value(1999, QStringLiteral("personid")).toInt32(), 2000);
        QCOMPARE(model.value(0, 1).toText(), FormsFixture::name(1));
    }

    void countsTheRestInTheBackground_data() {
        QTest::addColumn<int>("rows");
        QTest::newRow("empty") << 0;
        QTest::newRow("within the first batch") << 3;
        QTest::newRow("one jump exactly") << 4096 + 10;
        QTest::newRow("one past a jump") << 4096 + 11;
        QTest::newRow("several jumps") << 9000;
    }
    void countsTheRestInTheBackground() {
        QFETCH(int, rows);
        Bound b(rows, 10);
        RecordsetModel& model = b.model;
        QCOMPARE(model.fetchedRows(), std::min(rows, 10));
        model.setFetchInBackground(true);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QTRY_VERIFY(model.allFetched());
        QCOMPARE(model.fetchedRows(), rows);
        if (rows > 10) {
            QVERIFY(inserted.count() >= 1);
            QCOMPARE(model.value(rows - 1, QStringLiteral("PersonID")).toInt32(), rows);
            QCOMPARE(model.value(rows / 2, QStringLiteral("Name")).toText(),
                     FormsFixture::name(rows / 2 + 1));
        }
        QCOMPARE(b.data.currentRow(), rows > 0 ? 0 : -1);
    }

    void readingRowsLeavesTheCurrentRowAlone() {
        Bound b(300);
        RecordsetModel& model = b.model;
        DataControl& data = b.data;
        QVERIFY(data.moveToRow(5));
        model.fetchAll();
        (void)model.value(280, 0);
        (void)model.value(3, 0);
        QCOMPARE(data.currentRow(), 5);
        QCOMPARE(data.value(QStringLiteral("PersonID")).toInt32(), 6);
    }

    void valuesAndShownText() {
        Bound b(12);
        RecordsetModel& model = b.model;
        model.columns()
            .find(QStringLiteral("Visited"))
            ->setNumberFormat(QStringLiteral("dd/mm/yy"));
        model.columns().find(QStringLiteral("ARRIVED"))->setNumberFormat(QStringLiteral("hh:nn"));
        const int visited = model.fieldIndex(QStringLiteral("Visited"));
        const int arrived = model.fieldIndex(QStringLiteral("Arrived"));
        QCOMPARE(model.data(model.index(0, visited)).toString(), QStringLiteral("02/01/26"));
        QCOMPARE(model.data(model.index(0, arrived)).toString(), QStringLiteral("08:01"));
        // Person 10 has no visit date: an empty cell, not a formatted Null.
        QVERIFY(model.value(9, visited).isNull());
        QCOMPARE(model.data(model.index(9, visited)).toString(), QString());
        QCOMPARE(model.data(model.index(0, 1)).toString(), FormsFixture::name(1));
        QCOMPARE(model.value(99, 1).isNull(), true);
        QCOMPARE(model.fieldIndex(QStringLiteral("NoSuchField")), -1);
    }

    void newRecordsetKeepsColumnSettingsByName() {
        Bound b(20);
        RecordsetModel& model = b.model;
        forms::Column* name = model.columns().find(QStringLiteral("Name"));
        name->setCaption(QStringLiteral("Visitor Name"));
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        b.data.setRecordset(b.fx.open(
            QStringLiteral("SELECT Company, Name FROM People WHERE PersonID < 4;"), true));
        QCOMPARE(reset.count(), 1);
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.columns().find(QStringLiteral("Name")), name);
        QCOMPARE(name->index(), 1);
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Visitor Name"));
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Company"));
        QVERIFY(!model.columns().find(QStringLiteral("Visited")));
    }

    void editsOnlyWhereAllowed() {
        Bound b(5, 256, false);
        RecordsetModel& model = b.model;
        const QModelIndex company = model.index(2, 2);
        QVERIFY(!(model.flags(company) & Qt::ItemIsEditable));
        model.setEditable(true);
        QVERIFY(model.flags(company) & Qt::ItemIsEditable);
        QVERIFY(model.setData(company, QStringLiteral("Delta"), Qt::EditRole));
        QCOMPARE(model.value(2, 2).toText(), QStringLiteral("Delta"));
        auto check =
            b.fx.open(QStringLiteral("SELECT Company FROM People WHERE PersonID = 3;"), true);
        QCOMPARE(check->value(QStringLiteral("Company")).toText(), QStringLiteral("Delta"));
        model.columns().at(2)->setLocked(true);
        QVERIFY(!(model.flags(company) & Qt::ItemIsEditable));

        b.data.setRecordset(b.fx.people(true));
        QVERIFY(!(model.flags(model.index(0, 1)) & Qt::ItemIsEditable));
    }
};

QTEST_MAIN(TstRecordsetModel)
#include "tst_forms_recordsetmodel.moc"

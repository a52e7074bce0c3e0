// The drop-down list: list field in the edit part, bound value of the chosen row, "" for
// no choice, several columns in the drop-down.
#include "DataCombo.h"
#include "DataControl.h"
#include "FormsFixture.h"
#include "RecordsetModel.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

using forms::DataCombo;
using forms::DataControl;

namespace {

// Binds a combo to People through a DataControl. The combo is attached before the recordset
// arrives, so it receives the recordset through the control. Members are destroyed in reverse
// order, so the combo goes before the data control it points to.
struct Bound {
    explicit Bound(int rows) : fx(rows) {
        combo.setDataControl(&data);
        data.setRecordset(fx.open(
            QStringLiteral("SELECT PersonID, Name, Company FROM People ORDER BY Name;"), true));
        combo.setListField(QStringLiteral("Name"));
        combo.setBoundColumn(QStringLiteral("PersonID"));
    }
    FormsFixture fx;
    DataControl data;
    DataCombo combo;
};

} // namespace

class TstDataCombo : public QObject {
    Q_OBJECT

private slots:
    // With no choice made, the bound value is an empty text value rather than a null.
    void startsWithoutAChoice() {
        Bound b(5);
        QCOMPARE(b.combo.currentIndex(), -1);
        QVERIFY(b.combo.boundValue().isText());
        QCOMPARE(b.combo.boundValue().toText(), QString());
        QCOMPARE(b.combo.listText(), QString());
    }

    void boundValue_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("given");
        // expectedKey 0 means the combo must end with no choice.
        QTest::addColumn<int>("expectedKey"); // 0: no choice
        QTest::newRow("key as number") << "number"
                                       << "4" << 4;
        // A key given as text still finds the numeric PersonID 2.
        QTest::newRow("key as text") << "text"
                                     << "2" << 2;
        QTest::newRow("empty text clears") << "text"
                                           << "" << 0;
        QTest::newRow("null clears") << "null"
                                     << "" << 0;
        QTest::newRow("unknown key clears") << "number"
                                            << "9999" << 0;
        // With 400 rows read 50 at a time, key 390 lies past the first batch. setBoundValue must
        // read further to find it.
        QTest::newRow("key beyond the first batch") << "number"
                                                    << "390" << 390;
    }
    void boundValue() {
        QFETCH(QString, kind);
        QFETCH(QString, given);
        QFETCH(int, expectedKey);
        Bound b(400);
        b.combo.listModel()->setBatchSize(50);
        // A choice of 3 is made before the spy starts. Every row then changes the value, including
        // the rows that clear it, so one signal is expected each time.
        b.combo.setBoundValue(kv::Value(3)); // an earlier choice is replaced
        QSignalSpy changed(&b.combo, &DataCombo::boundValueChanged);
        // kind picks the Value type: an int for "number", Value::null() for "null", otherwise the
        // text as given.
        kv::Value v = kind == QLatin1String("number") ? kv::Value(given.toInt())
                      : kind == QLatin1String("null") ? kv::Value::null()
                                                      : kv::Value(given);
        b.combo.setBoundValue(v);
        if (expectedKey == 0) {
            QCOMPARE(b.combo.currentIndex(), -1);
            QCOMPARE(b.combo.boundValue().toText(), QString());
        } else {
            QCOMPARE(b.combo.boundValue().toInt32(), expectedKey);
            QCOMPARE(b.combo.listText(), FormsFixture::name(expectedKey));
            QCOMPARE(b.combo.currentText(), FormsFixture::name(expectedKey));
        }
        QCOMPARE(changed.count(), expectedKey == 3 ? 0 : 1);
    }

    void userChoiceGivesTheBoundValue() {
        Bound b(5);
        QSignalSpy changed(&b.combo, &DataCombo::boundValueChanged);
        // Index 1 in name order holds PersonID 2, so one boundValueChanged signal carries the
        // choice.
        b.combo.setCurrentIndex(1); // rows are in name order: Person 002
        QCOMPARE(b.combo.boundValue().toInt32(), 2);
        QCOMPARE(changed.count(), 1);
    }

    void reloadingTheListClearsTheChoice() {
        Bound b(5);
        b.combo.setBoundValue(kv::Value(2));
        // The new list keeps PersonID 3 to 5 of the five rows. Setting it must clear the earlier
        // choice and leave three list rows.
        b.data.setRecordset(b.fx.open(
            QStringLiteral("SELECT PersonID, Name FROM People WHERE PersonID > 2;"), true));
        QCOMPARE(b.combo.boundValue().toText(), QString());
        QCOMPARE(b.combo.listRowCount(), 3);
    }

    void dropDownShowsVisibleColumns() {
        Bound b(5);
        b.combo.column(QStringLiteral("PersonID"))->setVisible(false);
        b.combo.column(QStringLiteral("Name"))->setCaption(QStringLiteral("Visitor Name"));
        b.combo.column(QStringLiteral("Name"))->setWidthMM(40);
        b.combo.column(QStringLiteral("Company"))->setWidthMM(30);
        QTableView* view = b.combo.listView();
        // The hidden key column stays in the view as column 0. Name and Company follow it as
        // columns 1 and 2.
        QVERIFY(view->isColumnHidden(0));
        QCOMPARE(view->model()->headerData(1, Qt::Horizontal).toString(),
                 QStringLiteral("Visitor Name"));
        // Only the visible columns count toward the drop-down width, so it is the sum of columns 1
        // and 2.
        QCOMPARE(b.combo.visibleColumnsWidth(), view->columnWidth(1) + view->columnWidth(2));
        b.combo.setColumnHeaders(false);
        QVERIFY(view->horizontalHeader()->isHidden());
    }

    void lockedListIgnoresTheUser() {
        Bound b(5);
        b.combo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b.combo));
        // Key 1 is chosen before locking. The Down key below would move to key 2 if the lock let
        // it through.
        b.combo.setBoundValue(kv::Value(1));
        b.combo.setLocked(true);
        QTest::keyClick(&b.combo, Qt::Key_Down);
        QCOMPARE(b.combo.boundValue().toInt32(), 1);
        // A locked combo must not open its list even when asked directly.
        b.combo.showPopup();
        QVERIFY(!b.combo.listView()->isVisible());
        b.combo.setLocked(false);
        QTest::keyClick(&b.combo, Qt::Key_Down);
        QCOMPARE(b.combo.boundValue().toInt32(), 2);
    }

    void popupTakesTheSizeGiven() {
        Bound b(5);
        b.combo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b.combo));
        // The width is checked on the popup's window and the height on the list view itself.
        b.combo.setDropDownWidth(333);
        b.combo.setDropDownHeight(5 * b.combo.rowHeight());
        b.combo.showPopup();
        QTRY_VERIFY(b.combo.listView()->isVisible());
        QCOMPARE(b.combo.listView()->window()->width(), 333);
        // QTRY_COMPARE lets pending events run before the height is compared.
        QTRY_COMPARE(b.combo.listView()->height(), 5 * b.combo.rowHeight());
        b.combo.hidePopup();
    }
};

// QTEST_MAIN rather than the GUI-less form, because these tests show widgets and send them keys.
QTEST_MAIN(TstDataCombo)
#include "tst_forms_datacombo.moc"

// Grid set-up: the read-only list, hidden key, date and time columns, and locking the
// columns against the recordset they show with the lock colours.
#include "DataControl.h"
#include "DataGrid.h"
#include "FormsFixture.h"
#include "Measures.h"
#include "RecordsetModel.h"
#include "SystemColours.h"
#include "mdlKvTrueDBGrid7xUtils.h"

#include <QTableView>
#include <QtTest>

using namespace kv;

namespace {
// The colour the lock routines use when no colour is passed, as the test rows expect for locked
// columns.
const QColor kPaleYellow(255, 255, 192);
}

class TstGridUtils : public QObject {
    Q_OBJECT

private slots:
    void setupListAndColumns() {
        FormsFixture fx(5);
        forms::DataControl data;
        forms::DataGrid grid;
        grid.setDataControl(&data);
        // The recordset is editable, so any read-only state checked below comes from
        // KvGridSetupList alone.
        data.setRecordset(fx.people(false));
        // The caption is set first so that its clearing by KvGridSetupList can be seen.
        grid.setCaption(QStringLiteral("Design caption"));
        KvGridSetupList(grid);
        QVERIFY(!grid.allowAddNew());
        QVERIFY(!grid.allowUpdate());
        QVERIFY(!grid.allowDelete());
        QCOMPARE(grid.caption(), QString());
        // The model's flags must agree, so that the view itself refuses edits in column 1.
        QVERIFY(!(grid.model()->flags(grid.model()->index(0, 1)) & Qt::ItemIsEditable));

        KvGridHideColumn(*grid.column(QStringLiteral("PersonID")));
        KvGridDateColumn(*grid.column(QStringLiteral("Visited")), 14, QStringLiteral("dd/mm/yy"));
        KvGridTimeColumn(*grid.column(QStringLiteral("Arrived")), 12, QStringLiteral("hh:nn"));
        // Columns run PersonID 0, Name 1, Visited 3, Arrived 4, which are the indices the cell
        // texts below use.
        QVERIFY(grid.view()->isColumnHidden(0));
        QCOMPARE(grid.column(QStringLiteral("Visited"))->widthMM(), 14.0);
        QCOMPARE(grid.cellText(1, 3), QStringLiteral("03/01/26"));
        // With the "hh:nn" format the cell shows hours and minutes only.
        QCOMPARE(grid.cellText(1, 4), QStringLiteral("08:02"));
    }

    void lockByRecordset_data() {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("nameLockedBefore");
        QTest::addColumn<QVariant>("lockedColour");   // invalid: default
        QTest::addColumn<QVariant>("editableColour"); // invalid: default
        QTest::addColumn<bool>("nameLocked");
        QTest::addColumn<QColor>("nameColour");
        const QColor window = ui::toQColor(0x80000005u);
        QTest::newRow("read-only list: every column locked, pale yellow")
            << true << false << QVariant() << QVariant() << true << kPaleYellow;
        QTest::newRow("editable: window background")
            << false << false << QVariant() << QVariant() << false << window;
        QTest::newRow("locked by its window stays locked")
            << false << true << QVariant() << QVariant() << true << kPaleYellow;
        // Colours are read as 0x00BBGGRR, so 0x0000FF is red (255, 0, 0) for the locked column and
        // 0xFF0000 is blue (0, 0, 255) for an editable one.
        QTest::newRow("caller's colours (0x00BBGGRR)")
            << true << false << QVariant(0x0000FF) << QVariant(0xFF0000) << true
            << QColor(255, 0, 0);
        QTest::newRow("caller's editable colour")
            << false << false << QVariant(0x0000FF) << QVariant(0xFF0000) << false
            << QColor(0, 0, 255);
        // A text Value is not taken as a colour, so the default pale yellow is used.
        QTest::newRow("text colour is not numeric: default")
            << true << false << QVariant(QStringLiteral("red")) << QVariant() << true
            << kPaleYellow;
    }
    void lockByRecordset() {
        QFETCH(bool, readOnly);
        QFETCH(bool, nameLockedBefore);
        QFETCH(QVariant, lockedColour);
        QFETCH(QVariant, editableColour);
        QFETCH(bool, nameLocked);
        QFETCH(QColor, nameColour);
        // Maps the row's QVariant to the routine's argument: an invalid variant becomes an empty
        // Value meaning "use the default", a string stays text, and anything else becomes a
        // number.
        auto toValue = [](const QVariant& v) {
            if (!v.isValid())
                return Value();
            if (v.typeId() == QMetaType::QString)
                return Value(v.toString());
            return Value(v.toInt());
        };
        FormsFixture fx(3);
        forms::DataControl data;
        forms::DataGrid grid;
        grid.setDataControl(&data);
        data.setRecordset(fx.people(readOnly));
        // Locking combines with what was already there: a column locked beforehand stays locked
        // even over an editable recordset.
        grid.column(QStringLiteral("Name"))->setLocked(nameLockedBefore);
        KvGridLockByRecordset(grid, data.recordset(), toValue(lockedColour),
                              toValue(editableColour));
        const forms::Column* name = grid.column(QStringLiteral("Name"));
        QCOMPARE(name->isLocked(), nameLocked);
        QCOMPARE(name->backColour(), nameColour);
        // The model's background role must return the column's colour, so the colour actually
        // reaches the painted cells.
        QCOMPARE(grid.model()
                     ->data(grid.model()->index(0, name->index()), Qt::BackgroundRole)
                     .value<QColor>(),
                 nameColour);
        // The AutoNumber key can never be changed.
        QVERIFY(grid.column(QStringLiteral("PersonID"))->isLocked());
    }

    // A calculated column cannot be written back, so only it is locked, with the default colour,
    // while Name on the same editable recordset stays open.
    void fieldThatCannotBeUpdatedIsLocked() {
        FormsFixture fx(3);
        forms::DataControl data;
        forms::DataGrid grid;
        grid.setDataControl(&data);
        data.setRecordset(fx.open(
            QStringLiteral("SELECT PersonID, Name, Company & \"!\" AS Shout FROM People;"), false));
        KvGridLockByRecordset(grid, data.recordset());
        QVERIFY(!grid.column(QStringLiteral("Name"))->isLocked());
        QVERIFY(grid.column(QStringLiteral("Shout"))->isLocked());
        QCOMPARE(grid.column(QStringLiteral("Shout"))->backColour(), kPaleYellow);
    }
};

QTEST_MAIN(TstGridUtils)
#include "tst_binding_grid.moc"

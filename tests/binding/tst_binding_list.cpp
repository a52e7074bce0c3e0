// Drop-down sizing: rows shown = the list's rows up to MaxRows (10 when not numeric),
// plus 1.05 row per header/footer line; width = visible columns + 5 mm.
#include "DataCombo.h"
#include "DataControl.h"
#include "FormsFixture.h"
#include "Measures.h"
#include "ScreenTwips.h"
#include "mdlKvTrueDBListUtils.h"

#include <QApplication>
#include <QtTest>

using namespace kv;

class TstListUtils : public QObject {
    Q_OBJECT

private slots:
    // shownRows is the smaller of rows and MaxRows; extraLines counts the header plus one footer
    // line when footers are on.
    void sizeDropDown_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QVariant>("maxRows"); // invalid: missing
        QTest::addColumn<bool>("footers");
        QTest::addColumn<int>("shownRows");
        QTest::addColumn<int>("extraLines");
        // 40 rows capped at 15 gives a height of rh × 1.05 × 1 + rh × 15.
        QTest::newRow("40 rows, at most 15") << 40 << QVariant(15) << false << 15 << 1;
        QTest::newRow("3 rows") << 3 << QVariant(15) << false << 3 << 1;
        QTest::newRow("missing MaxRows means 10") << 40 << QVariant() << false << 10 << 1;
        QTest::newRow("text MaxRows means 10")
            << 40 << QVariant(QStringLiteral("many")) << false << 10 << 1;
        QTest::newRow("numeric text counts")
            << 40 << QVariant(QStringLiteral("12")) << false << 12 << 1;
        QTest::newRow("footer line counts") << 3 << QVariant(15) << true << 3 << 2;
        // An empty list still has room for its header line, so the height is rh × 1.05.
        QTest::newRow("empty list") << 0 << QVariant(15) << false << 0 << 1;
    }
    void sizeDropDown() {
        QFETCH(int, rows);
        QFETCH(QVariant, maxRows);
        QFETCH(bool, footers);
        QFETCH(int, shownRows);
        QFETCH(int, extraLines);
        FormsFixture fx(rows);
        forms::DataControl data;
        forms::DataCombo list;
        list.setDataControl(&data);
        data.setRecordset(
            fx.open(QStringLiteral("SELECT PersonID, Name FROM People ORDER BY Name;"), true));
        list.setListField(QStringLiteral("Name"));
        list.setBoundColumn(QStringLiteral("PersonID"));
        // The hidden key adds no width, so the expected width is the Name column's 40 mm plus 5
        // mm.
        list.column(QStringLiteral("PersonID"))->setVisible(false);
        list.column(QStringLiteral("Name"))->setWidthMM(40);
        list.setColumnFooters(footers);
        // A Value left unset stands for a missing MaxRows.
        Value max;
        if (maxRows.typeId() == QMetaType::QString)
            max = Value(maxRows.toString());
        else if (maxRows.isValid())
            max = Value(maxRows.toInt());
        KvListSizeDropDown(list, max, true);
        const double rh = list.rowHeight();
        QCOMPARE(list.dropDownHeight(), qRound(rh * 1.05 * extraLines + rh * shownRows));
        // Both sides of the comparison are converted from millimetres through twips to pixels.
        const int px40 = ui::twipsToPixelsX(&list, KvMMToTwips(40));
        QCOMPARE(list.dropDownWidth(), px40 + ui::twipsToPixelsX(&list, KvMMToTwips(5)));
        QVERIFY(list.columnHeaders());
        QVERIFY(!QApplication::overrideCursor());
    }

    // With the last argument false only the height is set; 4 rows is under the default of 10, so
    // all four are shown.
    void withoutSizeWidthTheWidthStays() {
        FormsFixture fx(4);
        forms::DataControl data;
        forms::DataCombo list;
        list.setDataControl(&data);
        data.setRecordset(fx.people(true));
        list.setDropDownWidth(77);
        KvListSizeDropDown(list, Value::null(), false);
        QCOMPARE(list.dropDownWidth(), 77);
        QCOMPARE(list.dropDownHeight(), qRound(list.rowHeight() * 1.05 + list.rowHeight() * 4));
    }
};

QTEST_MAIN(TstListUtils)
#include "tst_binding_list.moc"

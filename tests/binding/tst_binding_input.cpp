// Date and time box set-up, and locking entry controls (boxes, drop-down lists, standard
// controls) by the field they edit.
#include "Clock.h"
#include "DataCombo.h"
#include "DateInput.h"
#include "FormsFixture.h"
#include "SystemColours.h"
#include "TimeInput.h"
#include "mdlKvTrueDBInputUtils.h"
#include "mdlKvTrueDBListUtils.h"
#include "mdlKvVBControlsUtils.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

using namespace kv;

namespace {
const QColor kPaleYellow(255, 255, 192);
}

class TstInputUtils : public QObject {
    Q_OBJECT

private slots:
    // Resets the fixed time after each test so it does not reach later tests.
    void cleanup() { Clock::reset(); }

    void dateAndTimeSetup_data() {
        QTest::addColumn<bool>("spin");
        QTest::addColumn<bool>("dropDown");
        QTest::newRow("booking form: spin and calendar") << true << true;
        QTest::newRow("visit form: neither") << false << false;
    }
    void dateAndTimeSetup() {
        QFETCH(bool, spin);
        QFETCH(bool, dropDown);
        // The fixed clock makes Ctrl+N give known text; its seconds do not appear in the "hh:nn"
        // time box.
        Clock::setFixed(QDateTime(QDate(2026, 12, 7), QTime(14, 3, 9), Qt::UTC));
        forms::DateInput date;
        forms::TimeInput time;
        // The clear key is emptied first, so the F12 check at the end shows that KvDateInputSetup
        // sets it.
        date.setClearKey(QKeySequence());
        KvDateInputSetup(date, QStringLiteral("dd/mm/yy"), spin, dropDown);
        KvTimeInputSetup(time, QStringLiteral("hh:nn"), spin);
        date.show();
        time.show();
        QCOMPARE(date.inputFormat(), QStringLiteral("dd/mm/yy"));
        QCOMPARE(date.displayFormat(), QStringLiteral("dd/mm/yy"));
        QCOMPARE(time.displayFormat(), QStringLiteral("hh:nn"));
        QCOMPARE(date.spinVisible(), spin);
        QCOMPARE(date.dropDownVisible(), dropDown);
        QCOMPARE(date.findChild<QToolButton*>(QStringLiteral("calendarButton"))->isVisible(),
                 dropDown);
        QCOMPARE(time.findChild<QToolButton*>(QStringLiteral("spinUp"))->isVisible(), spin);
        QCOMPARE(date.spinIncrement(), 1);
        QVERIFY(date.spinKeys());
        QVERIFY(date.beepOnError());

        // Ctrl+N fills each box from the clock in its own display format, which gives "14:03" from
        // 14:03:09.
        QTest::keyClick(date.editor(), Qt::Key_N, Qt::ControlModifier);
        QTest::keyClick(time.editor(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(date.text(), QStringLiteral("07/12/26"));
        QCOMPARE(time.text(), QStringLiteral("14:03"));
        QTest::keyClick(date.editor(), Qt::Key_F12);
        QVERIFY(date.value().isNull());
    }

    void lockByField_data() {
        QTest::addColumn<bool>("readOnlyRecordset");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("lockedBefore");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("colourIsLocked");
        // Each row drives the same four controls. Locked is true when the field cannot be updated
        // or the control was locked before; an empty field leaves everything open.
        QTest::newRow("field of a read-only recordset")
            << true << "Visited" << false << true << true;
        QTest::newRow("updatable field") << false << "Visited" << false << false << false;
        QTest::newRow("made read-only by its window") << false << "Visited" << true << true << true;
        QTest::newRow("the key cannot be updated") << false << "PersonID" << false << true << true;
        QTest::newRow("no bound field") << true << "" << false << false << false;
    }
    void lockByField() {
        QFETCH(bool, readOnlyRecordset);
        QFETCH(QString, field);
        QFETCH(bool, lockedBefore);
        QFETCH(bool, locked);
        QFETCH(bool, colourIsLocked);
        // Locked controls get pale yellow; open ones get the colour ui::toQColor gives for that
        // system value.
        const QColor expected = colourIsLocked ? kPaleYellow : ui::toQColor(0x80000005u);
        FormsFixture fx(2);
        // rs keeps ownership, and each lock routine is handed only the raw pointer.
        auto rs = fx.people(readOnlyRecordset);

        forms::DateInput box;
        box.setDataField(field);
        box.setReadOnly(lockedBefore);
        KvInputLockByField(rs.get(), box);
        QCOMPARE(box.isReadOnly(), locked);
        QCOMPARE(box.backColour(), expected);

        forms::DataCombo list;
        list.setDataField(field);
        list.setLocked(lockedBefore);
        KvListLockByField(rs.get(), list);
        QCOMPARE(list.isLocked(), locked);
        QCOMPARE(list.backColour(), expected);

        QLineEdit text;
        // Plain Qt widgets carry their bound field in a dynamic "DataField" property rather than a
        // setter.
        text.setProperty("DataField", field);
        text.setReadOnly(lockedBefore);
        KvControlLockByField(rs.get(), text);
        QCOMPARE(text.isReadOnly(), locked);
        // For a QLineEdit the colour goes into the palette's Base role.
        QCOMPARE(text.palette().color(QPalette::Base), expected);

        QCheckBox check;
        check.setProperty("DataField", field);
        check.setEnabled(!lockedBefore);
        // With kvCtlLockEnabled the check box is locked by disabling it rather than by making it
        // read-only.
        KvControlLockByField(rs.get(), check, kvCtlLockEnabled);
        QCOMPARE(check.isEnabled(), !locked);
    }

    // An unknown field makes the lock routine give up without touching the control: it stays
    // writable and keeps its own colour.
    void errorLeavesTheControlUnchanged() {
        FormsFixture fx(2);
        auto rs = fx.people(true);
        forms::TimeInput box;
        box.setDataField(QStringLiteral("NoSuchField"));
        box.setBackColour(QColor(1, 2, 3));
        KvInputLockByField(rs.get(), box);
        QVERIFY(!box.isReadOnly());
        QCOMPARE(box.backColour(), QColor(1, 2, 3));
    }

    // Without a recordset the read-only state is left exactly as it was, yet the given colour
    // (0x00FF00, read as 0x00BBGGRR, is green) is still applied.
    void noRecordsetKeepsThePresentState() {
        forms::DateInput box;
        box.setDataField(QStringLiteral("Visited"));
        KvInputLockByField(nullptr, box, Value(0x00FF00));
        QVERIFY(!box.isReadOnly());
        box.setReadOnly(true);
        KvInputLockByField(nullptr, box, Value(0x00FF00));
        QVERIFY(box.isReadOnly());
        QCOMPARE(box.backColour(), QColor(0, 255, 0));
    }
};

QTEST_MAIN(TstInputUtils)
#include "tst_binding_input.moc"

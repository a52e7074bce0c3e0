// Date and time boxes: empty values, the clear and now keys, typed text read with the
// input format, limits, spinning the part under the cursor, read-only.
#include "Clock.h"
#include "DateInput.h"
#include "TimeInput.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

using forms::DateInput;
using forms::TimeInput;

namespace {

// Builds every expected value in UTC, so comparisons do not depend on the machine's time zone. The
// time parts default to midnight, so at(2026, 3, 4) is the date-only value a DateInput is expected
// to hold.
QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

// Time-only values are expected on the fixed day 30 December 1899, with only the clock time
// varying. For example, dayZero(15, 30) is 1899-12-30 15:30 UTC.
QDateTime dayZero(int h, int mi, int s = 0) {
    return at(1899, 12, 30, h, mi, s);
}

// Acts as a user replacing the whole text: focus the box, select everything, and Backspace so
// nothing of the old text survives. It then types and presses Return to commit. With an empty text
// this becomes erase-and-commit.
void type(QWidget* box, QLineEdit* editor, const QString& text) {
    box->setFocus();
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
}

} // namespace

class TstDateTimeInput : public QObject {
    Q_OBJECT

private slots:
    // The clock is pinned before every test function, so Ctrl+N, spinning an empty box and the
    // calendar's default day all see 2026-12-07 09:41:27. cleanup releases it again.
    void init() { kv::Clock::setFixed(at(2026, 12, 7, 9, 41, 27)); }
    void cleanup() { kv::Clock::reset(); }

    void newBoxIsEmpty() {
        DateInput date;
        TimeInput time;
        QVERIFY(date.value().isNull());
        QVERIFY(time.value().isNull());
        QCOMPARE(date.text(), QString());
    }

    // A full date and time goes into both boxes. The date box should drop the time, and the time
    // box should move the time onto day zero. The default display is a day-first, two-digit-year
    // date and hours:minutes. A null value must be accepted and must empty the text.
    void valuesKeepOnlyTheirPart() {
        DateInput date;
        TimeInput time;
        QVERIFY(date.setValue(kv::Value(at(2026, 3, 4, 15, 30))));
        QVERIFY(time.setValue(kv::Value(at(2026, 3, 4, 15, 30))));
        QCOMPARE(date.value().toDateTime(), at(2026, 3, 4));
        QCOMPARE(time.value().toDateTime(), dayZero(15, 30));
        QCOMPARE(date.text(), QStringLiteral("04/03/26"));
        QCOMPARE(time.text(), QStringLiteral("15:30"));
        QVERIFY(date.setValue(kv::Value::null()));
        QVERIFY(date.value().isNull());
        QCOMPARE(date.text(), QString());
    }

    // An invalid expected value means the box should end up empty. Ctrl+N gives today's date alone
    // in a date box, and the current time with its seconds (27) in a time box. The read-only rows
    // expect the starting value untouched.
    void keys_data() {
        QTest::addColumn<bool>("dateBox");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QDateTime>("expected"); // invalid: empty
        const int ctrl = Qt::ControlModifier;
        const int none = Qt::NoModifier;
        QTest::newRow("date F12 clears")
            << true << int(Qt::Key_F12) << none << false << QDateTime();
        QTest::newRow("date Ctrl+N today")
            << true << int(Qt::Key_N) << ctrl << false << at(2026, 12, 7);
        QTest::newRow("time F12 clears")
            << false << int(Qt::Key_F12) << none << false << QDateTime();
        QTest::newRow("time Ctrl+N now")
            << false << int(Qt::Key_N) << ctrl << false << dayZero(9, 41, 27);
        QTest::newRow("read-only ignores F12")
            << true << int(Qt::Key_F12) << none << true << at(2020, 1, 31);
        QTest::newRow("read-only ignores Ctrl+N")
            << false << int(Qt::Key_N) << ctrl << true << dayZero(8, 5);
    }
    void keys() {
        QFETCH(bool, dateBox);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, readOnly);
        QFETCH(QDateTime, expected);
        // The box is held through the common base class, so the same key code drives either kind.
        std::unique_ptr<forms::DateTimeInput> box;
        if (dateBox)
            box = std::make_unique<DateInput>();
        else
            box = std::make_unique<TimeInput>();
        // The value is set before read-only is turned on, so the read-only rows have a value to
        // keep.
        box->setValue(kv::Value(dateBox ? at(2020, 1, 31) : dayZero(8, 5)));
        box->setReadOnly(readOnly);
        // The key goes straight to the inner editor. The box is never shown, so no focus or window
        // is needed.
        QTest::keyClick(box->editor(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        if (expected.isValid())
            QCOMPARE(box->value().toDateTime(), expected);
        else
            QVERIFY(box->value().isNull());
    }

    // The two-digit year rows pin the turning point: 29 means 2029 and 30 means 1930. An invalid
    // expected value means the text is refused and the box keeps 2000-06-15.
    void typedDates_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDateTime>("expected"); // invalid: refused, value unchanged
        QTest::newRow("as shown") << "dd/mm/yy"
                                  << "07/12/26" << at(2026, 12, 7);
        QTest::newRow("one-digit day and month") << "dd/mm/yy"
                                                 << "7/2/26" << at(2026, 2, 7);
        QTest::newRow("four-digit year") << "dd/mm/yy"
                                         << "7/12/2031" << at(2031, 12, 7);
        QTest::newRow("two-digit year 29 is 2029") << "dd/mm/yy"
                                                   << "01/01/29" << at(2029, 1, 1);
        QTest::newRow("two-digit year 30 is 1930") << "dd/mm/yy"
                                                   << "01/01/30" << at(1930, 1, 1);
        QTest::newRow("no such day") << "dd/mm/yy"
                                     << "31/02/26" << QDateTime();
        QTest::newRow("not a date") << "dd/mm/yy"
                                    << "hello" << QDateTime();
        QTest::newRow("long pattern") << "d/mmm/yyyy"
                                      << "3/Feb/2027" << at(2027, 2, 3);
    }
    void typedDates() {
        QFETCH(QString, format);
        QFETCH(QString, typed);
        QFETCH(QDateTime, expected);
        DateInput box;
        box.setInputFormat(format);
        // Both formats are set alike, so whichever one the editor shows while focused, the typed
        // text is read with the format under test.
        box.setDisplayFormat(format);
        box.setBeepOnError(false);
        box.setValue(kv::Value(at(2000, 6, 15)));
        // The window must be shown and exposed before type() can give the box focus.
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        type(&box, box.editor(), typed);
        QCOMPARE(box.value().toDateTime(), expected.isValid() ? expected : at(2000, 6, 15));
    }

    void typedTimes_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("hh:nn") << "14:05" << dayZero(14, 5);
        QTest::newRow("one-digit hour") << "9:30" << dayZero(9, 30);
        // Hour 25 is out of range, so the text is refused and the value stays at noon.
        QTest::newRow("hour out of range") << "25:00" << QDateTime();
    }
    void typedTimes() {
        QFETCH(QString, typed);
        QFETCH(QDateTime, expected);
        TimeInput box;
        box.setBeepOnError(false);
        box.setValue(kv::Value(dayZero(12, 0)));
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        type(&box, box.editor(), typed);
        QCOMPARE(box.value().toDateTime(), expected.isValid() ? expected : dayZero(12, 0));
    }

    // Erasing the text and committing should leave a null value and emit valueChanged exactly
    // once.
    void erasingTheTextEmptiesTheBox() {
        DateInput box;
        box.setValue(kv::Value(at(2026, 1, 2)));
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // The spy is created after setValue, so only the erase's signal is counted.
        QSignalSpy changed(&box, &DateInput::valueChanged);
        type(&box, box.editor(), QString());
        QVERIFY(box.value().isNull());
        QCOMPARE(changed.count(), 1);
    }

    // Values outside the minimum and maximum are refused: setValue returns false and the earlier
    // value stays. Only dates beyond the limits are tried, not the limits themselves.
    void limitsRefuseValues() {
        DateInput box;
        box.setMinimum(kv::Value(at(2026, 1, 1)));
        box.setMaximum(kv::Value(at(2026, 12, 31)));
        QVERIFY(box.setValue(kv::Value(at(2026, 6, 1))));
        QVERIFY(!box.setValue(kv::Value(at(2025, 12, 31))));
        QVERIFY(!box.setValue(kv::Value(at(2027, 1, 1))));
        QCOMPARE(box.value().toDateTime(), at(2026, 6, 1));
    }

    // Each row starts from 31/01/26. Day up crosses into 1 February. Month up lands on 28
    // February, since 2026 has no 29th. Five year steps would reach 2031 but stop at the maximum,
    // 2027-01-31.
    void spinStepsThePartUnderTheCursor_data() {
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("steps");
        QTest::addColumn<QDateTime>("expected");
        // "31/01/26": day at 0-1, month at 3-4, year at 6-7.
        QTest::newRow("day up crosses the month") << 1 << 1 << at(2026, 2, 1);
        QTest::newRow("month up keeps a valid day") << 4 << 1 << at(2026, 2, 28);
        QTest::newRow("year down") << 7 << -1 << at(2025, 1, 31);
        QTest::newRow("clamped at the maximum") << 7 << 5 << at(2027, 1, 31);
    }
    void spinStepsThePartUnderTheCursor() {
        QFETCH(int, cursor);
        QFETCH(int, steps);
        QFETCH(QDateTime, expected);
        DateInput box;
        box.setMaximum(kv::Value(at(2027, 1, 31)));
        box.setValue(kv::Value(at(2026, 1, 31)));
        // The part to step is picked by the cursor position alone; the box need not be shown.
        box.editor()->setCursorPosition(cursor);
        box.stepBy(steps);
        QCOMPARE(box.value().toDateTime(), expected);
    }

    // The box shows "23:59", so position 4 is in the minutes. Up then rolls over to 00:00, staying
    // on day zero. Position 1 is in the hours, and the down button turns 00:00 into 23:00. With
    // spin keys off, Up must leave the value alone.
    void arrowKeysAndButtonsSpin() {
        TimeInput box;
        box.setSpinVisible(true);
        box.setValue(kv::Value(dayZero(23, 59)));
        box.editor()->setCursorPosition(4); // minutes
        QTest::keyClick(box.editor(), Qt::Key_Up);
        QCOMPARE(box.value().toDateTime(), dayZero(0, 0)); // wraps around midnight
        // The down button is found by its object name, so that name must stay "spinDown".
        auto* down = box.findChild<QToolButton*>(QStringLiteral("spinDown"));
        QVERIFY(down);
        box.editor()->setCursorPosition(1); // hours
        down->click();
        QCOMPARE(box.value().toDateTime(), dayZero(23, 0));
        box.setSpinKeys(false);
        QTest::keyClick(box.editor(), Qt::Key_Up);
        QCOMPARE(box.value().toDateTime(), dayZero(23, 0));
    }

    // Stepping an empty box gives the clock's date itself, 2026-12-07, not the day after.
    void spinningAnEmptyBoxTakesTheClock() {
        DateInput box;
        box.stepBy(1);
        QCOMPARE(box.value().toDateTime(), at(2026, 12, 7));
    }

    // Unfocused, the box shows the display format, giving "7 December 2026". Once focused, it
    // switches to the input format, giving "07/12/2026". QTRY waits because focus arrives only
    // after the window is activated.
    void inputAndDisplayFormatsDiffer() {
        DateInput box;
        box.setInputFormat(QStringLiteral("dd/mm/yyyy"));
        box.setDisplayFormat(QStringLiteral("d mmmm yyyy"));
        box.setValue(kv::Value(at(2026, 12, 7)));
        QCOMPARE(box.text(), QStringLiteral("7 December 2026"));
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.activateWindow();
        box.setFocus();
        QTRY_COMPARE(box.text(), QStringLiteral("07/12/2026"));
    }

    // A read-only box should have a read-only editor and still take the chosen back colour as the
    // palette's Base. It should ignore stepBy and disable every tool button, covering both the
    // drop-down and the spin buttons.
    void readOnlyBoxKeepsItsValueAndColour() {
        DateInput box;
        box.setDropDownVisible(true);
        box.setSpinVisible(true);
        box.setValue(kv::Value(at(2026, 5, 5)));
        box.setReadOnly(true);
        box.setBackColour(QColor(255, 255, 192));
        QVERIFY(box.editor()->isReadOnly());
        QCOMPARE(box.editor()->palette().color(QPalette::Base), QColor(255, 255, 192));
        box.stepBy(1);
        QCOMPARE(box.value().toDateTime(), at(2026, 5, 5));
        for (auto* b : box.findChildren<QToolButton*>())
            QVERIFY(!b->isEnabled());
    }

    // With no value, the calendar should open on the clock's date and carry the box's minimum.
    // Emitting clicked stands in for the user picking a day, which becomes a date-only value at
    // midnight.
    void calendarChoosesADay() {
        DateInput box;
        box.setDropDownVisible(true);
        box.setMinimum(kv::Value(at(2026, 12, 1)));
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.showCalendar();
        QCOMPARE(box.calendar()->selectedDate(), QDate(2026, 12, 7)); // empty: today
        QCOMPARE(box.calendar()->minimumDate(), QDate(2026, 12, 1));
        emit box.calendar()->clicked(QDate(2026, 12, 24));
        QCOMPARE(box.value().toDateTime(), at(2026, 12, 24));
    }
};

QTEST_MAIN(TstDateTimeInput)
#include "tst_forms_datetimeinput.moc"

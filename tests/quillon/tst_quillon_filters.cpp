// The grid filter popup: menu state, the fragment of every entry, the comparison dialog
// (accept, refusal, cancel, caption), one event per choice, and the object's end.
#include "FLTCondition.h"
#include "KvFilters.h"
#include "ScriptedPrompter.h"
#include "frmFLTFindFor.h"
#include "frmMenus.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>
#include <functional>

using namespace quillon;

namespace {

// A single double-quote character, used to build the expected fragments in which text values
// appear wrapped in quotes.
const QString Q = QStringLiteral("\"");
// Argument text logged for the two events that carry no value. The fragments data also uses it as
// the expected fragment for those events.
const QString kNoArgument = QStringLiteral("<none>");

// Every event of one KvFilters, recorded as "Event" -> argument text ("<null>" for a
// Null fragment, kNoArgument for events without one).
class EventLog {
public:
    // Connects every KvFilters signal to this log. Value-carrying events log their argument as
    // text, or "<null>" when it is Null, so tests can compare whole event lists as strings.
    explicit EventLog(KvFilters& f) {
        // A factory that returns one slot per event name. The inner lambda keeps the raw name
        // pointer, so only string literals (which live for the whole program) are passed in.
        const auto record = [this](const char* name) {
            return [this, name](const kv::Value& v) {
                events_.append({QString::fromLatin1(name),
                                v.isNull() ? QStringLiteral("<null>") : v.toText()});
            };
        };
        QObject::connect(&f, &KvFilters::FilterBySelection, record("FilterBySelection"));
        QObject::connect(&f, &KvFilters::FilterExcludingSelection,
                         record("FilterExcludingSelection"));
        QObject::connect(&f, &KvFilters::FilterFor, record("FilterFor"));
        QObject::connect(&f, &KvFilters::SortAscending, record("SortAscending"));
        QObject::connect(&f, &KvFilters::SortDescending, record("SortDescending"));
        QObject::connect(&f, &KvFilters::Find, record("Find"));
        // RemoveFilterSort and PrintClicked carry no argument, so each has its own lambda that
        // appends kNoArgument.
        QObject::connect(&f, &KvFilters::RemoveFilterSort, [this] {
            events_.append({QStringLiteral("RemoveFilterSort"), kNoArgument});
        });
        QObject::connect(&f, &KvFilters::PrintClicked, [this] {
            events_.append({QStringLiteral("PrintClicked"), kNoArgument});
        });
    }
    // Events in arrival order. Tests compare the whole list, so an extra or missing event fails
    // the comparison.
    const QList<QPair<QString, QString>>& events() const { return events_; }

private:
    QList<QPair<QString, QString>> events_;
};

// Runs `whileUp` once the popup or modal dialog that the call opens is showing; a
// safety timer closes anything left open so a failing test cannot hang.
void whenShown(const std::function<void()>& whileUp) {
    // A zero timer fires only once an event loop runs. Because the call that opens the popup or
    // dialog blocks in its own loop, `whileUp` runs while that window is up. It must therefore be
    // queued before that call is made.
    QTimer::singleShot(0, whileUp);
    // Closes the active popup first, then the active modal widget. Each close ends the blocking
    // call that opened it.
    QTimer::singleShot(5000, [] {
        if (QWidget* w = QApplication::activePopupWidget())
            w->close();
        if (QWidget* w = QApplication::activeModalWidget())
            w->close();
    });
}

// Null when no popup is active or when the active popup is not a QMenu. Callers check the pointer
// before using it.
QMenu* shownMenu() {
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

frmFLTFindFor* shownDialog() {
    return qobject_cast<frmFLTFindFor*>(QApplication::activeModalWidget());
}

// Selects the comparison by its caption, so `type` must match a combo item exactly.
void fillDialog(frmFLTFindFor* d, const QString& type, const QString& value) {
    d->cboType()->setCurrentIndex(d->cboType()->findText(type));
    d->txtCriteria()->setText(value);
}

} // namespace

// `prompter_` answers the message boxes of the code under test. It is reinstalled before each
// test, and each test ends by requiring that `unexpected()` is 0.
class TstQuillonFilters : public QObject {
    Q_OBJECT
    std::shared_ptr<kv::ScriptedPrompter> prompter_;

private slots:
    void init() { prompter_ = kv::ScriptedPrompter::install(); }
    void cleanup() { QCOMPARE(prompter_->unexpected(), 0); }

    // A fresh object has an empty field name and a Null field value, hides and disables Print, and
    // builds its menu with the fixed captions checked here.
    void initialState() {
        KvFilters f;
        QCOMPARE(f.LastFieldName(), kv::Value(""));
        QVERIFY(f.LastFieldValue().isNull());
        QVERIFY(!f.PrintVisible());
        QVERIFY(!f.PrintEnabled());
        const QMenu* m = f.menuWindow()->mnuFilterHeader();
        QCOMPARE(m->title(), QStringLiteral("KvFilters"));
        // Empty strings mark the separators at indices 4, 7 and 9. The escaped `\\` yields a
        // single backslash in "Remove Filter\Sort".
        const QStringList captions = {"Filter By Selection",
                                      "Filter Excluding Selection",
                                      "Filter For...",
                                      "Remove Filter\\Sort",
                                      "",
                                      "Sort Ascending",
                                      "Sort Descending",
                                      "",
                                      "Find...",
                                      "",
                                      "Print..."};
        for (int i = 0; i < frmMenus::kEntries; ++i) {
            const QAction* a = f.menuWindow()->mnuFilters(i);
            QCOMPARE(a->isSeparator(), captions[i].isEmpty());
            if (!a->isSeparator())
                QCOMPARE(a->text(), captions[i]);
        }
    }

    // The real popup: where it opens, which entries can be chosen, and that it returns
    // without an event when dismissed.
    void menuState_data() {
        // `enabled` and `visible` hold one character per menu entry, and character i applies to
        // `mnuFilters(i)`.
        QTest::addColumn<kv::Value>("field");
        QTest::addColumn<bool>("printVisible");
        QTest::addColumn<bool>("printEnabled");
        QTest::addColumn<QString>("enabled"); // per entry: 1 enabled, 0 disabled
        QTest::addColumn<QString>("visible"); // per entry: 1 shown, 0 hidden
        // With a Null field only entry 3 (Remove Filter\Sort) is enabled. The trailing separator
        // and Print are hidden, so Print's '1' in `enabled` is never checked.
        QTest::newRow("Null field") << kv::Value::null() << false << true << "00010000001"
                                    << "11111111100";
        // With a field name, every shown non-separator entry is enabled. Print stays hidden here.
        QTest::newRow("field") << kv::Value("Surname") << false << false << "11111111110"
                               << "11111111100";
        // Showing Print also shows the separator at index 9. Print is disabled because
        // printEnabled is false.
        QTest::newRow("print shown, disabled")
            << kv::Value("Surname") << true << false << "11111111110"
            << "11111111111";
        // A Null field with Print shown and enabled: only entries 3 and 10 can be chosen.
        QTest::newRow("print shown, enabled") << kv::Value::null() << true << true << "00010000011"
                                              << "11111111111";
    }
    void menuState() {
        QFETCH(kv::Value, field);
        QFETCH(bool, printVisible);
        QFETCH(bool, printEnabled);
        QFETCH(QString, enabled);
        QFETCH(QString, visible);
        KvFilters f;
        EventLog log(f);
        f.setPrintVisible(printVisible);
        f.setPrintEnabled(printEnabled);
        // The popup is expected exactly at the cursor position, 220,160.
        QCursor::setPos(QPoint(220, 160));
        bool seen = false;
        // Runs inside the popup's loop. It checks the entries, then closes the menu, which lets
        // ShowFilterMenu return.
        whenShown([&] {
            QMenu* m = shownMenu();
            QVERIFY(m);
            seen = true;
            QCOMPARE(m, f.menuWindow()->mnuFilterHeader());
            QCOMPARE(m->pos(), QPoint(220, 160));
            for (int i = 0; i < frmMenus::kEntries; ++i) {
                const QAction* a = f.menuWindow()->mnuFilters(i);
                QCOMPARE(a->isVisible(), visible.at(i) == QLatin1Char('1'));
                // A hidden entry also reads as disabled; only shown ones are checked.
                if (!a->isSeparator() && a->isVisible())
                    QCOMPARE(a->isEnabled(), enabled.at(i) == QLatin1Char('1'));
            }
            m->close();
        });
        // A dismissed menu returns an empty kv::Value. It still records the field and the value 12
        // as the last ones.
        QCOMPARE(f.ShowFilterMenu(field, kv::Value(12)), kv::Value());
        QVERIFY(seen);
        QCOMPARE(f.LastFieldName(), field);
        QCOMPARE(f.LastFieldValue(), kv::Value(12));
        QVERIFY(log.events().isEmpty());
    }

    // A click on an entry of the popup raises its event before ShowFilterMenu returns.
    void menuChoiceByClick() {
        KvFilters f;
        EventLog log(f);
        whenShown([&] {
            QMenu* m = shownMenu();
            QVERIFY(m);
            // Clicks the centre of the Sort Descending entry's geometry, the same way a user would
            // choose it.
            QAction* a = f.menuWindow()->mnuFilters(kFLTMenuSortDescending);
            QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(a).center());
        });
        f.ShowFilterMenu(QStringLiteral("Surname"), QStringLiteral("Smith"));
        // The sort fragment uses only the field name; the cell value "Smith" plays no part.
        QCOMPARE(log.events(),
                 (QList<QPair<QString, QString>>{{"SortDescending", "Surname DESC"}}));
    }

    // `entry` is the index passed to FilterMenuChosen. `value` is the cell value that
    // ShowFilterMenu recorded. An empty `event` means nothing may be raised.
    void fragments_data() {
        QTest::addColumn<int>("entry");
        QTest::addColumn<kv::Value>("field");
        QTest::addColumn<kv::Value>("value");
        QTest::addColumn<QString>("event"); // "" = none
        QTest::addColumn<QString>("fragment");
        const kv::Value null = kv::Value::null();
        // A Null cell gives "Is Null". The excluding form gives "Is Not Null" instead of a "NOT"
        // prefix.
        QTest::newRow("by selection, Null cell")
            << 0 << kv::Value("Notes") << null << "FilterBySelection"
            << "Notes Is Null";
        QTest::newRow("excluding, Null cell")
            << 1 << kv::Value("Notes") << null << "FilterExcludingSelection"
            << "Notes Is Not Null";
        // Numbers stay unquoted. Excluding a non-Null value prefixes "NOT ", as in "NOT Qty=12".
        QTest::newRow("by selection, number")
            << 0 << kv::Value("Qty") << kv::Value(12) << "FilterBySelection"
            << "Qty=12";
        QTest::newRow("excluding, number")
            << 1 << kv::Value("Qty") << kv::Value(12) << "FilterExcludingSelection"
            << "NOT Qty=12";
        QTest::newRow("by selection, text")
            << 0 << kv::Value("Surname") << kv::Value("Smith") << "FilterBySelection"
            << "Surname=" + Q + "Smith" + Q;
        // The text "07/12/26" is treated as a date: day 7, month 12 (Dec), year 26 (2026), giving
        // #7/Dec/2026#.
        QTest::newRow("by selection, date cell")
            << 0 << kv::Value("DateIn") << kv::Value("07/12/26") << "FilterBySelection"
            << "DateIn=#7/Dec/2026#";
        // An embedded quote is doubled: O"Brien becomes "O""Brien".
        QTest::newRow("by selection, quote in text")
            << 0 << kv::Value("Surname") << kv::Value("O\"Brien") << "FilterBySelection"
            << "Surname=" + Q + "O\"\"Brien" + Q;
        // An Empty value, kv::Value(), is treated like Null.
        QTest::newRow("by selection, Empty is Null")
            << 0 << kv::Value("Notes") << kv::Value() << "FilterBySelection"
            << "Notes Is Null";
        QTest::newRow("remove filter")
            << 3 << kv::Value("Surname") << null << "RemoveFilterSort" << kNoArgument;
        // Sort fragments ignore the cell value. Ascending is the bare field name, and descending
        // appends " DESC".
        QTest::newRow("sort ascending")
            << 5 << kv::Value("Surname") << kv::Value("Smith") << "SortAscending"
            << "Surname";
        QTest::newRow("sort descending") << 6 << kv::Value("Surname") << null << "SortDescending"
                                         << "Surname DESC";
        // Print is hidden on a fresh object, yet choosing entry 10 directly still raises
        // PrintClicked.
        QTest::newRow("print") << 10 << kv::Value("Surname") << null << "PrintClicked"
                               << kNoArgument;
        // Neither a separator index nor an index past the last entry raises anything.
        QTest::newRow("separator") << 4 << kv::Value("Surname") << null << ""
                                   << "";
        QTest::newRow("out of range") << 11 << kv::Value("Surname") << null << ""
                                      << "";
        // Without a field name, filter and sort events are still raised, but with a Null fragment.
        QTest::newRow("no field: Null fragment")
            << 0 << null << kv::Value("Smith") << "FilterBySelection"
            << "<null>";
        QTest::newRow("no field, excluding")
            << 1 << null << kv::Value("Smith") << "FilterExcludingSelection"
            << "<null>";
        QTest::newRow("no field, sort") << 6 << null << null << "SortDescending"
                                        << "<null>";
        // Filter For without a field name raises nothing.
        QTest::newRow("no field, no dialog") << 2 << null << null << ""
                                             << "";
        // A numeric field name is turned into its text, "7".
        QTest::newRow("field name as text") << 5 << kv::Value(7) << null << "SortAscending"
                                            << "7";
    }
    // The menu is opened and dismissed first so the field and value are recorded. FilterMenuChosen
    // is then called directly with the entry index.
    void fragments() {
        QFETCH(int, entry);
        QFETCH(kv::Value, field);
        QFETCH(kv::Value, value);
        QFETCH(QString, event);
        QFETCH(QString, fragment);
        KvFilters f;
        EventLog log(f);
        whenShown([] {
            if (QMenu* m = shownMenu())
                m->close();
        });
        f.ShowFilterMenu(field, value);
        f.FilterMenuChosen(entry);
        QList<QPair<QString, QString>> expected;
        if (!event.isEmpty())
            expected.append({event, fragment});
        QCOMPARE(log.events(), expected);
    }

    // Entry 2 is Filter For and entry 8 is Find. The dialog caption is "<word> - <field>".
    void comparisonDialog_data() {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("fragment");
        // Is Blank is accepted with no value and yields "Is Null".
        QTest::newRow("filter for, Is Blank without value") << 2 << "Is Blank"
                                                            << ""
                                                            << "Filter For - Surname"
                                                            << "FilterFor"
                                                            << "Surname Is Null";
        // Begins With brackets each typed character and appends "*": "ab" becomes [a][b]*.
        QTest::newRow("filter for, Begins With") << 2 << "Begins With"
                                                 << "ab"
                                                 << "Filter For - Surname"
                                                 << "FilterFor"
                                                 << "Surname LIKE " + Q + "[a][b]*" + Q;
        // Contains wraps the value in "*" without bracketing it, so the "*" the user typed stays a
        // wildcard.
        QTest::newRow("find, Contains") << 8 << "Contains"
                                        << "a*b"
                                        << "Find - Surname"
                                        << "Find"
                                        << "Surname LIKE " + Q + "*a*b*" + Q;
        // Equals keeps the value as typed, leading space included, and quotes it.
        QTest::newRow("find, value as typed") << 8 << "Equals"
                                              << " Smith"
                                              << "Find - Surname"
                                              << "Find"
                                              << "Surname=" + Q + " Smith" + Q;
    }
    void comparisonDialog() {
        QFETCH(int, entry);
        QFETCH(QString, type);
        QFETCH(QString, value);
        QFETCH(QString, caption);
        QFETCH(QString, event);
        QFETCH(QString, fragment);
        KvFilters f;
        EventLog log(f);
        whenShown([] {
            if (QMenu* m = shownMenu())
                m->close();
        });
        f.ShowFilterMenu(QStringLiteral("Surname"), QStringLiteral("Smith"));
        // Queued only after ShowFilterMenu has returned, so its zero timer fires in the dialog's
        // modal loop that FilterMenuChosen opens, not in the menu's loop.
        whenShown([&] {
            frmFLTFindFor* d = shownDialog();
            QVERIFY(d);
            QCOMPARE(d->windowTitle(), caption);
            QCOMPARE(d->FieldName(), QStringLiteral("Surname"));
            fillDialog(d, type, value);
            d->cmdAccept()->click();
        });
        f.FilterMenuChosen(entry);
        QCOMPARE(log.events(), (QList<QPair<QString, QString>>{{event, fragment}}));
        // An accepted, valid value raises no message box.
        QVERIFY(prompter_->calls().isEmpty());
    }

    // The dialog opens ready for the value: what the user types lands there and leaves the
    // comparison as it was.
    void typingGoesToTheValue_data() {
        QTest::addColumn<int>("entry");
        QTest::newRow("filter for") << 2;
        QTest::newRow("find") << 8;
    }
    void typingGoesToTheValue() {
        QFETCH(int, entry);
        KvFilters f;
        whenShown([] {
            if (QMenu* m = shownMenu())
                m->close();
        });
        f.ShowFilterMenu(QStringLiteral("Surname"), QStringLiteral("Smith"));
        QString typed;
        int comparison = -1;
        whenShown([&] {
            frmFLTFindFor* d = shownDialog();
            QVERIFY(d);
            // Waits until the dialog is active so the key clicks reach the widget that has focus.
            QVERIFY(QTest::qWaitForWindowActive(d));
            // Types into whichever widget has focus. The checks below require that this is the
            // value field and that the comparison stays at index 0.
            QTest::keyClicks(d->focusWidget(), QStringLiteral("Nobody"));
            typed = d->txtCriteria()->text();
            comparison = d->cboType()->currentIndex();
            // Cancelling leaves the dialog without building a criterion.
            d->cmdCancel()->click();
        });
        f.FilterMenuChosen(entry);
        QCOMPARE(typed, QStringLiteral("Nobody"));
        QCOMPARE(comparison, 0);
    }

    // A blank value is refused with a message, the dialog stays; cancelling then (by the
    // button or by closing the window) raises nothing.
    void comparisonRefusedThenCancelled_data() {
        QTest::addColumn<int>("entry");
        QTest::addColumn<bool>("closeWindow");
        QTest::addColumn<QString>("titleWord");
        QTest::newRow("filter for, cancel button") << 2 << false << "Filter For";
        QTest::newRow("find, window closed") << 8 << true << "Find";
    }
    void comparisonRefusedThenCancelled() {
        QFETCH(int, entry);
        QFETCH(bool, closeWindow);
        QFETCH(QString, titleWord);
        KvFilters f;
        EventLog log(f);
        whenShown([] {
            if (QMenu* m = shownMenu())
                m->close();
        });
        // A Null cell value is recorded, so nothing from the cell is placed in the value field.
        f.ShowFilterMenu(QStringLiteral("Surname"), kv::Value::null());
        // One OK answer is queued for the refusal box, which appears while the dialog's modal loop
        // is running.
        prompter_->answer(kv::MsgResult::OK);
        bool stayedOpen = false;
        whenShown([&] {
            frmFLTFindFor* d = shownDialog();
            QVERIFY(d);
            // A value made only of spaces counts as blank. In contrast, " Smith" was kept as typed
            // for Equals.
            fillDialog(d, QStringLiteral("Equals"), QStringLiteral("   "));
            d->cmdAccept()->click();
            // Read right after the click. The prompter answers the refusal box, so the click
            // returns while the dialog is still up.
            stayedOpen = d->isVisible();
            if (closeWindow)
                d->close();
            else
                d->cmdCancel()->click();
        });
        f.FilterMenuChosen(entry);
        QVERIFY(stayedOpen);
        QVERIFY(log.events().isEmpty());
        const QList<kv::MessageRequest> boxes = prompter_->messages();
        QCOMPARE(boxes.size(), 1);
        // The box caption is only the word, "Filter For" or "Find", without the field part that
        // the dialog title carries.
        QCOMPARE(boxes[0].text, QStringLiteral("Cannot 'Accept' with no comparison value!"));
        QCOMPARE(boxes[0].caption, titleWord);
        QCOMPARE(boxes[0].icon, kv::MsgIcon::Information);
        QCOMPARE(boxes[0].buttons, kv::MsgButtons::OK);
    }

    // displayType 0 means Filter For and 1 means Find; any other value keeps "Filter For". A
    // criterion caption is appended after " - " unless it is blank, where spaces alone count as
    // blank.
    void dialogCaptions_data() {
        QTest::addColumn<int>("displayType");
        QTest::addColumn<QString>("criterionCaption");
        QTest::addColumn<QString>("caption");
        QTest::newRow("filter for, no caption") << 0 << ""
                                                << "Filter For";
        QTest::newRow("find, field") << 1 << "Surname"
                                     << "Find - Surname";
        QTest::newRow("blank caption left out") << 1 << "   "
                                                << "Find";
        QTest::newRow("unknown type keeps the word") << 5 << "Surname"
                                                     << "Filter For - Surname";
    }
    void dialogCaptions() {
        QFETCH(int, displayType);
        QFETCH(QString, criterionCaption);
        QFETCH(QString, caption);
        // A dialog that is built but never shown; the title follows the setters directly.
        frmFLTFindFor d;
        d.setDisplayType(displayType);
        d.setCriterionCaption(criterionCaption);
        QCOMPARE(d.windowTitle(), caption);
    }

    void dialogOnLoad() {
        frmFLTFindFor d;
        QCOMPARE(d.windowTitle(), QStringLiteral("Filter For"));
        QCOMPARE(d.DisplayType(), 0);
        // Each line ends in "\r\n", including the last one.
        QCOMPARE(d.lblInfo()->text(),
                 QStringLiteral("Select the type of comparison you want to achieve,\r\n"
                                "then enter the actual comparison value.\r\n"));
        // The combo lists FLTComparisons in order, with each item's code stored as its data.
        QCOMPARE(d.cboType()->count(), FLTComparisons().size());
        for (int i = 0; i < d.cboType()->count(); ++i) {
            QCOMPARE(d.cboType()->itemText(i), QString::fromLatin1(FLTComparisons()[i].caption));
            QCOMPARE(d.cboType()->itemData(i).toInt(), FLTComparisons()[i].code);
        }
        QCOMPARE(d.cboType()->currentText(), QStringLiteral("Equals"));
        QCOMPARE(d.cmdAccept()->text(), QStringLiteral("&Accept"));
        QCOMPARE(d.cmdCancel()->text(), QStringLiteral("&Cancel"));
        // Nothing is built before the user accepted.
        d.setFieldName(QStringLiteral("Qty"));
        d.txtCriteria()->setText(QStringLiteral("3"));
        // Until Accept, the dialog reads as cancelled and the criterion is empty.
        QVERIFY(d.WasCancelled());
        QCOMPARE(d.NewCriterion(), QString());
        // Calls the Accept handler directly. With the default Equals, the text "3" gives Qty=3
        // without quotes.
        d.cmdAccept_Click();
        QVERIFY(!d.WasCancelled());
        QCOMPARE(d.NewCriterion(), QStringLiteral("Qty=3"));
    }

    // liveCount counts existing KvFilters objects. The difference is checked around construction
    // and destruction.
    void shutdown() {
        const int live = KvFilters::liveCount();
        auto f = std::make_unique<KvFilters>();
        QCOMPARE(KvFilters::liveCount(), live + 1);
        EventLog log(*f);
        QPointer<frmMenus> menus = f->menuWindow();
        // Calling Shutdown twice is tolerated. It destroys the menu window, so the QPointer
        // becomes null and menuWindow() returns null.
        f->Shutdown();
        f->Shutdown();
        QVERIFY(menus.isNull());
        QVERIFY(!f->menuWindow());
        // Still answers, without a menu and without events.
        QCOMPARE(f->ShowFilterMenu(QStringLiteral("Qty"), kv::Value(3)), kv::Value());
        QCOMPARE(f->LastFieldName(), kv::Value("Qty"));
        f->FilterMenuChosen(kFLTMenuRemoveFilterSort);
        QVERIFY(log.events().isEmpty());
        f.reset();
        QCOMPARE(KvFilters::liveCount(), live);
    }
};

// Creates the QApplication the widget tests need and runs every private slot in turn.
QTEST_MAIN(TstQuillonFilters)
#include "tst_quillon_filters.moc"

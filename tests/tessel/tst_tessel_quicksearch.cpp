// The quick-search box: committing entries, the remembered list, writing Criteria without
// events, the Enter key, caption, colours, enabled state and its fixed size.

#include "QuickSearchUI.h"
#include "ScreenTwips.h"
#include "SystemColours.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

using namespace tessel;

namespace {

// Looks the inner widget up by its object name. findChild returns null when no child has that
// name, so renaming the widget breaks every test that uses these helpers.
QComboBox* listOf(const QuickSearchUI& q) {
    return q.findChild<QComboBox*>(QStringLiteral("cboQuickSearch"));
}

QToolButton* buttonOf(const QuickSearchUI& q) {
    return q.findChild<QToolButton*>(QStringLiteral("cmdQuickSearch"));
}

QGroupBox* frameOf(const QuickSearchUI& q) {
    return q.findChild<QGroupBox*>(QStringLiteral("fmeQuickSearch"));
}

// Commits `text` the way a user does. Focus goes into the box's line edit, the old text is
// replaced, each key is typed and then Return is pressed. Typing key by key, rather than calling
// setText, lets completion and the box's own key handling see the input.
void typeAndEnter(QuickSearchUI& q, const QString& text) {
    QLineEdit* edit = listOf(q)->lineEdit();
    // Typed with the focus in the box, as a user does, so that the box's own helpers run.
    q.window()->activateWindow();
    // If the window never becomes active, QVERIFY returns only from this helper. The failure is
    // still recorded, but the caller goes on with its own checks.
    QVERIFY(QTest::qWaitForWindowActive(q.window()));
    edit->setFocus();
    // Clearing first makes the typed text the whole entry, so a row with an empty `typed` presses
    // Return on an empty box.
    edit->clear();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Collects the first argument of each CriteriaChanged emission, in order. One QCOMPARE then checks
// both what was raised and how often; no emission gives an empty list.
QStringList argumentsOf(const QSignalSpy& spy) {
    QStringList out;
    for (const QList<QVariant>& call : spy)
        out.append(call.at(0).toString());
    return out;
}

} // namespace

class TestQuickSearch : public QObject {
    Q_OBJECT

private slots:
    // Columns are the entries listed beforehand, the text typed, the values CriteriaChanged must
    // carry and the list afterwards. Matching ignores letter case, accented letters included:
    // "smith" is raised as typed, but the listed "Smith" stays and no second entry appears. "Sm"
    // is only the start of "Smith", so it is raised as typed and appended, not completed. An empty
    // box raises nothing and adds nothing.
    void commitByEnter_data() {
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("raised");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("new entry") << QStringList{"Jones"} << "Smith" << QStringList{"Smith"}
                                   << QStringList{"Jones", "Smith"};
        QTest::newRow("listed in other case")
            << QStringList{"Smith"} << "smith" << QStringList{"smith"} << QStringList{"Smith"};
        QTest::newRow("accented, other case")
            << QStringList{"Müller"} << "MÜLLER" << QStringList{"MÜLLER"} << QStringList{"Müller"};
        QTest::newRow("start of a listed entry")
            << QStringList{"Smith"} << "Sm" << QStringList{"Sm"} << QStringList{"Smith", "Sm"};
        QTest::newRow("empty box")
            << QStringList{"Smith"} << "" << QStringList{} << QStringList{"Smith"};
    }
    void commitByEnter() {
        QFETCH(QStringList, listed);
        QFETCH(QString, typed);
        QFETCH(QStringList, raised);
        QFETCH(QStringList, entries);
        QuickSearchUI q;
        for (const QString& entry : listed)
            q.ListAdd(entry);
        q.show();
        QSignalSpy spy(&q, &QuickSearchUI::CriteriaChanged);
        typeAndEnter(q, typed);
        QCOMPARE(argumentsOf(spy), raised);
        // ListValues has no value for an empty list, so value_or lets an expected empty list
        // compare equal.
        QCOMPARE(q.ListValues().value_or(QStringList{}), entries);
    }

    // Enter belongs to the box: in a dialog it must not also press the default button.
    void enterDoesNotReachTheDialog_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("with text") << "Smith";
        QTest::newRow("empty") << "";
    }
    void enterDoesNotReachTheDialog() {
        QFETCH(QString, typed);
        QDialog dialog;
        // The default button is what Enter would press if the key travelled on from the box.
        // accept() would then close the dialog and raise accepted.
        auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        auto* q = new QuickSearchUI(&dialog);
        // Placed below the button so the two widgets do not overlap.
        q->move(0, 40);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        listOf(*q)->lineEdit()->setFocus();
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        typeAndEnter(*q, typed);
        // Both rows check this: an empty box commits nothing, yet it must still keep the key.
        QCOMPARE(accepted.count(), 0);
        QVERIFY(dialog.isVisible());
    }

    void commitByPickingFromTheList() {
        QuickSearchUI q;
        q.ListAdd(QStringLiteral("Jones"));
        q.ListAdd(QStringLiteral("Smith"));
        q.show();
        QVERIFY(QTest::qWaitForWindowExposed(&q));
        QSignalSpy spy(&q, &QuickSearchUI::CriteriaChanged);
        QComboBox* list = listOf(q);
        // The popup opens asynchronously, so QTRY_VERIFY waits for the view before its item
        // rectangles mean anything.
        list->showPopup();
        QAbstractItemView* view = list->view();
        QTRY_VERIFY(view->isVisible());
        // Row 1 holds "Smith", the second entry added; clicking the centre of its rectangle picks
        // it.
        const QRect second = view->visualRect(view->model()->index(1, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(argumentsOf(spy), QStringList{"Smith"});
        QCOMPARE(q.Criteria(), QStringLiteral("Smith"));
        // Picking an entry that is already listed does not add it again.
        QCOMPARE(q.ListCount(), qint16(2));
    }

    // Leaving the box, or closing the window with the focus in it, is no commit, even when
    // the text names a listed entry.
    void leavingTheBoxRaisesNothing_data() {
        QTest::addColumn<bool>("destroy");
        QTest::newRow("focus moves on") << false;
        QTest::newRow("control destroyed") << true;
    }
    void leavingTheBoxRaisesNothing() {
        QFETCH(bool, destroy);
        QWidget host;
        auto* q = new QuickSearchUI(&host);
        // A second focusable widget in the same window lets focus leave the box without the window
        // losing focus.
        auto* other = new QLineEdit(&host);
        other->move(0, 60);
        q->ListAdd(QStringLiteral("Smith"));
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QSignalSpy spy(q, &QuickSearchUI::CriteriaChanged);
        QLineEdit* edit = listOf(*q)->lineEdit();
        host.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&host));
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("Smith"));
        if (destroy) {
            // The control is deleted while its edit has focus and holds a listed entry's text. The
            // spy outlives it and must still count nothing.
            delete q;
        } else {
            other->setFocus();
            QVERIFY(other->hasFocus());
            // Text left in the box on focus-out is not added to the list either.
            QCOMPARE(q->ListCount(), qint16(1));
        }
        QCOMPARE(spy.count(), 0);
    }

    // The control starts on the listed "Smith". Writing a listed entry selects its row; any other
    // text leaves no row selected.
    void writingCriteriaRaisesNothing_data() {
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("selects");
        QTest::newRow("a listed entry") << "Jones" << true;
        QTest::newRow("a new text") << "Brown" << false;
        QTest::newRow("empty") << "" << false;
    }
    void writingCriteriaRaisesNothing() {
        QFETCH(QString, written);
        QFETCH(bool, selects);
        QuickSearchUI q;
        q.ListAdd(QStringLiteral("Smith"));
        q.ListAdd(QStringLiteral("Jones"));
        // Written before the spies exist, so only the second write is counted.
        q.setCriteria(QStringLiteral("Smith"));
        q.show();
        QSignalSpy raised(&q, &QuickSearchUI::CriteriaChanged);
        QSignalSpy selection(listOf(q), &QComboBox::currentIndexChanged);
        q.setCriteria(written);
        QCOMPARE(q.Criteria(), written);
        QCOMPARE(raised.count(), 0);
        // Each row moves the selection exactly once: "Jones" from row 0 to row 1, and "Brown" or
        // "" from row 0 to no row (-1).
        QCOMPARE(selection.count(), 1);
        QCOMPARE(listOf(q)->currentIndex() >= 0, selects);
        // Writing Criteria never adds to the list, listed text or not.
        QCOMPARE(q.ListCount(), qint16(2));
    }

    void listValues() {
        QuickSearchUI q;
        QVERIFY(!q.ListValues().has_value());
        QCOMPARE(q.ListCount(), qint16(0));
        // Empty text is not listed. "SMITH" is dropped as another-case duplicate of "Smith", whose
        // first spelling is kept. So four adds leave two entries, in the order added.
        q.ListAdd(QStringLiteral("Smith"));
        q.ListAdd(QString());
        q.ListAdd(QStringLiteral("Jones"));
        q.ListAdd(QStringLiteral("SMITH"));
        QCOMPARE(q.ListValues(), std::optional<QStringList>(QStringList{"Smith", "Jones"}));
        q.ListClear();
        // After ListClear the list reads as no value, not as an empty list.
        QVERIFY(!q.ListValues().has_value());
        QCOMPARE(q.ListCount(), qint16(0));
    }

    // The list and the text being edited are separate: changing one keeps the other.
    void listChangesKeepTheText() {
        QuickSearchUI q;
        q.setCriteria(QStringLiteral("Smi"));
        q.ListAdd(QStringLiteral("Jones"));
        QCOMPARE(q.Criteria(), QStringLiteral("Smi"));
        q.ListClear();
        QCOMPARE(q.Criteria(), QStringLiteral("Smi"));
    }

    void caption_data() {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("expected");
        QTest::newRow("set") << "Find company"
                             << "Find company";
        // An empty caption is ignored, so the default "Quick Search" stays in both Caption and the
        // frame title.
        QTest::newRow("empty keeps") << ""
                                     << "Quick Search";
    }
    void caption() {
        QFETCH(QString, written);
        QFETCH(QString, expected);
        QuickSearchUI q;
        q.setCaption(written);
        QCOMPARE(q.Caption(), expected);
        QCOMPARE(frameOf(q)->title(), expected);
    }

    // The button is enabled only when both the control and ruzidIdazorEnabled are on. While the
    // control is enabled, the list's Base colour is the chosen back colour. While it is disabled,
    // it is the 0x8000000B colour, whatever was chosen.
    void enabledState_data() {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("ruzidIdazorEnabled");
        QTest::addColumn<bool>("buttonEnabled");
        QTest::addColumn<quint32>("listBack");
        QTest::newRow("both on") << true << true << true << 0x000000FFu;
        QTest::newRow("button off") << true << false << false << 0x000000FFu;
        QTest::newRow("control off") << false << true << false << 0x8000000Bu;
        QTest::newRow("both off") << false << false << false << 0x8000000Bu;
    }
    void enabledState() {
        QFETCH(bool, enabled);
        QFETCH(bool, ruzidIdazorEnabled);
        QFETCH(bool, buttonEnabled);
        QFETCH(quint32, listBack);
        QuickSearchUI q;
        // Chosen before any state change, so the checks show whether disabling hides the colour or
        // loses it.
        q.setCriteriaBackColour(0x000000FFu);
        q.setEnabled(enabled);
        q.setRuzidIdazorEnabled(ruzidIdazorEnabled);
        QCOMPARE(buttonOf(q)->isEnabled(), buttonEnabled);
        QCOMPARE(listOf(q)->isEnabled(), enabled);
        QCOMPARE(listOf(q)->palette().color(QPalette::Base), kv::ui::toQColor(listBack));
        // Enabling again brings the chosen colour back.
        q.setEnabled(true);
        QCOMPARE(listOf(q)->palette().color(QPalette::Base), kv::ui::toQColor(0x000000FFu));
        // Once the control is enabled again, the button follows setRuzidIdazorEnabled alone.
        QCOMPARE(buttonOf(q)->isEnabled(), ruzidIdazorEnabled);
    }

    void initialColours() {
        QuickSearchUI q;
        QCOMPARE(q.CaptionForeColour(), 0x80000012u);
        QCOMPARE(q.CriteriaBackColour(), 0x80000005u);
        QCOMPARE(listOf(q)->palette().color(QPalette::Base), kv::ui::toQColor(0x80000005u));
        q.setCaptionForeColour(0x0000FF00u);
        // 0x0000FF00 is painted as pure green in the frame's WindowText role, so the caption
        // colour is converted and applied there.
        QCOMPARE(frameOf(q)->palette().color(QPalette::WindowText), QColor(0, 255, 0));
    }

    void buttonRaisesRuzidIdazorClicked() {
        QuickSearchUI q;
        q.show();
        QSignalSpy spy(&q, &QuickSearchUI::RuzidIdazorClicked);
        QTest::mouseClick(buttonOf(q), Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        // The button's tooltip carries the default caption text.
        QCOMPARE(buttonOf(q)->toolTip(), QStringLiteral("Quick Search"));
    }

    void sizeIsFixed_data() {
        QTest::addColumn<QSize>("requested");
        QTest::newRow("smaller") << QSize(20, 10);
        QTest::newRow("larger") << QSize(900, 300);
    }
    void sizeIsFixed() {
        QFETCH(QSize, requested);
        QWidget host;
        auto* q = new QuickSearchUI(&host);
        host.show();
        // The fixed size is 4000 by 600 twips. It is converted with the same helpers the control
        // is measured with, after the host is shown.
        const QSize fixed(kv::ui::twipsToPixelsX(q, 4000), kv::ui::twipsToPixelsY(q, 600));
        QCOMPARE(q->size(), fixed);
        q->resize(requested);
        // A request either smaller or larger leaves the size unchanged.
        QCOMPARE(q->size(), fixed);
    }
};

QTEST_MAIN(TestQuickSearch)
#include "tst_tessel_quicksearch.moc"

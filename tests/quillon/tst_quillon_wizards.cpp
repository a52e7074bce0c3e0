// The criterion wizards: the comparison types each offers, the criterion text each type
// gives (patterns, comparisons, ranges, dates written d/mmm/yyyy, the blank markers), the
// checks of Accept and their messages, the second box of "Between", and the slot's wizard
// button writing the text into its entry box (or nothing, when cancelled).
#include "RuzidIdazor.h"
#include "ScriptedPrompter.h"
#include "SystemColours.h"
#include "frmSS.h"
#include "frmSSWiz.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

using namespace quillon;

namespace {

// "num" gives the numeric wizard, "date" the date wizard, and any other text the general one.
std::unique_ptr<frmSSWiz> makeWizard(const QString& kind) {
    if (kind == QLatin1String("num"))
        return std::make_unique<frmSSWizNum>();
    if (kind == QLatin1String("date"))
        return std::make_unique<frmSSWizDate>();
    return std::make_unique<frmSSWizGen>();
}

// Lists the comparison types in the order the combo holds them.
QStringList types(const frmSSWiz& w) {
    QStringList out;
    for (int i = 0; i < w.cboType()->count(); ++i)
        out << w.cboType()->itemText(i);
    return out;
}

} // namespace

// Each test gets a freshly installed prompter. Wizards are made per test and destroyed when it
// ends.
class TstQuillonWizards : public QObject {
    Q_OBJECT
    std::shared_ptr<kv::ScriptedPrompter> prompter_;

private slots:
    // A new scripted prompter is installed for every test.
    void init() { prompter_ = kv::ScriptedPrompter::install(); }
    // Any message box the prompter had no scripted answer for fails the test.
    void cleanup() { QCOMPARE(prompter_->unexpected(), 0); }

    // The general wizard offers twelve types but no "Not Equal" or "Between". The numeric and date
    // wizards share the same nine.
    void offeredTypes_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("general") << "gen"
                                 << "RuzidIdazor General Criteria Wizard"
                                 << QStringList{"Equals",
                                                "Less Than",
                                                "Less than or equal to",
                                                "Greater Than",
                                                "Greater Than or Equal to",
                                                "Contains",
                                                "Begins With",
                                                "Does Not Begin With",
                                                "Ends With",
                                                "Does Not End With",
                                                "Is Blank",
                                                "Is Not Blank"};
        // The same range list is used for the numeric and the date wizard.
        const QStringList range = {"Equals",       "Not Equal",
                                   "Less Than",    "Less than or equal to",
                                   "Greater Than", "Greater Than or Equal to",
                                   "Between",      "Is Blank",
                                   "Is Not Blank"};
        QTest::newRow("numeric") << "num"
                                 << "RuzidIdazor Numeric Criteria Wizard" << range;
        QTest::newRow("date") << "date"
                              << "RuzidIdazor Date Criteria Wizard" << range;
    }
    // A new wizard starts at index 0. Until Accept succeeds, it counts as cancelled and gives an
    // empty criterion.
    void offeredTypes() {
        QFETCH(QString, kind);
        QFETCH(QString, title);
        QFETCH(QStringList, offered);
        const auto w = makeWizard(kind);
        QCOMPARE(types(*w), offered);
        QCOMPARE(w->cboType()->currentIndex(), 0);
        QCOMPARE(w->windowTitle(), title);
        QCOMPARE(w->lblInfo()->text(),
                 QStringLiteral("Select the type of comparison you want to achieve,\r\nthen "
                                "enter the actual comparison value.\r\n"));
        // The caption is appended after " - ". A whitespace-only caption restores the plain title.
        w->setCriterionCaption(QStringLiteral("Date In"));
        QCOMPARE(w->windowTitle(), title + QStringLiteral(" - Date In"));
        w->setCriterionCaption(QStringLiteral("   "));
        QCOMPARE(w->windowTitle(), title);
        QVERIFY(w->WasCancelled());
        QCOMPARE(w->NewCriterion(), QString());
    }

    // Accept either gives the text (and hides the wizard) or shows its message and stays.
    void accept_data() {
        // Pattern types put each character in brackets: "ab" begins-with gives "[a][b]*", and
        // negated forms use "[!a]". Contains adds stars without escaping, so "50%" gives "*50%*".
        // Equals adds no operator. The "Is Blank" types need no value and give the @ markers.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const QString none = QStringLiteral("Cannot 'Accept' with no comparison value!");
        // An empty message means Accept should succeed and give text.
        QTest::newRow("begins with") << "gen"
                                     << "Begins With"
                                     << "ab"
                                     << ""
                                     << "[a][b]*"
                                     << "";
        QTest::newRow("does not begin with") << "gen"
                                             << "Does Not Begin With"
                                             << "ab"
                                             << ""
                                             << "[!a][!b]*"
                                             << "";
        QTest::newRow("ends with") << "gen"
                                   << "Ends With"
                                   << "ab"
                                   << ""
                                   << "*[a][b]"
                                   << "";
        QTest::newRow("does not end with") << "gen"
                                           << "Does Not End With"
                                           << "ab"
                                           << ""
                                           << "*[!a][!b]"
                                           << "";
        QTest::newRow("contains, unescaped") << "gen"
                                             << "Contains"
                                             << "50%"
                                             << ""
                                             << "*50%*"
                                             << "";
        QTest::newRow("equals text") << "gen"
                                     << "Equals"
                                     << "Smith"
                                     << ""
                                     << "Smith"
                                     << "";
        QTest::newRow("text at least") << "gen"
                                       << "Greater Than or Equal to"
                                       << "M"
                                       << ""
                                       << ">=M"
                                       << "";
        QTest::newRow("general, blank value") << "gen"
                                              << "Equals"
                                              << "  "
                                              << ""
                                              << "" << none;
        QTest::newRow("general, is blank") << "gen"
                                           << "Is Blank"
                                           << ""
                                           << ""
                                           << "@BLANK"
                                           << "";
        QTest::newRow("general, is not blank") << "gen"
                                               << "Is Not Blank"
                                               << ""
                                               << ""
                                               << "@NOT BLANK"
                                               << "";
        // Only Between reads the second box. The "numeric, at most" row fills it with 9, and that
        // value is ignored.
        QTest::newRow("between") << "num"
                                 << "Between"
                                 << "1"
                                 << "5"
                                 << "Between 1 And 5"
                                 << "";
        QTest::newRow("between, second empty") << "num"
                                               << "Between"
                                               << "1"
                                               << ""
                                               << ""
                                               << "Second comparison value is not numeric!";
        QTest::newRow("not numeric") << "num"
                                     << "Not Equal"
                                     << "x"
                                     << ""
                                     << ""
                                     << "Comparison value is not numeric!";
        QTest::newRow("numeric, at most") << "num"
                                          << "Less than or equal to"
                                          << "7.5"
                                          << "9"
                                          << "<=7.5"
                                          << "";
        QTest::newRow("numeric, no value") << "num"
                                           << "Equals"
                                           << ""
                                           << ""
                                           << "" << none;
        QTest::newRow("numeric, is blank") << "num"
                                           << "Is Blank"
                                           << ""
                                           << ""
                                           << "@BLANK"
                                           << "";
        // Dates are read day first, so 1/2/2024 is 1 February and is written "1/Feb/2024". Any
        // time of day is dropped, and 31/2/2024 is refused.
        QTest::newRow("after a date") << "date"
                                      << "Greater Than"
                                      << "1/2/2024"
                                      << ""
                                      << ">1/Feb/2024"
                                      << "";
        QTest::newRow("time of day dropped") << "date"
                                             << "Equals"
                                             << "1/2/2024 14:30"
                                             << ""
                                             << "1/Feb/2024"
                                             << "";
        QTest::newRow("date range") << "date"
                                    << "Between"
                                    << "1/2/2024"
                                    << "29/2/2024"
                                    << "Between 1/Feb/2024 And 29/Feb/2024"
                                    << "";
        QTest::newRow("not a date") << "date"
                                    << "Equals"
                                    << "31/2/2024"
                                    << ""
                                    << ""
                                    << "Comparison value is not a date!";
        QTest::newRow("second not a date") << "date"
                                           << "Between"
                                           << "1/2/2024"
                                           << "soon"
                                           << ""
                                           << "Second comparison value is not a date!";
        QTest::newRow("date, is not blank") << "date"
                                            << "Is Not Blank"
                                            << ""
                                            << ""
                                            << "@NOT BLANK"
                                            << "";
    }
    // Runs one accept_data row against a wizard of the row's kind.
    void accept() {
        QFETCH(QString, kind);
        QFETCH(QString, type);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, text);
        QFETCH(QString, message);
        const auto w = makeWizard(kind);
        w->show();
        w->cboType()->setCurrentIndex(w->cboType()->findText(type));
        w->txtCriteria(0)->setText(first);
        // The general wizard is given no second value, and the others are.
        if (kind != QLatin1String("gen"))
            w->txtCriteria(1)->setText(second);
        // An OK answer is scripted only when a message is expected. Any other message has no
        // answer and is counted as unexpected in cleanup.
        if (!message.isEmpty())
            prompter_->answer(kv::MsgResult::OK);
        // On success the wizard hides and gives the text, and no message appears.
        w->cmdAccept()->click();
        if (message.isEmpty()) {
            QVERIFY(prompter_->messages().isEmpty());
            QVERIFY(!w->isVisible());
            QVERIFY(!w->WasCancelled());
            QCOMPARE(w->NewCriterion(), text);
            return;
        }
        // A failed Accept shows exactly one information box with only OK, captioned with the
        // wizard's title word. The wizard stays visible and still counts as cancelled.
        QCOMPARE(prompter_->messages().size(), 1);
        const kv::MessageRequest box = prompter_->messages().first();
        QCOMPARE(box.text, message);
        QCOMPARE(box.caption, w->titleWord());
        QCOMPARE(box.icon, kv::MsgIcon::Information);
        QCOMPARE(box.buttons, kv::MsgButtons::OK);
        QVERIFY(w->isVisible());
        QVERIFY(w->WasCancelled());
        QCOMPARE(w->NewCriterion(), QString());
        // The focus goes to the box the message blames: box 1 when the text starts with "Second",
        // otherwise box 0.
        const bool secondBlamed = message.startsWith(QStringLiteral("Second"));
        QCOMPARE(w->focusWidget(), w->txtCriteria(secondBlamed ? 1 : 0));
    }

    // The second box is for "Between" only, and looks it.
    void secondBoxOnlyForBetween() {
        // The second box's disabled and enabled looks are compared as base colours built by
        // toQColor from the two values given.
        frmSSWizNum w;
        QLineEdit* second = w.txtCriteria(1);
        QCOMPARE(w.lblAnd()->text(), QStringLiteral("and"));
        QVERIFY(!second->isEnabled());
        QCOMPARE(second->palette().color(QPalette::Base), kv::ui::toQColor(0x8000000Fu));
        w.cboType()->setCurrentIndex(w.cboType()->findText(QStringLiteral("Between")));
        QVERIFY(second->isEnabled());
        QCOMPARE(second->palette().color(QPalette::Base), kv::ui::toQColor(0x80000005u));
        // Leaving "Between" disables the second box again.
        w.cboType()->setCurrentIndex(0);
        QVERIFY(!second->isEnabled());
    }

    // Cancel hides the wizard and gives no text, even with "ab" typed in the box.
    void cancelGivesNothing() {
        frmSSWizGen w;
        w.show();
        w.txtCriteria(0)->setText(QStringLiteral("ab"));
        w.cmdCancel()->click();
        QVERIFY(!w.isVisible());
        QVERIFY(w.WasCancelled());
        QCOMPARE(w.NewCriterion(), QString());
    }

    // The slot's button opens the wizard of the criterion's entry type, captioned with its
    // description; the text accepted lands in the slot's box, which takes the focus. A
    // cancelled wizard leaves the box as it was.
    void wizardButtonFillsTheSlot_data() {
        // accept chooses Accept or Cancel. inBox is the box text expected afterwards, and "before"
        // is what the box held at the start.
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("inBox");
        QTest::newRow("accepted") << true << ">=1/Feb/2024";
        QTest::newRow("cancelled") << false << "before";
    }
    // The criterion is added at slot 3, so txtCriterion(3) and cmdWiz(3) belong to it. The date
    // entry type makes the button open the date wizard.
    void wizardButtonFillsTheSlot() {
        QFETCH(bool, accept);
        QFETCH(QString, inBox);
        RuzidIdazor search;
        QVERIFY(search.Criteria()->Add(QStringLiteral("DateIn"), 3, kvSSTextDate));
        search.Criteria()
            ->Item(kv::Value(QStringLiteral("DateIn")))
            ->setDesc(QStringLiteral("Date of arrival"));
        frmSS& w = *search.dialog();
        w.show();
        w.txtCriterion(3)->setText(QStringLiteral("before"));
        QString seenTitle;
        // The timer runs inside the wizard's modal loop. If the active modal window is not a date
        // wizard, nothing is done, seenTitle stays empty, and the safety timer closes it.
        QTimer::singleShot(0, [&] {
            auto* wizard = qobject_cast<frmSSWizDate*>(QApplication::activeModalWidget());
            if (!wizard)
                return;
            seenTitle = wizard->windowTitle();
            // Greater Than or Equal to with 1/2/2024 gives ">=1/Feb/2024" when accepted.
            wizard->cboType()->setCurrentIndex(
                wizard->cboType()->findText(QStringLiteral("Greater Than or Equal to")));
            wizard->txtCriteria(0)->setText(QStringLiteral("1/2/2024"));
            (accept ? wizard->cmdAccept() : wizard->cmdCancel())->click();
        });
        QTimer::singleShot(5000, [] {
            if (QWidget* m = QApplication::activeModalWidget())
                m->close();
        });
        // The click blocks until the wizard closes. The title carries the criterion's description,
        // not its field name.
        w.cmdWiz(3)->click();
        QCOMPARE(seenTitle, QStringLiteral("RuzidIdazor Date Criteria Wizard - Date of arrival"));
        QCOMPARE(w.txtCriterion(3)->text(), inBox);
        // The focus only moves to the box when the wizard was accepted.
        if (accept)
            QCOMPARE(w.focusWidget(), w.txtCriterion(3));
    }
};

// Creates the application object and runs every private slot as a test.
QTEST_MAIN(TstQuillonWizards)
#include "tst_quillon_wizards.moc"

// Criteria of a search object: adding and placing in the window's slots, the refusals,
// lookup, values checked by entry type, ranges, captions, and the joined WHERE clause.
// No database: the dialect is the server one until a Jet file is connected.
#include "AutomationError.h"
#include "QuillonErrors.h"
#include "RuzidIdazor.h"
#include "ScreenTwips.h"
#include "ScriptedPrompter.h"
#include "frmSS.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QtTest>
#include <functional>

using namespace quillon;

namespace {

// Exercises the criteria collection of a RuzidIdazor search object with no database connected.
// Each test gets a fresh scripted prompter and search object from init, and cleanup destroys the
// search object before checking that no unexpected prompt was raised. Criteria are added with a
// name, a slot position and an entry type. The tests then check the slot widgets of the search
// object's dialog, the values and ranges each entry type accepts, the automation errors raised on
// refusal, and the WHERE clause joined from the criteria. Q holds one double quote, used to build
// expected text literals.
const QString Q = QStringLiteral("\"");

// Outcome of one call; when nothing is thrown every field keeps its default, so raised is false
// and number is 0.
struct Raised {
    bool raised = false;
    qint32 number = 0;
    QString source;
    QString description;
};

// Catches only kv::AutomationError; any other exception leaves this function and fails the running
// test. On a throw it copies the error's number, source and description into the result.
Raised raisedBy(const std::function<void()>& f) {
    Raised r;
    try {
        f();
    } catch (const kv::AutomationError& e) {
        r = {true, e.number(), e.source(), e.description()};
    }
    return r;
}

// A slot counts as shown only when its label, entry box and wizard button are all not hidden.
// isHidden reports explicit hiding, so this works while the dialog itself was never shown.
bool slotShown(const frmSS* w, int i) {
    return !w->lblCriterion(i)->isHidden() && !w->txtCriterion(i)->isHidden() &&
           !w->cmdWiz(i)->isHidden();
}

} // namespace

// Every test slot runs between init and cleanup, so no criterion, slot state or prompter script
// carries over between tests or data rows.
class TstQuillonCriteria : public QObject {
    Q_OBJECT
    std::shared_ptr<kv::ScriptedPrompter> prompter_;
    // Owned here and reset in cleanup, so each test starts with an empty collection and a dialog
    // with all slots hidden.
    std::unique_ptr<RuzidIdazor> search_;

    // Dereferences the collection held by the search object, so it is valid only while search_ is
    // set, between init and cleanup.
    SSCriteria& criteria() { return *search_->Criteria(); }

private slots:
    void init() {
        // The prompter is installed before the search object is made, so any prompt raised while
        // it is built goes to the script.
        prompter_ = kv::ScriptedPrompter::install();
        search_ = std::make_unique<RuzidIdazor>();
    }
    void cleanup() {
        // Destroyed first so prompts raised during destruction are counted before the
        // unexpected-prompt check.
        search_.reset();
        QCOMPARE(prompter_->unexpected(), 0);
    }

    // Every row makes a second Add after "surname" at slot 0. Names are compared trimmed and
    // case-insensitively, so "SURNAME" and "  Surname " count as duplicates and a blank name is
    // refused. Positions 8 and -1 are out of range.
    void addRefusals_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("added");
        QTest::newRow("other name") << "Other" << 3 << true;
        QTest::newRow("blank name") << "   " << 3 << false;
        QTest::newRow("same name, other case") << "SURNAME" << 3 << false;
        QTest::newRow("same name with blanks") << "  Surname " << 3 << false;
        QTest::newRow("position 8") << "Other" << 8 << false;
        QTest::newRow("position -1") << "Other" << -1 << false;
    }
    void addRefusals() {
        QFETCH(QString, name);
        QFETCH(int, position);
        QFETCH(bool, added);
        // The existing criterion at slot 0 is what the duplicate rows collide with; the second Add
        // goes to slot 3 so a refusal is never caused by the slot.
        QVERIFY(criteria().Add(QStringLiteral("surname"), 0, kvSSTextGeneral));
        // These refusals return false rather than raising: raisedBy is not used, so a throw here
        // would fail the test. Count shows whether the collection grew.
        QCOMPARE(criteria().Add(name, static_cast<qint16>(position), kvSSTextGeneral), added);
        QCOMPARE(criteria().Count(), added ? 2 : 1);
    }

    void placedCriterion() {
        // The name is stored trimmed, "  Surname  " becoming "Surname", and lookup by "surname"
        // finds it despite the different case.
        QVERIFY(criteria().Add(QStringLiteral("  Surname  "), 5, kvSSTextGeneral));
        const auto c = criteria().Item(QStringLiteral("surname"));
        QCOMPARE(c->Name(), QStringLiteral("Surname"));
        QCOMPARE(c->Parent(), search_.get());
        QCOMPARE(c->Position(), qint16(5));
        // A text entry type is placed as an entry box whose slot index equals the position given
        // to Add.
        QCOMPARE(c->Slot().kind, qint32(SSSlot::EntryBox));
        QCOMPARE(c->Slot().index, quint16(5));
        const frmSS* w = search_->dialog();
        // Only slot 5 is shown; every other slot stays hidden because no other criterion exists.
        for (int i = 0; i < frmSS::kSlots; ++i) {
            QCOMPARE(slotShown(w, i), i == 5);
        }
        // The value is the entry box's text.
        c->setValue(QStringLiteral("Smith"));
        // setValue writes into the entry box, and Value reads the box back, so a user's edit to
        // the box is what the criterion reports.
        QCOMPARE(w->txtCriterion(5)->text(), QStringLiteral("Smith"));
        w->txtCriterion(5)->setText(QStringLiteral("Jones"));
        QCOMPARE(c->Value(), kv::Value("Jones"));
    }

    // Both rows raise instead of returning false. The first re-uses slot 2, already taken by
    // "First". The second asks for the Combo entry type at the free slot 4.
    void placingRefused_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("position");
        QTest::addColumn<qint32>("number");
        QTest::addColumn<QString>("description");
        QTest::newRow("slot in use")
            << int(kvSSTextNumeric) << 2 << kvErrIllegal << "Already Used!";
        QTest::newRow("list box") << int(kvSSCombo) << 4 << kvErrNotImplemented
                                  << "Not Yet Implemented - 'Combo'";
    }
    void placingRefused() {
        QFETCH(int, type);
        QFETCH(int, position);
        QFETCH(qint32, number);
        QFETCH(QString, description);
        QVERIFY(criteria().Add(QStringLiteral("First"), 2, kvSSTextGeneral));
        // Add throws here, so its return value is never seen.
        const Raised r = raisedBy(
            [&] { criteria().Add(QStringLiteral("Second"), static_cast<qint16>(position), type); });
        QVERIFY(r.raised);
        QCOMPARE(r.number, number);
        // Both placing refusals name the Dialog as their source, unlike lookup and value errors.
        QCOMPARE(r.source, QStringLiteral("QuillonDLL::RuzidIdazor.Dialog"));
        QCOMPARE(r.description, description);
        // After either refusal the collection is unchanged and "Second" cannot be looked up.
        QCOMPARE(criteria().Count(), qint16(1));
        QVERIFY(raisedBy([&] { criteria().Item(QStringLiteral("Second")); }).raised);
        // Slot 2 stays shown for "First", and slot 4 stays hidden because the Combo criterion was
        // never placed.
        QCOMPARE(slotShown(search_->dialog(), position), position == 2);
        // The first criterion keeps its slot.
        QCOMPARE(criteria().Item(1)->Slot().index, quint16(2));
    }

    // Compares the error constants with fixed numbers. The second is cast to unsigned so it can be
    // compared with a hex literal that has its top bit set.
    void errorNumbers() {
        QCOMPARE(kvErrIllegal, qint32(-2147221499));
        QCOMPARE(quint32(kvErrNotImplemented), 0x80040044u);
    }

    void removeFreesSlot() {
        QVERIFY(criteria().Add(QStringLiteral("A"), 0, kvSSTextGeneral));
        QVERIFY(criteria().Add(QStringLiteral("B"), 1, kvSSTextGeneral));
        auto a = criteria().Item(QStringLiteral("A"));
        a->setCaption(QStringLiteral("Surname"));
        a->setToolTip(QStringLiteral("Part of the surname"));
        a->setValue(QStringLiteral("Smith"));

        // Remove matches trimmed and case-insensitively, so " a " removes A. An unknown name is
        // ignored without raising.
        criteria().Remove(QStringLiteral(" a "));
        criteria().Remove(QStringLiteral("nonesuch"));
        QCOMPARE(criteria().Count(), qint16(1));
        // The shared_ptr keeps A alive after removal, but it is detached: it has no parent, is
        // NotPlaced with index kNone, and its value is Null instead of box text.
        QCOMPARE(a->Parent(), nullptr);
        QCOMPARE(a->Slot().kind, qint32(SSSlot::NotPlaced));
        QCOMPARE(a->Slot().index, SSSlot::kNone);
        QVERIFY(a->Value().isNull());
        QVERIFY(!slotShown(search_->dialog(), 0));
        a->setValue(QStringLiteral("ignored")); // unplaced: nothing happens

        // The next criterion in the slot starts clean.
        QVERIFY(criteria().Add(QStringLiteral("C"), 0, kvSSTextGeneral));
        // A's caption, tooltip and value were cleared from slot 0 when A was removed. C therefore
        // sees the default "<Not Set>" label, no tooltip, and an empty text value rather than
        // Null, because a placed criterion reads its box.
        const auto c = criteria().Item(QStringLiteral("C"));
        QCOMPARE(c->Value(), kv::Value(""));
        QCOMPARE(search_->dialog()->lblCriterion(0)->text(), QStringLiteral("<Not Set>"));
        QCOMPARE(search_->dialog()->txtCriterion(0)->toolTip(), QString());

        // RemoveAll empties the collection and hides every slot, here B's slot 1 and C's slot 0.
        criteria().RemoveAll();
        QCOMPARE(criteria().Count(), qint16(0));
        for (int i = 0; i < frmSS::kSlots; ++i) {
            QVERIFY(!slotShown(search_->dialog(), i));
        }
    }

    // A numeric index is the 1-based order of addition, not the slot: Alpha sits in slot 6 but is
    // item 1, and Gamma is item 3. For three items, 0 and 4 are out of range. A text index is
    // trimmed and matched in any case.
    void item_data() {
        QTest::addColumn<kv::Value>("index");
        QTest::addColumn<QString>("found"); // "" = not found
        QTest::newRow("first by position") << kv::Value(1) << "Alpha";
        QTest::newRow("last by position") << kv::Value(3) << "Gamma";
        QTest::newRow("position 0") << kv::Value(0) << "";
        QTest::newRow("position past the end") << kv::Value(4) << "";
        QTest::newRow("by name, any case, blanks") << kv::Value(" beta ") << "Beta";
        QTest::newRow("unknown name") << kv::Value("Delta") << "";
    }
    void item() {
        QFETCH(kv::Value, index);
        QFETCH(QString, found);
        QVERIFY(criteria().Add(QStringLiteral("Alpha"), 6, kvSSTextGeneral));
        QVERIFY(criteria().Add(QStringLiteral("Beta"), 0, kvSSTextGeneral));
        QVERIFY(criteria().Add(QStringLiteral("Gamma"), 3, kvSSTextGeneral));
        std::shared_ptr<SSCriterion> c;
        // Item raises when nothing matches instead of returning an empty pointer.
        const Raised r = raisedBy([&] { c = criteria().Item(index); });
        if (found.isEmpty()) {
            QVERIFY(r.raised);
            QCOMPARE(r.number, kvErrIllegal);
            QCOMPARE(r.source, QStringLiteral("QuillonDLL::RuzidIdazor.Criteria"));
            // The index's text goes into the message, for example "Criterion '4' not found" or
            // "Criterion 'Delta' not found".
            QCOMPARE(r.description, QStringLiteral("Criterion '") + index.toText() +
                                        QStringLiteral("' not found"));
        } else {
            QVERIFY(!r.raised);
            QCOMPARE(c->Name(), found);
        }
    }

    // Each row first sets before, which is valid for its type, and then tries value. Numeric
    // accepts numbers, numeric text, empty text and Null. Date accepts a date, date text and empty
    // text. Letters are refused for both. General accepts anything.
    void valueByEntryType_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<kv::Value>("value");
        QTest::addColumn<QString>("refusal"); // "" = accepted
        QTest::addColumn<QString>("before");
        const QString notNumeric =
            QStringLiteral("Illegal 'Value': Not numeric for 'Text.Numeric'");
        const QString notDate = QStringLiteral("Illegal 'Value': Not a date for 'Text.Date'");
        QTest::newRow("general, letters") << int(kvSSTextGeneral) << kv::Value("abc") << ""
                                          << "x";
        QTest::newRow("numeric, number") << int(kvSSTextNumeric) << kv::Value(12) << ""
                                         << "7";
        QTest::newRow("numeric, numeric text") << int(kvSSTextNumeric) << kv::Value("1.5") << ""
                                               << "7";
        QTest::newRow("numeric, empty") << int(kvSSTextNumeric) << kv::Value("") << ""
                                        << "7";
        QTest::newRow("numeric, Null") << int(kvSSTextNumeric) << kv::Value::null() << ""
                                       << "7";
        QTest::newRow("numeric, letters")
            << int(kvSSTextNumeric) << kv::Value("abc") << notNumeric << "7";
        QTest::newRow("date, date") << int(kvSSTextDate) << kv::Value(QDate(2026, 12, 7)) << ""
                                    << "1/1/2026";
        QTest::newRow("date, date text") << int(kvSSTextDate) << kv::Value("7 Dec 2026") << ""
                                         << "1/1/2026";
        QTest::newRow("date, empty") << int(kvSSTextDate) << kv::Value("") << ""
                                     << "1/1/2026";
        QTest::newRow("date, letters")
            << int(kvSSTextDate) << kv::Value("soon") << notDate << "1/1/2026";
    }
    void valueByEntryType() {
        QFETCH(int, type);
        QFETCH(kv::Value, value);
        QFETCH(QString, refusal);
        QFETCH(QString, before);
        QVERIFY(criteria().Add(QStringLiteral("C"), 0, type));
        const auto c = criteria().Item(1);
        c->setValue(before);
        const Raised r = raisedBy([&] { c->setValue(value); });
        if (refusal.isEmpty()) {
            QVERIFY(!r.raised);
            // An accepted value is held as the entry box's text, so it reads back as
            // value.toText(); the number 12, for example, reads back as "12".
            QCOMPARE(c->Value(), kv::Value(value.toText()));
        } else {
            QCOMPARE(r.number, kvErrIllegal);
            QCOMPARE(r.source, QStringLiteral("QuillonDLL::RuzidIdazor.Criterion"));
            QCOMPARE(r.description, refusal);
            // A refused value leaves the box showing the earlier valid value.
            QCOMPARE(c->Value(), kv::Value(before));
        }
    }

    // Ranges are taken only by numeric and date criteria, and the stored value is converted: date
    // text "31/12/2023" is kept as the QDate 31 Dec 2023. General and the unknown type 9 refuse
    // any range; the unknown type shows an empty type name in the message.
    void ranges_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<kv::Value>("value");
        QTest::addColumn<kv::Value>("stored");
        QTest::addColumn<QString>("refusal"); // with %1 for the property name
        QTest::newRow("numeric, number")
            << int(kvSSTextNumeric) << kv::Value(5) << kv::Value(5) << "";
        QTest::newRow("numeric, letters") << int(kvSSTextNumeric) << kv::Value("x") << kv::Value()
                                          << "Illegal '%1': Not numeric for 'Text.Numeric'";
        QTest::newRow("date, text kept as a date")
            << int(kvSSTextDate) << kv::Value("31/12/2023") << kv::Value(QDate(2023, 12, 31)) << "";
        QTest::newRow("date, letters") << int(kvSSTextDate) << kv::Value("x") << kv::Value()
                                       << "Illegal '%1': Not a date for 'Text.Date'";
        QTest::newRow("general") << int(kvSSTextGeneral) << kv::Value(5) << kv::Value()
                                 << "Cannot set '%1' for entry type 'Text.General'";
        QTest::newRow("unknown type")
            << 9 << kv::Value(5) << kv::Value() << "Cannot set '%1' for entry type ''";
    }
    void ranges() {
        QFETCH(int, type);
        QFETCH(kv::Value, value);
        QFETCH(kv::Value, stored);
        QFETCH(QString, refusal);
        QVERIFY(criteria().Add(QStringLiteral("C"), 0, type));
        const auto c = criteria().Item(1);
        // EntryType returns the integer given to Add, even the unknown 9, because Add accepted it.
        QCOMPARE(c->EntryType(), type);
        QVERIFY(c->RangeLow().isNull());
        QVERIFY(c->RangeHigh().isNull());
        // Both setters run for every row, and each one raises or succeeds on its own.
        const Raised low = raisedBy([&] { c->setRangeLow(value); });
        const Raised high = raisedBy([&] { c->setRangeHigh(value); });
        if (refusal.isEmpty()) {
            QVERIFY(!low.raised && !high.raised);
            QCOMPARE(c->RangeLow(), stored);
            QCOMPARE(c->RangeHigh(), stored);
        } else {
            // Both refusals share one message template, differing only in the property name put in
            // for %1.
            QCOMPARE(low.description, refusal.arg(QStringLiteral("RangeLow")));
            QCOMPARE(high.description, refusal.arg(QStringLiteral("RangeHigh")));
            QCOMPARE(low.source, QStringLiteral("QuillonDLL::RuzidIdazor.Criterion"));
            // A refused value leaves the range Null; only RangeLow is checked here.
            QVERIFY(c->RangeLow().isNull());
        }
    }

    // FieldName and Desc default to the criterion's name. Empty FieldName and Caption are refused,
    // and RecordSource is refused for any type other than Combo.
    void propertyChecks() {
        QVERIFY(criteria().Add(QStringLiteral("Cost"), 7, kvSSTextNumeric));
        const auto c = criteria().Item(QStringLiteral("Cost"));
        QCOMPARE(c->FieldName(), QStringLiteral("Cost"));
        QCOMPARE(c->Desc(), QStringLiteral("Cost"));
        QCOMPARE(raisedBy([&] { c->setFieldName(QString()); }).description,
                 QStringLiteral("Illegal 'FieldName'"));
        QCOMPARE(raisedBy([&] { c->setCaption(QString()); }).description,
                 QStringLiteral("Illegal 'Caption'"));
        QCOMPARE(raisedBy([&] { c->setRecordSource(QStringLiteral("SELECT 1")); }).description,
                 QStringLiteral("Cannot set 'RecordSource' when not of entry type 'Combo'"));
        c->setFieldName(QStringLiteral("vwHistory.Cost"));
        c->setDesc(QStringLiteral("Cost of the visit"));
        QCOMPARE(c->FieldName(), QStringLiteral("vwHistory.Cost"));
        QCOMPARE(c->Desc(), QStringLiteral("Cost of the visit"));

        // Caption and tooltip reach the slot; the tooltip is cut at 255 characters.
        c->setCaption(QStringLiteral("Cost"));
        c->setToolTip(QString(300, QLatin1Char('t')));
        QCOMPARE(search_->dialog()->lblCriterion(7)->text(), QStringLiteral("Cost"));
        QCOMPARE(search_->dialog()->txtCriterion(7)->toolTip(), QString(255, QLatin1Char('t')));
        // The ToolTip property keeps all 300 characters; only the copy given to the entry box is
        // cut.
        QCOMPARE(c->ToolTip().size(), 300);
    }

    // The slots form two columns. Even slots start at 105 twips and odd slots at 3885, and the
    // wizard button sits 3150 to the right of that. The row is slot/2, and the label top is 105
    // plus 525 per row: slot 7 is row 3, at 105+3*525 = 1680.
    void slotGeometry_data() {
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("wizardLeft");
        QTest::addColumn<int>("labelTop");
        QTest::newRow("0: first row, left") << 0 << 105 << 3255 << 105;
        QTest::newRow("1: first row, right") << 1 << 3885 << 7035 << 105;
        QTest::newRow("4: third row, left") << 4 << 105 << 3255 << 1155;
        QTest::newRow("7: fourth row, right") << 7 << 3885 << 7035 << 1680;
    }
    void slotGeometry() {
        QFETCH(int, slot);
        QFETCH(int, left);
        QFETCH(int, wizardLeft);
        QFETCH(int, labelTop);
        const frmSS* w = search_->dialog();
        // Twips count from the top of the client area, below the menu bar.
        const int top = w->mnuMenus()->height();
        // x converts horizontal twips for positions and widths alike. h converts heights without
        // the menu offset, and y adds the menu bar height for positions.
        const auto x = [w](int t) { return kv::ui::twipsToPixelsX(w, t); };
        const auto h = [w](int t) { return kv::ui::twipsToPixelsY(w, t); };
        const auto y = [w, top](int t) { return top + kv::ui::twipsToPixelsY(w, t); };
        QCOMPARE(w->windowTitle(), QStringLiteral("RuzidIdazor UI"));
        QCOMPARE(w->lblCriterion(slot)->text(), QStringLiteral("<Not Set>"));
        QCOMPARE(w->lblCriterion(slot)->pos(), QPoint(x(left), y(labelTop)));
        // The entry box starts 210 twips below its label and is 3165 by 285 twips. The wizard
        // button shares its top and height and is 435 twips wide.
        QCOMPARE(w->txtCriterion(slot)->geometry(),
                 QRect(x(left), y(labelTop + 210), x(3165), h(285)));
        QCOMPARE(w->cmdWiz(slot)->geometry(),
                 QRect(x(wizardLeft), y(labelTop + 210), x(435), h(285)));
        QCOMPARE(w->cmdWiz(slot)->toolTip(), QStringLiteral("Use to access the criterion Wizards"));
    }

    void buttonGeometry() {
        const frmSS* w = search_->dialog();
        // Button positions use the same menu-bar offset as the slots. Search and the top-count
        // combo share x 8400, and the bottom row of buttons is at y 7035.
        const int top = w->mnuMenus()->height();
        const auto x = [w](int t) { return kv::ui::twipsToPixelsX(w, t); };
        const auto y = [w, top](int t) { return top + kv::ui::twipsToPixelsY(w, t); };
        QCOMPARE(w->cmdSearch()->pos(), QPoint(x(8400), y(840)));
        QCOMPARE(w->cboTop()->pos(), QPoint(x(8400), y(1470)));
        QCOMPARE(w->cmdSelect()->pos(), QPoint(x(105), y(7035)));
        QCOMPARE(w->cmdDloadAll()->pos(), QPoint(x(5775), y(7035)));
        QCOMPARE(w->cmdClear()->pos(), QPoint(x(8400), y(7035)));
        QCOMPARE(w->cmdSearch()->text(), QStringLiteral("&Search"));
        QCOMPARE(w->cmdSelect()->toolTip(),
                 QStringLiteral("Use to confirm the current selection in the results"));
    }

    // Only criteria with a value take part, in the order they were added, and a value
    // that gives no condition leaves no dangling AND behind.
    void joinedClause_data() {
        // A plain value becomes an equality, with text quoted by double quotes and a number left
        // bare. A leading operator is kept, "@blank" becomes Is Null, and a Between missing a
        // bound gives no condition.
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("c");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none") << ""
                              << ""
                              << ""
                              << "";
        QTest::newRow("two") << "1"
                             << "x"
                             << ""
                             << "(A=1) AND (B=" + Q + "x" + Q + ")";
        QTest::newRow("first empty") << ""
                                     << "x"
                                     << ">3"
                                     << "(B=" + Q + "x" + Q + ") AND (C>3)";
        QTest::newRow("only the last") << ""
                                       << ""
                                       << "@blank"
                                       << "(C Is Null)";
        QTest::newRow("middle gives no condition") << "1"
                                                   << "Between 1 And "
                                                   << "2"
                                                   << "(A=1) AND (C=2)";
        QTest::newRow("last gives no condition") << "1"
                                                 << ""
                                                 << "Between  And 4"
                                                 << "(A=1)";
    }
    void joinedClause() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, c);
        QFETCH(QString, expected);
        // The slots are given out of order (4, 0, 1), so the expected order shows the clause
        // follows the order of addition, not the slot order.
        QVERIFY(criteria().Add(QStringLiteral("A"), 4, kvSSTextGeneral));
        QVERIFY(criteria().Add(QStringLiteral("B"), 0, kvSSTextGeneral));
        QVERIFY(criteria().Add(QStringLiteral("C"), 1, kvSSTextGeneral));
        criteria().Item(QStringLiteral("A"))->setValue(a);
        criteria().Item(QStringLiteral("B"))->setValue(b);
        criteria().Item(QStringLiteral("C"))->setValue(c);
        // Each condition is bracketed and joined with " AND ", and the clause is empty when no
        // criterion gives a condition.
        QCOMPARE(criteria().SQLWhereClause(), expected);
        // Building the clause prompts nothing, not even for a value that gives no condition.
        QVERIFY(prompter_->calls().isEmpty());
    }

    // With no connection, the server dialect turns the star into a percent sign and uses LIKE.
    void unconnectedDialectIsServer() {
        QVERIFY(criteria().Add(QStringLiteral("Name"), 0, kvSSTextGeneral));
        const auto c = criteria().Item(1);
        c->setValue(QStringLiteral("Sm*th"));
        QCOMPARE(c->SQLWhereClause(), "(Name LIKE " + Q + "Sm%th" + Q + ")");
        // An empty value gives an empty clause rather than an empty pair of brackets.
        c->setValue(QString());
        QCOMPARE(c->SQLWhereClause(), QString());
    }

    // The search object's end takes its criteria out; what a host still holds is inert.
    void shutdown() {
        // Counted relative to the value on entry, which already includes the search object made by
        // init.
        const int live = RuzidIdazor::liveCount();
        auto other = std::make_unique<RuzidIdazor>();
        QCOMPARE(RuzidIdazor::liveCount(), live + 1);
        std::shared_ptr<SSCriteria> held = other->Criteria();
        QVERIFY(held->Add(QStringLiteral("Kept"), 0, kvSSTextGeneral));
        std::shared_ptr<SSCriterion> kept = held->Item(1);
        kept->setValue(QStringLiteral("x"));
        QPointer<frmSS> window = other->dialog();

        // The second call has no effect and raises nothing.
        other->Shutdown();
        other->Shutdown();
        // After Shutdown the search object hands out neither a collection nor a dialog, and the
        // QPointer shows the window was destroyed.
        QVERIFY(!other->Criteria());
        QVERIFY(!other->dialog());
        QVERIFY(window.isNull());
        // The collection the host still holds has been emptied and detached, and the criterion the
        // host kept has a Null value and no parent.
        QCOMPARE(held->Count(), qint16(0));
        QCOMPARE(held->Parent(), nullptr);
        QCOMPARE(kept->Parent(), nullptr);
        QVERIFY(kept->Value().isNull());
        // Adding to a detached collection is refused by returning false.
        QVERIFY(!held->Add(QStringLiteral("Late"), 1, kvSSTextGeneral));
        other.reset();
        // Destroying the object after Shutdown brings the live count back to its value on entry.
        QCOMPARE(RuzidIdazor::liveCount(), live);
    }
};

QTEST_MAIN(TstQuillonCriteria)
#include "tst_quillon_criteria.moc"

// The company grid, its quick search and the visitor, host and visit-type lists, with the
// adding and renaming prompts, as the visit window places them over a real data file.
#include "DataCombo.h"
#include "DataControl.h"
#include "DataGrid.h"
#include "EntryWindows.h"
#include "KestalLookups.h"
#include "ProgramTest.h"
#include "QuickSearchUI.h"
#include "WindowGestures.h"
#include "frmKestalVisit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using kestal::frmKestalVisit;
using kestal::KestalLookups;
using namespace testsupport;

namespace {
// Forty characters, longer than the 32 the add prompt allows: adding it stores its first 32
// characters, while renaming to it is refused.
const QString k40 = QStringLiteral("Forty Character Company Name Of Length40");
}

// Each test runs against a fresh program and data file built in init and closed in cleanup, so
// rows added by one test never reach the next.
class TstVisitLookups : public EntryWindowTest<frmKestalVisit> {
    Q_OBJECT
    qint32 acme_ = 0;
    qint32 beta_ = 0;
    qint32 ann_ = 0;

    // Names in the grid's displayed order, so comparisons also check sorting and which rows the
    // current search left.
    QStringList companies() { return gridTexts(lk()->tdbVIS(), QStringLiteral("CompanyName")); }
    QString currentCompany() {
        // Reads the company name at the data control's current row, which is where the grid stands
        // after an add or a rename.
        return lk()->datVisits(0)->value(QStringLiteral("CompanyName")).toText();
    }
    // Selecting all first makes the typed pattern replace the previous criteria rather than append
    // to it, and Return runs the search.
    void search(const QString& pattern) {
        auto* box = lk()->qscCompany()->findChild<QComboBox*>(QStringLiteral("cboQuickSearch"));
        box->setFocus();
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), pattern);
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    }
    // Makes the grid row of the company current and presses Enter on it.
    void chooseCompany(const QString& name) {
        // A failed QVERIFY here returns only from this helper, so the calling test goes on after
        // the failure is recorded.
        const int row = companies().indexOf(name);
        QVERIFY(row >= 0);
        // Moving the data control sets the grid's current row, so the Enter that follows acts on
        // that company.
        lk()->datVisits(0)->moveToRow(row);
        QTest::keyClick(lk()->tdbVIS()->view(), Qt::Key_Return);
    }
    QString lastBoxText() {
        // An empty string when no box was shown, so rows that expect no message compare against
        // QString().
        const auto boxes = prompter().messages();
        return boxes.isEmpty() ? QString() : boxes.last().text;
    }

private slots:
    void init() {
        // If startProgram returns false, no data is added and no window is made.
        if (!startProgram())
            return;
        // Two names share the prefix "Ac" so a wildcard search can list more than one; Beta Corp
        // gets a single visitor so switching companies shows the list change.
        acme_ = addCompany(QStringLiteral("Acme Ltd"));
        addCompany(QStringLiteral("Acorn Supplies"));
        beta_ = addCompany(QStringLiteral("Beta Corp"));
        ann_ = addVisitor(QStringLiteral("Ann"), acme_);
        addVisitor(QStringLiteral("Alan"), acme_);
        addVisitor(QStringLiteral("Bea"), beta_);
        addHost(QStringLiteral("Hana Host"));
        w_ = std::make_unique<frmKestalVisit>();
        // A null visit ID opens the window for a new visit, so the record starts with CompanyID
        // and VisitorID at 0.
        w_->setVisitID(kv::Value::null());
        w_->show();
        QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
    }
    void cleanup() { closeProgram(); }

    void loadedLists() {
        QCOMPARE(companies(), (QStringList{"Acme Ltd", "Acorn Supplies", "Beta Corp"}));
        QCOMPARE(lk()->tdbVIS()->column(QStringLiteral("CompanyName"))->caption(),
                 QStringLiteral("<Dbl Click> Select Company Name"));
        QVERIFY(!lk()->tdbVIS()->column(QStringLiteral("CompanyID"))->isVisible());
        // The visit-type list is sorted by its indicator letter and holds five types.
        QCOMPARE(listTexts(lk()->tcbVisit(3), QStringLiteral("VTIndicator")),
                 (QStringList{"C", "D", "I", "S", "V"}));
        QCOMPARE(lk()->tcbVisit(3)->column(QStringLiteral("VTName"))->caption(),
                 QStringLiteral("Description"));
        QCOMPARE(listTexts(lk()->tcbVisit(2), QStringLiteral("HostName")),
                 QStringList{"Hana Host"});
        // No company yet: no visitors.
        QCOMPARE(lk()->tcbVisit(1)->listRowCount(), 0);
        // The quick search starts with "*", which is why every company is listed on load.
        QCOMPARE(lk()->qscCompany()->Criteria(), QStringLiteral("*"));
        QCOMPARE(prompter().calls().size(), 0);
    }

    // A trailing "*" matches by prefix and any pattern ignores case; without a wildcard only a
    // whole-name match is listed, so "Acme" finds nothing although "Acme Ltd" exists.
    void quickSearch_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("everything")
            << "*" << QStringList{"Acme Ltd", "Acorn Supplies", "Beta Corp", "O'Brien Ltd"};
        QTest::newRow("two letters, any case")
            << "aC*" << QStringList{"Acme Ltd", "Acorn Supplies"};
        QTest::newRow("exact name only") << "beta corp" << QStringList{"Beta Corp"};
        QTest::newRow("no wildcard, no prefix") << "Acme" << QStringList{};
        QTest::newRow("a quote in the pattern") << "O'*" << QStringList{"O'Brien Ltd"};
        // Quotes are matched as ordinary characters, so this pattern lists no company rather than
        // all of them.
        QTest::newRow("a quote cannot end the literal") << "x' OR 'a'='a" << QStringList{};
    }
    void quickSearch() {
        QFETCH(QString, pattern);
        QFETCH(QStringList, listed);
        // Added after init, so the "everything" row expects four companies, with O'Brien Ltd
        // sorted last.
        addCompany(QStringLiteral("O'Brien Ltd"));
        search(pattern);
        QCOMPARE(companies(), listed);
        QCOMPARE(prompter().calls().size(), 0);
        // A search that found companies hands the keyboard to the grid.
        QCOMPARE(QApplication::focusWidget() == lk()->tdbVIS()->view(), !listed.isEmpty());
    }

    // Enter in the grid chooses its company, empties the visitor choice, lists that
    // company's visitors and moves on to them.
    void choosingACompany() {
        // Alan sorts before Ann; typing "an" then picks Ann, since Alan begins with "Al".
        chooseCompany(QStringLiteral("Acme Ltd"));
        QCOMPARE(w_->record().CompanyID, acme_);
        QCOMPARE(lk()->txtVisit()->text(), QStringLiteral("Acme Ltd"));
        QCOMPARE(listTexts(lk()->tcbVisit(1), QStringLiteral("VisitorName")),
                 (QStringList{"Alan", "Ann"}));
        QCOMPARE(QApplication::focusWidget(), lk()->tcbVisit(1));
        QTest::keyClicks(lk()->tcbVisit(1), QStringLiteral("an"));
        QCOMPARE(lk()->tcbVisit(1)->boundValue().toInt32(), ann_);
        // The picture field shows the chosen visitor's ID as plain digits.
        QCOMPARE(lk()->txtPicVisitorID()->text(), QString::number(ann_));

        // Choosing another company sets VisitorID back to 0 and empties the combo, so Ann cannot
        // stay chosen under Beta Corp.
        chooseCompany(QStringLiteral("Beta Corp"));
        QCOMPARE(w_->record().CompanyID, beta_);
        QCOMPARE(w_->record().VisitorID, 0);
        QCOMPARE(lk()->tcbVisit(1)->boundValue().toText(), QString());
        QCOMPARE(listTexts(lk()->tcbVisit(1), QStringLiteral("VisitorName")), QStringList{"Bea"});
    }

    void addingACompany_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("message");
        QTest::newRow("new") << "Zeta plc"
                             << "Zeta plc" << QString();
        QTest::newRow("with a quote") << "O'Brien Ltd"
                                      << "O'Brien Ltd" << QString();
        // The 40-character name is cut to its first 32 characters on insert rather than refused.
        QTest::newRow("cut to 32") << k40 << k40.left(32) << QString();
        // Spaces around the name are kept as typed.
        QTest::newRow("kept untrimmed") << " Gamma "
                                        << " Gamma " << QString();
        // The duplicate check ignores case, and the message starts with the name exactly as typed.
        QTest::newRow("same name in another case")
            << "ACME LTD" << QString() << "ACME LTD Company name already exists";
        // An empty answer counts as cancelling: no message, and no row is added.
        QTest::newRow("cancelled") << "" << QString() << QString();
    }
    void addingACompany() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        // The answer is queued before the click, because the input prompt opens during it.
        prompter().answerInput(typed);
        lk()->cmdAdd(0)->click();
        const auto& calls = prompter().calls();
        // The prompt text separates its two lines with CR LF.
        QCOMPARE(calls.first().input.prompt,
                 QStringLiteral("Enter company name\r\n32 characters max"));
        QCOMPARE(calls.first().input.title, QStringLiteral("Company Name"));
        QCOMPARE(lastBoxText(), message);
        if (!message.isEmpty())
            QCOMPARE(prompter().messages().last().caption, QStringLiteral("Company"));
        // Nothing stored means the list still holds only the three companies from init.
        if (stored.isEmpty()) {
            QCOMPARE(companies().size(), 3);
            return;
        }
        // Listed, and the grid stands on it; the record's company is still to be chosen.
        QVERIFY(companies().contains(stored));
        QCOMPARE(currentCompany(), stored);
        // Adding only lists the company and moves the grid to it; the record's CompanyID stays 0
        // until a company is chosen with Enter.
        QCOMPARE(w_->record().CompanyID, 0);
        // Searching for the first two letters plus "*" (for example "Ze*") shows the stored name
        // can be found again.
        search(stored.left(2) + QStringLiteral("*"));
        QVERIFY(companies().contains(stored));
    }

    // A quoted name goes the whole way: added, found, renamed and chosen.
    void aQuotedCompanyIsSignedIn() {
        prompter().answerInput(QStringLiteral("O'Brien Ltd"));
        lk()->cmdAdd(0)->click();
        search(QStringLiteral("O'*"));
        QCOMPARE(companies(), QStringList{"O'Brien Ltd"});
        prompter().answerInput(QStringLiteral("O'Brien & O'Neil"));
        lk()->cmdEdit(0)->click();
        // The edit prompt opens with the current name as its default text.
        QCOMPARE(prompter().calls().last().input.defaultText, QStringLiteral("O'Brien Ltd"));
        QVERIFY(companies().contains(QStringLiteral("O'Brien & O'Neil")));
        // Adding the old name again is refused (it is there in another case).
        prompter().answerInput(QStringLiteral("o'brien & o'neil"));
        // This OK answers the "already exists" box that the refused add shows.
        prompter().answer(kv::MsgResult::OK);
        lk()->cmdAdd(0)->click();
        QCOMPARE(lastBoxText(), QStringLiteral("o'brien & o'neil Company name already exists"));
        chooseCompany(QStringLiteral("O'Brien & O'Neil"));
        QCOMPARE(lk()->txtVisit()->text(), QStringLiteral("O'Brien & O'Neil"));
        prompter().answerInput(QStringLiteral("Seán O'Brien"));
        // A visitor is added to the chosen company and becomes the selected one, quote and accent
        // kept.
        lk()->cmdAdd(1)->click();
        QCOMPARE(lk()->tcbVisit(1)->listText(), QStringLiteral("Seán O'Brien"));
        QCOMPARE(prompter().unexpected(), 0);
    }

    void renamingACompany_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QString>("message");
        QTest::newRow("renamed") << "Acme Group"
                                 << "Acme Group" << QString();
        // The whole text goes to the file, which keeps names of 32 characters at most.
        QTest::newRow("too long") << k40 << "Acme Ltd"
                                  << "Company name already exists";
        // The clash with Beta Corp is found whatever the case, so Acme keeps its name.
        QTest::newRow("taken") << "beta corp"
                               << "Acme Ltd"
                               << "Company name already exists";
        QTest::newRow("cancelled") << ""
                                   << "Acme Ltd" << QString();
    }
    // The rename acts on the grid's current row, not on the record's company, and lists
    // every company again whatever was searched for.
    void renamingACompany() {
        QFETCH(QString, typed);
        QFETCH(QString, listed);
        QFETCH(QString, message);
        // Choosing Beta Corp first makes the record's company differ from the grid row that gets
        // renamed.
        chooseCompany(QStringLiteral("Beta Corp"));
        search(QStringLiteral("Ac*"));
        // After "Ac*", row 0 is Acme Ltd, so the rename targets acme_.
        lk()->datVisits(0)->moveToRow(0);
        prompter().answerInput(typed);
        lk()->cmdEdit(0)->click();
        QCOMPARE(prompter().calls().first().input.prompt, QStringLiteral("Edit company name"));
        QCOMPARE(lastBoxText(), message);
        // Reads the name straight from vwCompanies, so the check does not rely on the grid.
        QCOMPARE(kv::Value(firstValue(QStringLiteral("SELECT CompanyName FROM vwCompanies "
                                                     "WHERE CompanyID=%1")
                                          .arg(acme_),
                                      QStringLiteral("CompanyName")))
                     .toText(),
                 listed);
        // Renaming a grid row never changes which company the record holds.
        QCOMPARE(w_->record().CompanyID, beta_);
        // After a successful rename all three companies are listed again, and the grid stands on
        // the new name.
        if (message.isEmpty() && !typed.isEmpty()) {
            QCOMPARE(companies().size(), 3);
            QCOMPARE(currentCompany(), listed);
        }
    }

    void visitorsAndHosts() {
        // No company chosen yet.
        for (int i = 0; i < 3; ++i)
            prompter().answer(kv::MsgResult::OK);
        lk()->cmdAdd(1)->click();
        QCOMPARE(lastBoxText(), QStringLiteral("Select company to add visitor"));
        // Editing a visitor or a host with nothing selected is refused with a message rather than
        // opening a prompt.
        lk()->cmdEdit(1)->click();
        QCOMPARE(lastBoxText(), QStringLiteral("Select visitor"));
        lk()->cmdEdit(2)->click();
        QCOMPARE(lastBoxText(), QStringLiteral("Select Host"));

        // A second Ann is a new visitor, and the one chosen.
        chooseCompany(QStringLiteral("Acme Ltd"));
        prompter().answerInput(QStringLiteral("Ann"));
        lk()->cmdAdd(1)->click();
        QCOMPARE(listTexts(lk()->tcbVisit(1), QStringLiteral("VisitorName")),
                 (QStringList{"Alan", "Ann", "Ann"}));
        // The second Ann gets her own new ID and becomes the chosen visitor.
        const qint32 second = lk()->tcbVisit(1)->boundValue().toInt32();
        QVERIFY(second != ann_ && second > 0);
        prompter().answerInput(QStringLiteral("Annie"));
        lk()->cmdEdit(1)->click();
        QCOMPARE(prompter().calls().last().input.title, QStringLiteral("Visitor Name"));
        QCOMPARE(lk()->tcbVisit(1)->listText(), QStringLiteral("Annie"));

        prompter().answerInput(k40);
        lk()->cmdAdd(2)->click();
        // Host names are cut to 32 characters, as company names are.
        QCOMPARE(lk()->tcbVisit(2)->listText(), k40.left(32));
        prompter().answerInput(QStringLiteral("Harry"));
        lk()->cmdEdit(2)->click();
        QCOMPARE(prompter().calls().last().input.prompt, QStringLiteral("Edit Host name"));
        // The long host was current, so the edit renames it; "Harry" sorts after "Hana Host".
        QCOMPARE(listTexts(lk()->tcbVisit(2), QStringLiteral("HostName")),
                 (QStringList{"Hana Host", "Harry"}));
        QCOMPARE(prompter().unexpected(), 0);
    }

    // An insert the file refuses is reported under the routine's name and the lists stay.
    void aRefusedInsertLeavesTheLists() {
        // A trigger makes every insert into Host abort, so adding a host fails inside the data
        // file.
        executeNative(QStringLiteral("CREATE TRIGGER noHosts BEFORE INSERT ON Host "
                                     "BEGIN SELECT RAISE(ABORT, 'no more hosts'); END"));
        const qint32 before = lk()->tcbVisit(2)->listRowCount();
        // Hana Host is selected first, so the test can check the choice survives the failure.
        lk()->tcbVisit(2)->setCurrentIndex(0);
        prompter().answerInput(QStringLiteral("Hugo"));
        lk()->cmdAdd(2)->click();
        QCOMPARE(prompter().messages().size(), 1);
        // The error box is captioned with the routine name and is the only message shown.
        QCOMPARE(prompter().messages().last().caption, QStringLiteral("DATAAddHost"));
        QCOMPARE(lk()->tcbVisit(2)->listRowCount(), before);
        QCOMPARE(lk()->tcbVisit(2)->listText(), QStringLiteral("Hana Host"));
    }
};

// Runs every private slot, with init before each test and cleanup after it.
QTEST_MAIN(TstVisitLookups)
#include "tst_visit_lookups.moc"

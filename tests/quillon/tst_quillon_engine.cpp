// The conditions and fragments the library builds, run by the data engine as filters,
// sorts and finds on a small table in an encrypted file: the rows they select are the
// ones a user asking that question expects.
#include "AutomationError.h"
#include "Dao.h"
#include "FLTCondition.h"
#include "KvFilters.h"
#include "RuzidIdazor.h"
#include "ScriptedPrompter.h"
#include "frmSS.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillon;
using IdList = QList<int>;

namespace {

// Checks, against a real password-protected Jet file, that the SQL the library builds selects the
// expected rows. initTestCase creates the file and its People table once. Each test opens a
// dynaset ordered by ID, applies a condition as a filter or sort or FindFirst, and lists the IDs
// that remain. Conditions come from criteria of a search object connected to the file, from
// fragments the KvFilters popup emits for a cell, and from FLTConditionSQL for comparison codes.
// kPassword is used when the file is created and in every connection's pairs.
const QString kPassword = QStringLiteral("rt415 test");

// Grid cells show dates as "dd/mm/yy": row 1 and 4 read 07/12/26 in the DateIn column.
const char* const kSchema =
    "CREATE TABLE People (ID INTEGER PRIMARY KEY, Surname TEXT(50) COLLATE JETTEXT,"
    "    Qty INTEGER, DateIn DATE, Notes TEXT(50) COLLATE JETTEXT);"
    "INSERT INTO People VALUES (1, 'Smith', 12, '2026-12-07', NULL);"
    "INSERT INTO People VALUES (2, 'Smithe', 5, '2026-12-06', 'VIP');"
    "INSERT INTO People VALUES (3, 'Jones', 3, '2023-12-31', NULL);"
    "INSERT INTO People VALUES (4, 'O\"Brien', 12, '2026-12-07', 'Sm*th');"
    "INSERT INTO People VALUES (5, 'smyth', 1, '2025-01-31', 'ab');";

// A recordset that is both BOF and EOF has no rows, and returning early avoids calling MoveFirst
// on it. Otherwise every row's ID is read in the recordset's order.
IdList ids(dao::Recordset& rs) {
    IdList out;
    if (rs.BOF() && rs.EOF())
        return out;
    for (rs.MoveFirst(); !rs.EOF(); rs.MoveNext())
        out << rs.value(QStringLiteral("ID")).toInt32();
    return out;
}

// The engine error a statement raised, 0 for none.
template <class F> int engineErrorOf(F&& run) {
    try {
        run();
    } catch (const dao::DaoError& e) {
        return e.number() == 0 ? -1 : e.number();
    }
    return 0;
}

// Queues a zero-delay timer that closes whichever popup is active when the event loop next runs,
// so a filter menu shown by the test does not wait for a user.
void dismissMenuWhenShown() {
    QTimer::singleShot(0, [] {
        if (QWidget* m = QApplication::activePopupWidget())
            m->close();
    });
}

} // namespace

class TstQuillonEngine : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString path_;
    std::shared_ptr<dao::Database> db_;
    std::shared_ptr<kv::ScriptedPrompter> prompter_;

    // Ordered by ID, so filtered lists come back in ID order. sorted replaces this order with its
    // own term.
    std::unique_ptr<dao::Recordset> people() {
        return db_->OpenRecordset(QStringLiteral("SELECT * FROM People ORDER BY ID"),
                                  dao::dbOpenDynaset);
    }
    // The filter takes effect on the recordset opened from rs, which is the one read; rs itself is
    // left unfiltered.
    IdList filtered(const QString& condition) {
        auto rs = people();
        rs->setFilter(condition);
        return ids(*rs->OpenRecordset());
    }
    IdList sorted(const QString& term) {
        auto rs = people();
        rs->setSort(term);
        return ids(*rs->OpenRecordset());
    }

    // The one fragment KvFilters raises for a menu entry on a cell.
    kv::Value fragmentOf(int entry, const QString& field, const kv::Value& cell) {
        // The fragment starts as "<no event>", so a menu entry that emits nothing shows up in the
        // comparison. All four signals write the same variable.
        KvFilters f;
        kv::Value fragment = QStringLiteral("<no event>");
        const auto keep = [&](const kv::Value& v) { fragment = v; };
        connect(&f, &KvFilters::FilterBySelection, keep);
        connect(&f, &KvFilters::FilterExcludingSelection, keep);
        connect(&f, &KvFilters::SortAscending, keep);
        connect(&f, &KvFilters::SortDescending, keep);
        dismissMenuWhenShown();
        f.ShowFilterMenu(field, cell);
        f.FilterMenuChosen(entry);
        return fragment;
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("people.mdb"));
        // Created once with the password in the connect string; every test reuses this file until
        // cleanupTestCase closes it.
        db_ = dao::Engine::instance().workspace().CreateDatabase(path_, QStringLiteral(";pwd=") +
                                                                            kPassword);
        db_->Execute(QString::fromUtf8(kSchema), dao::dbSQLPassThrough);
    }
    void init() { prompter_ = kv::ScriptedPrompter::install(); }
    void cleanup() { QCOMPARE(prompter_->unexpected(), 0); }
    void cleanupTestCase() { db_->Close(); }

    // Criteria of a search object connected to the Jet file: the Jet dialect.
    void criteria_data() {
        // Each row gives a value to one of four general criteria, using the Jet dialect. Matching
        // ignores case: "[!S]*" drops smyth as well as the capital-S names, leaving 3 and 4. ">S"
        // keeps Smith, Smithe and smyth. "#" matches one digit, so Qty 12 is left out. "Sm[*]th"
        // matches a literal star.
        QTest::addColumn<QString>("criterion");
        QTest::addColumn<QString>("text");
        QTest::addColumn<IdList>("expected");
        QTest::newRow("text, any case") << "Surname"
                                        << "smith" << IdList{1};
        QTest::newRow("star") << "Surname"
                              << "Sm*th" << IdList{1, 5};
        QTest::newRow("question mark") << "Surname"
                                       << "Sm?th" << IdList{1, 5};
        QTest::newRow("class range") << "Surname"
                                     << "[J-K]*" << IdList{3};
        QTest::newRow("negated class") << "Surname"
                                       << "[!S]*" << IdList{3, 4};
        QTest::newRow("between texts") << "Surname"
                                       << "Between A And K" << IdList{3};
        QTest::newRow("greater than text") << "Surname"
                                           << ">S" << IdList{1, 2, 5};
        QTest::newRow("number") << "Qty"
                                << "12" << IdList{1, 4};
        QTest::newRow("greater or equal") << "Qty"
                                          << ">=5" << IdList{1, 2, 4};
        QTest::newRow("not equal") << "Qty"
                                   << "<>12" << IdList{2, 3, 5};
        QTest::newRow("blank after operator") << "Qty"
                                              << "< 5" << IdList{3, 5};
        QTest::newRow("between numbers") << "Qty"
                                         << "Between 2 And 5" << IdList{2, 3};
        QTest::newRow("digit wildcard") << "Qty"
                                        << "#" << IdList{2, 3, 5};
        QTest::newRow("date cell text") << "DateIn"
                                        << "07/12/26" << IdList{1, 4};
        QTest::newRow("date, four-digit year") << "DateIn"
                                               << "31/12/2023" << IdList{3};
        QTest::newRow("before a date") << "DateIn"
                                       << "<1/1/2026" << IdList{3, 5};
        QTest::newRow("between dates") << "DateIn"
                                       << "Between 1/12/2026 And 31/12/2026" << IdList{1, 2, 4};
        QTest::newRow("blank") << "Notes"
                               << "@BLANK" << IdList{1, 3};
        QTest::newRow("not blank") << "Notes"
                                   << "not null" << IdList{2, 4, 5};
        QTest::newRow("bracketed star is a star") << "Notes"
                                                  << "Sm[*]th" << IdList{4};
    }
    void criteria() {
        QFETCH(QString, criterion);
        QFETCH(QString, text);
        QFETCH(IdList, expected);
        RuzidIdazor search;
        // These pairs connect the search object to the test file, and that switches its dialect to
        // Jet.
        search.setDBConnect(
            KvConDefPairs{{"Provider", 1}, {"MDBName", path_}, {"MDBPassword", kPassword}});
        QCOMPARE(search.dialect(), SSDialect::Jet);
        SSCriteria& criteria = *search.Criteria();
        QVERIFY(criteria.Add(QStringLiteral("Surname"), 0, kvSSTextGeneral));
        QVERIFY(criteria.Add(QStringLiteral("Qty"), 1, kvSSTextGeneral));
        QVERIFY(criteria.Add(QStringLiteral("DateIn"), 2, kvSSTextGeneral));
        QVERIFY(criteria.Add(QStringLiteral("Notes"), 3, kvSSTextGeneral));
        // Only one criterion gets a value; the other three stay empty and give no condition, so
        // the clause holds a single condition.
        criteria.Item(criterion)->setValue(text);
        QCOMPARE(filtered(criteria.SQLWhereClause()), expected);
    }

    void joinedCriteria() {
        RuzidIdazor search;
        search.setDBConnect(
            KvConDefPairs{{"Provider", 1}, {"MDBName", path_}, {"MDBPassword", kPassword}});
        SSCriteria& criteria = *search.Criteria();
        QVERIFY(criteria.Add(QStringLiteral("Surname"), 0, kvSSTextGeneral));
        QVERIFY(criteria.Add(QStringLiteral("Qty"), 1, kvSSTextNumeric));
        QVERIFY(criteria.Add(QStringLiteral("DateIn"), 2, kvSSTextDate));
        criteria.Item(QStringLiteral("Surname"))->setValue(QStringLiteral("Sm*"));
        // The user types an operator into a numeric criterion's box; only values set by
        // the host are checked against the entry type.
        search.dialog()->txtCriterion(1)->setText(QStringLiteral(">3"));
        // The empty date gives no condition. "Sm*" matches rows 1, 2 and 5, and Qty>3 matches rows
        // 1, 2 and 4, so the joined clause selects 1 and 2.
        criteria.Item(QStringLiteral("DateIn"))->setValue(QString());
        QCOMPARE(filtered(criteria.SQLWhereClause()), (IdList{1, 2}));
    }

    // Fragments of the popup, applied as the host applies them: filters in brackets.
    void selectionFragments_data() {
        // Entry 0 filters by selection and entry 1 excludes it. A Null cell becomes blank or not
        // blank, and the cell texts "12" and "07/12/26" match as the number and the date they
        // show.
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("field");
        QTest::addColumn<kv::Value>("cell");
        QTest::addColumn<IdList>("expected");
        const kv::Value null = kv::Value::null();
        QTest::newRow("by selection, text") << 0 << "Surname" << kv::Value("Smith") << IdList{1};
        QTest::newRow("excluding, text")
            << 1 << "Surname" << kv::Value("Smith") << IdList{2, 3, 4, 5};
        QTest::newRow("by selection, blank cell") << 0 << "Notes" << null << IdList{1, 3};
        QTest::newRow("excluding, blank cell") << 1 << "Notes" << null << IdList{2, 4, 5};
        // Excluding a value also drops the rows where the field is blank.
        QTest::newRow("excluding VIP") << 1 << "Notes" << kv::Value("VIP") << IdList{4, 5};
        QTest::newRow("by selection, number") << 0 << "Qty" << kv::Value(12) << IdList{1, 4};
        QTest::newRow("by selection, number cell text")
            << 0 << "Qty" << kv::Value("12") << IdList{1, 4};
        QTest::newRow("by selection, date cell 07/12/26")
            << 0 << "DateIn" << kv::Value("07/12/26") << IdList{1, 4};
        QTest::newRow("excluding, date cell")
            << 1 << "DateIn" << kv::Value("07/12/26") << IdList{2, 3, 5};
        QTest::newRow("by selection, date value")
            << 0 << "DateIn" << kv::Value(QDate(2023, 12, 31)) << IdList{3};
    }
    void selectionFragments() {
        QFETCH(int, entry);
        QFETCH(QString, field);
        QFETCH(kv::Value, cell);
        QFETCH(IdList, expected);
        const kv::Value fragment = fragmentOf(entry, field, cell);
        // The fragment is put in brackets before filtering, as the host does.
        QCOMPARE(filtered(QLatin1Char('(') + fragment.toText() + QLatin1Char(')')), expected);
    }

    // Surname collates ignoring case, so ascending order is Jones, O"Brien, Smith, Smithe, smyth,
    // and descending is its exact reverse. The cell is passed empty because sorting needs none.
    void sortFragments() {
        QCOMPARE(sorted(fragmentOf(kFLTMenuSortAscending, QStringLiteral("Surname"), {}).toText()),
                 (IdList{3, 4, 1, 2, 5}));
        QCOMPARE(sorted(fragmentOf(kFLTMenuSortDescending, QStringLiteral("Surname"), {}).toText()),
                 (IdList{5, 2, 1, 4, 3}));
    }

    // A value holding double quotes is matched as written, through every literal the
    // library builds: a cell like x" OR "1"="1 must not become conditions of its own.
    void quotesMatchedAsWritten_data() {
        // O"Brien must match only row 4. The other two texts must match no row, which shows their
        // quotes stayed inside one literal.
        QTest::addColumn<QString>("value");
        QTest::addColumn<IdList>("expected");
        QTest::newRow("quote in a name") << "O\"Brien" << IdList{4};
        QTest::newRow("conditions in a cell") << "x\" OR \"1\"=\"1" << IdList{};
        QTest::newRow("quote closing the literal") << "Smith\" OR Surname<>\"" << IdList{};
    }
    void quotesMatchedAsWritten() {
        QFETCH(QString, value);
        QFETCH(IdList, expected);
        const QString field = QStringLiteral("Surname");
        // The same value goes through every builder: the popup's selection fragment, a Jet
        // criterion with and without a trailing star, and FLTConditionSQL with codes 1, 8 and 7
        // (Equals, Begins With, Contains).
        const QString selection = fragmentOf(0, field, kv::Value(value)).toText();
        QCOMPARE(filtered(QLatin1Char('(') + selection + QLatin1Char(')')), expected);

        RuzidIdazor search;
        search.setDBConnect(
            KvConDefPairs{{"Provider", 1}, {"MDBName", path_}, {"MDBPassword", kPassword}});
        QVERIFY(search.Criteria()->Add(field, 0, kvSSTextGeneral));
        search.Criteria()->Item(1)->setValue(value);
        QCOMPARE(filtered(search.Criteria()->SQLWhereClause()), expected);
        // With the trailing star the value becomes a pattern; still only row 4 begins with
        // O"Brien.
        search.Criteria()->Item(1)->setValue(value + QLatin1Char('*'));
        QCOMPARE(filtered(search.Criteria()->SQLWhereClause()), expected);

        QCOMPARE(filtered(FLTConditionSQL(field, 1, value)), expected);
        QCOMPARE(filtered(FLTConditionSQL(field, 8, value)), expected);
        QCOMPARE(filtered(FLTConditionSQL(field, 7, value)), expected);
    }

    // A number typed with thousands separators reads as the number it shows.
    void groupedNumberCriterion() {
        RuzidIdazor search;
        search.setDBConnect(
            KvConDefPairs{{"Provider", 1}, {"MDBName", path_}, {"MDBPassword", kPassword}});
        QVERIFY(search.Criteria()->Add(QStringLiteral("Qty"), 0, kvSSTextGeneral));
        // "1,2" reads as 12, matching rows 1 and 4.
        search.Criteria()->Item(1)->setValue(QStringLiteral("1,2"));
        QCOMPARE(filtered(search.Criteria()->SQLWhereClause()), (IdList{1, 4}));
        // 1,000 reads as 1000, so the range covers every Qty from 1 to 12.
        search.Criteria()->Item(1)->setValue(QStringLiteral("Between 1 And 1,000"));
        QCOMPARE(filtered(search.Criteria()->SQLWhereClause()), (IdList{1, 2, 3, 4, 5}));
    }

    // The comparison dialog's conditions, as FilterFor (filter) and Find (first match).
    void comparisons_data() {
        // Codes 1 to 11, 13 and 14 of the comparison dialog. For Contains, a star is left
        // unescaped and so matches any non-blank Notes (rows 2, 4 and 5). For Begins With, "Sm*"
        // is literal and matches only row 4's "Sm*th".
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("value");
        QTest::addColumn<IdList>("expected");
        QTest::newRow("Equals") << "Surname" << 1 << "smith" << IdList{1};
        QTest::newRow("Not Equal") << "Surname" << 2 << "Smith" << IdList{2, 3, 4, 5};
        QTest::newRow("Less Than") << "Surname" << 3 << "P" << IdList{3, 4};
        QTest::newRow("Less than or equal to") << "Qty" << 4 << "3" << IdList{3, 5};
        QTest::newRow("Greater Than") << "Qty" << 5 << "4" << IdList{1, 2, 4};
        QTest::newRow("Greater Than or Equal to") << "DateIn" << 6 << "07/12/26" << IdList{1, 4};
        QTest::newRow("Contains") << "Surname" << 7 << "mit" << IdList{1, 2};
        QTest::newRow("Contains, star not escaped") << "Notes" << 7 << "*" << IdList{2, 4, 5};
        QTest::newRow("Begins With") << "Surname" << 8 << "sm" << IdList{1, 2, 5};
        QTest::newRow("Begins With, star is literal") << "Notes" << 8 << "Sm*" << IdList{4};
        QTest::newRow("Does Not Begin With") << "Surname" << 9 << "sm" << IdList{3, 4};
        QTest::newRow("Ends With") << "Surname" << 10 << "th" << IdList{1, 5};
        QTest::newRow("Does Not End With") << "Surname" << 11 << "th" << IdList{2, 3, 4};
        QTest::newRow("Is Blank") << "Notes" << 13 << "" << IdList{1, 3};
        QTest::newRow("Is Not Blank") << "Notes" << 14 << "" << IdList{2, 4, 5};
        QTest::newRow("Equals a date cell") << "DateIn" << 1 << "07/12/26" << IdList{1, 4};
    }
    void comparisons() {
        QFETCH(QString, field);
        QFETCH(int, code);
        QFETCH(QString, value);
        QFETCH(IdList, expected);
        // The same condition is used as a bracketed filter and as FindFirst criteria. FindFirst
        // lands on the first match in ID order, so the found ID equals the first expected ID, and
        // NoMatch is set exactly when the filter selects nothing.
        const QString condition = FLTConditionSQL(field, code, value);
        QCOMPARE(filtered(QLatin1Char('(') + condition + QLatin1Char(')')), expected);
        auto rs = people();
        rs->FindFirst(condition);
        QCOMPARE(rs->NoMatch(), expected.isEmpty());
        if (!expected.isEmpty())
            QCOMPARE(rs->value(QStringLiteral("ID")).toInt32(), expected.first());
    }
};

QTEST_MAIN(TstQuillonEngine)
#include "tst_quillon_engine.moc"

// Jet statements run on a real file: each statement of the program and each criterion form
// the filters build must give the rows Jet would.
#include "DaoTestFile.h"
#include "JetTranslator.h"

#include <algorithm>

using namespace daotest;

// Each row's statement runs against the database of one shared File, and the rows are compared by
// their integer first column. The queries and errors slots read the File built in initTestCase.
// The actions slot replaces it for every row, so that row's change is made on a File of its own.
// The slots after actions run on whatever File the last action row left.
class TestTranslator : public QObject {
    Q_OBJECT

    std::unique_ptr<File> f; // read by the queries, made again for each action

    // The first column of every row, as integers.
    QList<int> firstColumn(const QString& sql) {
        // A snapshot is walked until EOF, so a statement that matches nothing gives an empty list.
        // That is how the rows expecting {} pass.
        auto rs = f->db->OpenRecordset(sql, dao::dbOpenSnapshot);
        QList<int> out;
        for (; !rs->EOF(); rs->MoveNext())
            out << rs->field(0).value().toInt32();
        return out;
    }

private slots:
    // One File serves every query row. This only holds because the query and error rows never
    // change the data.
    void initTestCase() { f = std::make_unique<File>(); }
    void cleanupTestCase() { f.reset(); }

    // When ordered is false, both lists are sorted before they are compared. Such a row then
    // checks only which rows came back, not their order.
    void queries_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QList<int>>("expected");
        QTest::addColumn<bool>("ordered");
        const QString crlf = QStringLiteral("\r\n");
        // ordered defaults to true, so most rows also check the order the statement produced.
        auto row = [](const char* name, const QString& sql, QList<int> keys, bool ordered = true) {
            QTest::newRow(name) << sql << keys << ordered;
        };
        // The lists and forms.
        row("current list",
            QStringLiteral("SELECT VisitID, VTIndicator, VisitorName, CompanyName, VehicleReg, "
                           "HostName, DateIn, TimeIn") +
                crlf + "FROM vwVisitsCurrent" + crlf + "ORDER BY VisitID;",
            {3});
        row("future list",
            QStringLiteral("SELECT BookingID, VTIndicator, VisitorName, CompanyName, HostName, "
                           "BookedDate, BookedTime, CreateDate") +
                crlf + "FROM vwVisitsFuture" + crlf + "ORDER BY BookingID;",
            {1});
        // Visit 3 is left out because its DateOut is Null (see the "is not null" row). DateIn DESC
        // then gives 1 (7 Dec 2026), then 2 (5 Dec 2026), then 4 (31 Jan 2025), using the dates
        // the date-literal rows pin down.
        row("history list",
            QStringLiteral("SELECT VisitID, VTIndicator, VisitorName, CompanyName, HostName, "
                           "DateIn, TimeIn, DateOut, TimeOut, BookoutMode ") +
                crlf + "FROM vwVisitsHistory" + crlf + "ORDER BY DateIn DESC;",
            {1, 2, 4});
        // The first column here is Archive, not an ID. Visit 3 is the one whose Archive is False
        // (see the "false" row), so the expected value is 0.
        row("book-out",
            QStringLiteral("SELECT Archive, AdminBookOut, DateOut, TimeOut, BookoutMode") + crlf +
                "FROM Visits" + crlf + "WHERE (VisitID = 3);",
            {0});
        row("visit form", QStringLiteral("SELECT * FROM Visits") + crlf + "WHERE VisitID =2;", {2});
        row("visit view",
            QStringLiteral(
                "SELECT VisitID, VisitorID, CompanyID, HostID, VTID, VehicleReg, DateIn, "
                "TimeIn, DateOut, TimeOut, Archive") +
                crlf + "FROM vwVisit" + crlf + "WHERE (VisitID=4);",
            {4});
        row("booking view",
            QStringLiteral("SELECT BookingID, VisitorID, CompanyID, HostID, VTID, BookedDate, "
                           "BookedTime") +
                crlf + "FROM vwBooking" + crlf + "WHERE (BookingID=1);",
            {1});
        row("booking form", QStringLiteral("SELECT * FROM Bookings") + crlf + "WHERE BookingID =1;",
            {1});
        // The select list is broken by a CRLF before ", VTName", and the statement has no closing
        // semicolon. The translation has to accept both.
        row("badge",
            QStringLiteral("SELECT VisitID, VisitorID, VisitorName, CompanyName, DateIn, HostName, "
                           "VTIndicator") +
                crlf + ", VTName FROM vwBadge WHERE VisitID=2",
            {2});
        // Like 'a*' matches company 1 and company 5, whose name matches the literal pattern
        // "ab_c". In name order, "ab_c" comes before "acme", so 5 comes first.
        row("company pattern",
            QStringLiteral("SELECT CompanyID, CompanyName") + crlf + "FROM vwCompanies" + crlf +
                "WHERE CompanyName Like 'a*'" + crlf + "ORDER BY CompanyName;" + crlf,
            {5, 1});
        row("company by name",
            QStringLiteral("SELECT CompanyID, CompanyName FROM vwCompanies ") + crlf +
                "WHERE CompanyName ='acme';",
            {1});
        row("visitors of a company",
            QStringLiteral("SELECT VisitorID, VisitorName") + crlf + "FROM vwVisitorsByCompany" +
                crlf + "WHERE CompanyID = 1" + crlf + "ORDER BY VisitorName;" + crlf,
            {1, 2});
        row("hosts",
            QStringLiteral("SELECT HostID, HostName") + crlf + "FROM vwHosts" + crlf +
                "ORDER BY HostName;" + crlf,
            {1, 2});
        // There is no ORDER BY here, so the expected {2, 3, 1} is the order the view itself gives.
        row("visit types in the view's order",
            QStringLiteral("SELECT VTID, VTIndicator, VTName") + crlf + "FROM vwVisitTypes;",
            {2, 3, 1});
        // Criterion forms of the filters and the search.
        const QString h = QStringLiteral("SELECT VisitID FROM vwVisitsHistory WHERE ");
        row("date d/mmm/yyyy", h + "(DateIn=#7/Dec/2026#)", {1});
        // 12/5/2026 is read month first, so it means 5 Dec 2026, which is visit 2's DateIn. Read
        // day first it would be 12 May.
        row("date m/d/yyyy is month first", h + "(DateIn=#12/5/2026#)", {2});
        row("date yyyy-mm-dd", h + "(DateIn=#2025-01-31#)", {4});
        row("date-time literal",
            QStringLiteral(
                "SELECT BookingID FROM Bookings WHERE CreateDate = #1/Dec/2026 08:30:00#"),
            {1});
        // The range 1–6 Dec takes in visit 2 (5 Dec) but not visit 1 (7 Dec).
        row("between dates", h + "(DateIn Between #1/Dec/2026# And #6/Dec/2026#)", {2});
        row("between numbers",
            QStringLiteral("SELECT VisitID FROM Visits WHERE (Score Between 1 "
                           "And 2) ORDER BY VisitID"),
            {1, 2});
        row("equals text any case", h + "(VisitorName=\"BOB BROWN\")", {2});
        // NOT wraps a comparison that has no brackets and is followed by ORDER BY. Only visit 2 is
        // named "bob brown", so 1 and 4 remain.
        row("not equals", h + "NOT VisitorName=\"bob brown\" ORDER BY VisitID", {1, 4});
        // Bracket classes of one letter each spell a case-insensitive prefix. The negated form in
        // the next row keeps a name only if its first letter is not a and its second is not n.
        row("begins with", h + "VisitorName LIKE \"[a][n]*\"", {1});
        row("does not begin with", h + "VisitorName LIKE \"[!a][!n]*\" ORDER BY VisitID", {2, 4});
        // More than one visit matches this company, and the statement gives no order, so only the
        // set of rows is compared.
        row("contains", h + "CompanyName LIKE \"*me*\"", {1, 2}, false);
        row("ends with", h + "VisitorName LIKE \"*[z][e][d]\"", {4});
        row("is null", QStringLiteral("SELECT VisitID FROM Visits WHERE (HostID Is Null)"), {3});
        row("is not null",
            QStringLiteral("SELECT VisitID FROM Visits WHERE (DateOut Is Not Null) ORDER BY 1"),
            {1, 2, 4});
        // The dates run 7 Dec, 5 Dec and 31 Jan 2025, so ">= 5 Dec 2026" keeps visits 1 and 2.
        row("comparison", h + "(DateIn>=#5/Dec/2026#) ORDER BY VisitID", {1, 2});
        // Wildcards.
        const QString c = QStringLiteral("SELECT CompanyID FROM Company WHERE CompanyName LIKE ");
        // "50%" on its own matches nothing, yet "50%*" matches company 4. So % stands only for
        // itself, and company 4's name is longer than "50%".
        row("percent is literal", c + "\"50%\"", {});
        row("percent then star", c + "\"50%*\"", {4});
        // "a_c" matches nothing while "ab_c" matches company 5. The underscore is an ordinary
        // character, unlike ? in the row after it.
        row("underscore is literal", c + "\"a_c\"", {});
        row("underscore matches itself", c + "\"ab_c\"", {5});
        row("question mark", c + "\"ab?c\"", {5});
        // Each # in a Like pattern stands for one digit.
        row("digit", QStringLiteral("SELECT VisitID FROM Visits WHERE VehicleReg LIKE 'XY##'"),
            {3});
        row("range", c + "\"[x-z]*\"", {3});
        // The pattern is in upper case, including Ü, and must still find the lower-case name. Case
        // folding has to cover letters outside ASCII.
        row("unicode case in like", c + "\"*MÜLLER*\"", {2});
        row("unicode case in equals",
            QStringLiteral("SELECT CompanyID FROM Company WHERE CompanyName = 'müller gmbh'"), {2});
        // In descending name order, company 2's "müller gmbh" falls between company 3's name,
        // which starts with x–z (see "range"), and company 1's "acme".
        row("unicode case in order",
            QStringLiteral("SELECT CompanyID FROM Company WHERE CompanyID IN (1, 2, 3) ORDER BY "
                           "CompanyName DESC"),
            {3, 2, 1});
        // Dialect words.
        row("true",
            QStringLiteral("SELECT VisitID FROM Visits WHERE Archive = True ORDER BY VisitID"),
            {1, 2, 4});
        row("false", QStringLiteral("SELECT VisitID FROM Visits WHERE Archive = False"), {3});
        // & joins text, so the left side becomes "bob brown!" before it is compared.
        row("ampersand",
            QStringLiteral(
                "SELECT VisitorID FROM Visitor WHERE VisitorName & \"!\" = \"bob brown!\""),
            {2});
        row("brackets",
            QStringLiteral("SELECT [VisitID] FROM [Visits] WHERE [Visits].[VisitID] = 2"), {2});
        // Inside a double-quoted string, a doubled double quote is one quote character, and a
        // single quote needs no escaping.
        row("quote inside",
            QStringLiteral("SELECT CompanyID FROM Company WHERE CompanyName <> "
                           "\"O'Brien \"\"x\"\"\" AND CompanyID = 1"),
            {1});
        // A NUL character inside a string literal must neither end the text nor break the
        // translation.
        row("nul inside a text",
            QStringLiteral("SELECT CompanyID FROM Company WHERE CompanyName <> \"x") + QChar(0) +
                QStringLiteral("y\" AND CompanyID = 1"),
            {1});
        row("top n", QStringLiteral("SELECT TOP 2 VisitID FROM Visits ORDER BY VisitID DESC"),
            {4, 3});
        // TOP keeps every row tied with the last one taken. Visits 1 and 3 share the latest
        // DateIn, so TOP 1 returns both.
        row("top keeps ties",
            QStringLiteral("SELECT TOP 1 VisitID FROM Visits ORDER BY DateIn DESC"), {1, 3}, false);
        // 30 percent of the four visits is 1.2 rows. That is rounded up to 2, giving visits 1 and
        // 2.
        row("top percent rounds up",
            QStringLiteral("SELECT TOP 30 PERCENT VisitID FROM Visits ORDER BY VisitID"), {1, 2});
        // 25 percent of four is one row. The second key, VisitorID, breaks the DateIn tie between
        // visits 1 and 3, so only visit 1 is returned.
        row("top percent with ties",
            QStringLiteral("SELECT ALL TOP 25 PERCENT VisitID FROM Visits ORDER BY DateIn DESC, "
                           "VisitorID"),
            {1});
        row("top more than there are",
            QStringLiteral("SELECT TOP 500 VisitID FROM Visits ORDER BY VisitID"), {1, 2, 3, 4});
        row("top without order",
            QStringLiteral("SELECT TOP 2 VisitID FROM Visits WHERE VisitID < 3"), {1, 2}, false);
        // The percent is taken of the grouped rows, one for each CompanyID, not of the Visitor
        // rows.
        row("top percent grouped",
            QStringLiteral("SELECT TOP 50 PERCENT CompanyID, count(*) AS N FROM Visitor GROUP BY "
                           "CompanyID ORDER BY N DESC, CompanyID"),
            {1, 2});
        row("top in a subquery",
            QStringLiteral("SELECT VisitID FROM Visits WHERE VisitID IN (SELECT TOP 1 VisitID FROM "
                           "Visits ORDER BY Score DESC)"),
            {4});
        // The innermost query takes the three newest visits and the middle one keeps the two best
        // Scores. The outer query then returns the lowest VisitID of those two, visit 1.
        row("top nested in tops",
            QStringLiteral("SELECT TOP 1 VisitID FROM (SELECT TOP 2 VisitID, Score FROM (SELECT "
                           "TOP 3 VisitID, Score FROM Visits ORDER BY DateIn DESC, VisitorID) "
                           "ORDER BY Score DESC) ORDER BY VisitID"),
            {1});
        // Only visit 3 is expected. The blank BookoutMode of the visit not yet booked out sorts
        // first, and no booked-out visit ties with it.
        row("top ties on blanks",
            QStringLiteral("SELECT TOP 1 VisitID FROM Visits ORDER BY BookoutMode"), {3});
        // The filter leaves visits 2, 3 and 4. 50 percent of three rounds up to two rows, and
        // without an ORDER BY they come back as 2 and 3.
        row("top percent without order",
            QStringLiteral("SELECT TOP 50 PERCENT VisitID FROM Visits WHERE VisitID > 1"), {2, 3},
            false);
    }

    // Repeating the order list in every order term made the text grow with its square;
    // nested TOPs double it at each level, so a deep nest is refused, not built.
    void topTranslationStaysProportionate() {
        QStringList terms = {"DateIn DESC", "TimeIn DESC", "VisitorID",  "HostID",
                             "VTID",        "Score",       "VehicleReg", "VisitID"};
        // Builds three nested TOP levels that all repeat the same order list. The output size then
        // shows how the translation grows with that list.
        auto nested = [](const QStringList& order) {
            const QString by = QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
            return QStringLiteral("SELECT TOP 1 * FROM (SELECT TOP 2 * FROM (SELECT TOP 3 * FROM "
                                  "Visits") +
                   by + QLatin1Char(')') + by + QLatin1Char(')') + by;
        };
        const QString sql = nested(terms);
        const qsizetype size = dao::detail::translateJet(sql).sql.size();
        // Doubling the list doubles the input. The bound of 2.5 times lets the output grow roughly
        // in proportion, while growth with the square would give about 4 times.
        const qsizetype doubled = dao::detail::translateJet(nested(terms + terms)).sql.size();
        QVERIFY2(doubled < 5 * size / 2,
                 qPrintable(QStringLiteral("%1 then %2 characters").arg(size).arg(doubled)));
        // With all three levels sorted the same way, the result is the first row of that order,
        // which is visit 3.
        QCOMPARE(firstColumn(nested(terms.mid(0, 3))), QList<int>{3});

        QString deep = QStringLiteral("SELECT TOP 1 VisitID FROM Visits ORDER BY VisitID");
        // Forty wrappings on top of the base query make 41 TOP levels. This must be refused with
        // TooComplex when it is opened, not translated.
        for (int i = 0; i < 40; ++i)
            deep = QStringLiteral("SELECT TOP 1 VisitID FROM (%1) ORDER BY VisitID").arg(deep);
        QCOMPARE(errorOf([&] { f->db->OpenRecordset(deep); }), dao::err::TooComplex);
    }

    // The expected list arrives as a copy, so sorting it for an unordered row changes nothing
    // outside this row.
    void queries() {
        QFETCH(QString, sql);
        QFETCH(QList<int>, expected);
        QFETCH(bool, ordered);
        QList<int> actual = firstColumn(sql);
        if (!ordered) {
            std::sort(actual.begin(), actual.end());
            std::sort(expected.begin(), expected.end());
        }
        QCOMPARE(actual, expected);
    }

    void actions_data() {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<int>("affected");
        QTest::addColumn<QString>("check");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("delete star")
            << QStringLiteral("DELETE * FROM Bookings WHERE BookingID=1") << 1
            << QStringLiteral("SELECT count(*) FROM Bookings") << QList<int>{0};
        QTest::newRow("delete table star")
            << QStringLiteral("DELETE Visits.* FROM Visits WHERE VisitID=4") << 1
            << QStringLiteral("SELECT VisitID FROM Visits ORDER BY 1") << QList<int>{1, 2, 3};
        QTest::newRow("delete nothing")
            << QStringLiteral("DELETE * FROM Bookings WHERE BookingID=0") << 0
            << QStringLiteral("SELECT count(*) FROM Bookings") << QList<int>{1};
        // The check reads the stored values back in other forms. True is read as -1, and the
        // #8/Dec/2026# literal as the text '2026-12-08'.
        QTest::newRow("update with date and boolean")
            << QStringLiteral("UPDATE Visits SET Archive = True, DateOut = #8/Dec/2026#, "
                              "BookoutMode = \"A\" WHERE VisitID = 3")
            << 1
            << QStringLiteral("SELECT VisitID FROM Visits WHERE Archive = -1 AND DateOut = "
                              "'2026-12-08' AND BookoutMode = 'A'")
            << QList<int>{3};
        // The doubled quotes insert Said "Hi". The check finds it again with a lower-case,
        // single-quoted literal, and the new row takes HostID 3, after the two existing hosts.
        QTest::newRow("insert quoted")
            << QStringLiteral("INSERT INTO Host (HostName) VALUES (\"Said \"\"Hi\"\"\")") << 1
            << QStringLiteral("SELECT HostID FROM Host WHERE HostName = 'said \"hi\"'")
            << QList<int>{3};
    }

    void actions() {
        QFETCH(QString, statement);
        QFETCH(int, affected);
        QFETCH(QString, check);
        QFETCH(QList<int>, expected);
        // A fresh File for every row means each statement starts from the same rows. For example,
        // "delete nothing" still counts one booking after "delete star" removed booking 1.
        f = std::make_unique<File>();
        f->db->Execute(statement, dao::dbFailOnError);
        QCOMPARE(f->db->RecordsAffected(), affected);
        QCOMPARE(firstColumn(check), expected);
    }

    void errors_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("number");
        QTest::newRow("unterminated string") << QStringLiteral("SELECT * FROM Visits WHERE "
                                                               "VehicleReg = \"AB")
                                             << dao::err::SyntaxError;
        QTest::newRow("unterminated date") << QStringLiteral("SELECT * FROM Visits WHERE DateIn = "
                                                             "#7/Dec/2026")
                                           << dao::err::SyntaxError;
        QTest::newRow("not a date") << QStringLiteral("SELECT * FROM Visits WHERE DateIn = "
                                                      "#32/Dec/2026#")
                                    << dao::err::SyntaxError;
        QTest::newRow("unterminated name")
            << QStringLiteral("SELECT [VisitID FROM Visits") << dao::err::SyntaxError;
        QTest::newRow("broken syntax")
            << QStringLiteral("SELECT * FROM Visits WHERE ((") << dao::err::SyntaxError;
        QTest::newRow("unknown table")
            << QStringLiteral("SELECT * FROM Nowhere") << dao::err::NoSuchTable;
        // An unknown column name is expected to give TooFewParameters, not an error of its own.
        QTest::newRow("unknown column")
            << QStringLiteral("SELECT Nothing FROM Visits") << dao::err::TooFewParameters;
        QTest::newRow("top without a number")
            << QStringLiteral("SELECT TOP x VisitID FROM Visits") << dao::err::SyntaxError;
        QTest::newRow("second statement")
            << QStringLiteral("SELECT * FROM Visits; DELETE * FROM Visits")
            << dao::err::TextAfterStatement;
    }

    // The engine's error list must end with the same number that was thrown. Execute must also
    // refuse a plain SELECT with CannotExecuteSelect.
    void errors() {
        QFETCH(QString, sql);
        QFETCH(int, number);
        QCOMPARE(errorOf([&] { f->db->OpenRecordset(sql); }), number);
        QCOMPARE(dao::Engine::instance().Errors().last().number, number);
        QCOMPARE(errorOf([&] { f->db->Execute(QStringLiteral("SELECT * FROM Visits")); }),
                 dao::err::CannotExecuteSelect);
    }

    // An action followed by a second one runs neither: the caller would take the first
    // one's success for both.
    void secondActionRunsNothing() {
        // Booking IDs are read first because f holds whatever the last action row left in the
        // file.
        const QList<int> before = firstColumn(QStringLiteral("SELECT BookingID FROM Bookings"));
        QCOMPARE(errorOf([&] {
                     f->db->Execute(QStringLiteral("DELETE * FROM Bookings WHERE BookingID=1; "
                                                   "DELETE * FROM Bookings"));
                 }),
                 dao::err::TextAfterStatement);
        QCOMPARE(firstColumn(QStringLiteral("SELECT BookingID FROM Bookings")), before);
        // Trailing empty statements (";;") are accepted. Booking 1 is expected only if it was
        // there before the refused Execute.
        QCOMPARE(firstColumn(QStringLiteral("SELECT BookingID FROM Bookings WHERE BookingID=1;;")),
                 before.contains(1) ? QList<int>{1} : QList<int>{});
    }
};

QTEST_GUILESS_MAIN(TestTranslator)
#include "tst_dao_translator.moc"

// Counting a list without reading its joins: the count taken from the base table alone must
// be the number of rows of the view, and a view whose joins or condition could change that
// number is counted as it is.
#include "CountPlan.h"

#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>

// Checks dao::detail::countStatement against a real SQLite file. For each view it compares the
// statement produced with the expected plan, then runs both that statement and a plain count of
// the view. A plan that reads only Visits or Bookings must therefore land on the same number as
// the whole view.
class TestCountPlan : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Opened once in initTestCase and closed in cleanupTestCase. After setup the tables never
    // change; only vwList is dropped and recreated, so every data row counts against the same six
    // visits and three bookings.
    sqlite3* db = nullptr;

    qint64 countOf(const QString& sql) {
        sqlite3_stmt* s = nullptr;
        const QByteArray b = sql.toUtf8();
        if (sqlite3_prepare_v2(db, b.constData(), -1, &s, nullptr) != SQLITE_OK)
            return -1;
        // Only the first column of the first row is read. The result is -1 when the statement
        // fails to prepare or returns no row.
        const qint64 n = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int64(s, 0) : -1;
        sqlite3_finalize(s);
        return n;
    }

    // Runs one or more statements separated by semicolons. sqlite3_exec sets error to a message on
    // the first failure, and QVERIFY2 reports that message.
    void exec(const QString& sql) {
        char* error = nullptr;
        sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
        QVERIFY2(!error, error);
    }

private slots:
    // The temporary directory lives as long as the test object, so c.db goes with it once
    // cleanupTestCase has closed it.
    void initTestCase() {
        QCOMPARE(sqlite3_open(QFile::encodeName(dir.filePath(QStringLiteral("c.db"))), &db),
                 SQLITE_OK);
        // Two bookings for visitor 1, a visit without host, one without a known visitor,
        // two visitors of one name: every join that is not on a key changes the count.
        exec(QStringLiteral(
            "CREATE TABLE Company (CompanyID INTEGER PRIMARY KEY, CompanyName TEXT);"
            "CREATE TABLE Visitor (VisitorID INTEGER PRIMARY KEY, VisitorName TEXT, "
            "CompanyID INTEGER);"
            "CREATE TABLE Host (HostID INTEGER PRIMARY KEY, HostName TEXT);"
            "CREATE TABLE Pair (A INTEGER, B INTEGER, PRIMARY KEY (A, B));"
            "CREATE TABLE Visits (VisitID INTEGER PRIMARY KEY, VisitorID INTEGER, HostID "
            "INTEGER, DateIn DATE, Archive INTEGER);"
            "CREATE TABLE Bookings (BookingID INTEGER PRIMARY KEY, VisitorID INTEGER, Seat "
            "INTEGER NOT NULL DEFAULT 1);"
            "CREATE INDEX ixBookingsSeat ON Bookings (Seat);"
            "INSERT INTO Company VALUES (1, 'Acme');"
            "INSERT INTO Visitor VALUES (1, 'Ann', 1), (2, 'Bob', 1), (3, 'Ann', 7);"
            "INSERT INTO Host VALUES (1, 'Harry');"
            "INSERT INTO Pair VALUES (1, 1), (1, 2);"
            "INSERT INTO Visits VALUES (1, 1, 1, '2026-01-01', -1), (2, 2, NULL, '2026-01-02', "
            "-1), (3, 9, 1, '2026-01-03', 0), (4, 1, 1, '2026-01-04', -1), (5, 3, 1, "
            "'2026-01-05', -1);"
            "INSERT INTO Visits VALUES (6, 1, 1, '2026-01-06', NULL);"
            "CREATE INDEX ixVisitsArchive ON Visits (Archive, VisitID);"
            "INSERT INTO Bookings VALUES (1, 1, 1), (2, 1, 2), (3, 2, 3);"));
    }
    void cleanupTestCase() { sqlite3_close(db); }

    void countIsTheViewsRowCount_data() {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("plan"); // empty: the view counted as it is
        // Every lookup is a LEFT JOIN on the joined table's whole primary key, so each visit
        // yields exactly one row. That gives six rows, even for visit 3, whose visitor 9 does not
        // exist.
        const QString lookups = QStringLiteral(
            "SELECT v.VisitID AS VisitID, r.VisitorName AS VisitorName, c.CompanyName AS "
            "CompanyName, h.HostName AS HostName, v.DateIn AS DateIn FROM Visits v LEFT JOIN "
            "Visitor r ON r.VisitorID = v.VisitorID LEFT JOIN Company c ON c.CompanyID = "
            "r.CompanyID LEFT JOIN Host h ON h.HostID = v.HostID");
        // A row without a value counts neither as equal nor as different.
        const QString complement = QStringLiteral(
            "SELECT (SELECT count(*) FROM Visits v) - (SELECT count(*) FROM Visits v WHERE %1 = "
            "%2) - (SELECT count(*) FROM Visits v WHERE %1 IS NULL)");
        // Archive leads ixVisitsArchive, so the plan counts all rows less the equal ones and the
        // Null ones. That is 6 - 1 (visit 3) - 1 (visit 6) = 4, the same as visits 1, 2, 4 and 5
        // that pass Archive <> 0.
        QTest::newRow("lookups on their keys")
            << lookups + QStringLiteral(" WHERE v.Archive <> 0")
            << complement.arg(QStringLiteral("v.Archive"), QStringLiteral("0"));
        // != is taken like <>, and the unqualified Archive can only belong to Visits. The plan
        // gives 6 - 4 - 1 = 1, which is visit 3.
        QTest::newRow("different from a negative number, not equal")
            << lookups + QStringLiteral(" WHERE Archive != -1")
            << complement.arg(QStringLiteral("Archive"), QStringLiteral("-1"));
        // The text constant goes into the plan as written. No stored Archive number equals 'x', so
        // the count is 6 - 0 - 1 = 5.
        QTest::newRow("different from a text")
            << lookups + QStringLiteral(" WHERE v.Archive <> 'x'")
            << complement.arg(QStringLiteral("v.Archive"), QStringLiteral("'x'"));
        // Seat is declared NOT NULL, so the plan has no IS NULL term: 3 bookings - 1 with seat 2 =
        // 2.
        QTest::newRow("different, on a column that holds no Null")
            << QStringLiteral("SELECT b.BookingID, r.VisitorName FROM Bookings b LEFT JOIN "
                              "Visitor r ON r.VisitorID = b.VisitorID WHERE b.Seat <> 2")
            << QStringLiteral("SELECT (SELECT count(*) FROM Bookings b) - (SELECT count(*) FROM "
                              "Bookings b WHERE b.Seat = 2)");
        // HostID leads no index, so the condition is kept and counted on Visits alone. Visit 2's
        // Null HostID fails <> 1 like all the others, giving 0.
        QTest::newRow("different, on a column no index starts with")
            << lookups + QStringLiteral(" WHERE v.HostID <> 1")
            << QStringLiteral("SELECT count(*) FROM Visits v WHERE v.HostID <> 1");
        // A condition with more than the one comparison is also counted directly: visits 1, 4 and
        // 5 give 3.
        QTest::newRow("different, and more")
            << lookups + QStringLiteral(" WHERE v.Archive <> 0 AND v.HostID = 1")
            << QStringLiteral(
                   "SELECT count(*) FROM Visits v WHERE v.Archive <> 0 AND v.HostID = 1");
        QTest::newRow("no condition") << lookups << QStringLiteral("SELECT count(*) FROM Visits v");
        // The join is recognised with the key on either side of the equals, and with AS and LEFT
        // OUTER JOIN spelled out. Archive = 0 counts 1, visit 3.
        QTest::newRow("key on the left of the equals")
            << QStringLiteral("SELECT v.VisitID, h.HostName FROM Visits AS v LEFT OUTER JOIN "
                              "Host AS h ON v.HostID = h.HostID WHERE Archive = 0")
            << QStringLiteral("SELECT count(*) FROM Visits AS v WHERE Archive = 0");
        // Each case from here on must fall back to counting the whole view. Here the inner join
        // drops visit 3, so the view has 5 rows against 6 visits.
        QTest::newRow("inner join drops rows")
            << QStringLiteral("SELECT v.VisitID, r.VisitorName FROM Visits v JOIN Visitor r ON "
                              "r.VisitorID = v.VisitorID")
            << QString();
        // Visitor 1 has two bookings, so visits 1, 4 and 6 each appear twice: 9 rows.
        QTest::newRow("join on a column that is not a key")
            << QStringLiteral("SELECT v.VisitID, b.BookingID FROM Visits v LEFT JOIN Bookings b "
                              "ON b.VisitorID = v.VisitorID")
            << QString();
        // p.A is only the first column of Pair's key (A, B), and visitor 1 matches two pairs:
        // again 9 rows.
        QTest::newRow("join on part of a key")
            << QStringLiteral("SELECT v.VisitID, p.B FROM Visits v LEFT JOIN Pair p ON p.A = "
                              "v.VisitorID")
            << QString();
        // The condition reads a lookup column, so the number depends on the join. Visits 1, 4, 5
        // and 6 name an Ann, giving 4.
        QTest::newRow("condition on a lookup")
            << lookups + QStringLiteral(" WHERE r.VisitorName = 'Ann'") << QString();
        // HostName has no table prefix yet comes from Host. Only visit 2 has no host, so the count
        // is 1.
        QTest::newRow("unqualified lookup column in the condition")
            << lookups + QStringLiteral(" WHERE HostName IS NULL") << QString();
        // DISTINCT, an aggregate and GROUP BY each give a row count that the base table's count
        // does not match.
        QTest::newRow("distinct") << QStringLiteral("SELECT DISTINCT v.VisitorID FROM Visits v")
                                  << QString();
        QTest::newRow("aggregate")
            << QStringLiteral("SELECT count(*) AS n FROM Visits v WHERE v.Archive <> 0")
            << QString();
        QTest::newRow("grouped")
            << QStringLiteral("SELECT v.VisitorID FROM Visits v WHERE v.Archive <> 0 GROUP BY "
                              "v.VisitorID")
            << QString();
        // The subquery refers to r, the lookup, which ties even a condition on v's own column to
        // the join.
        QTest::newRow("condition with a subquery on a lookup")
            << lookups +
                   QStringLiteral(" WHERE v.VisitorID IN (SELECT VisitorID FROM Visitor WHERE "
                                  "VisitorName = r.VisitorName)")
            << QString();
    }

    void countIsTheViewsRowCount() {
        QFETCH(QString, view);
        QFETCH(QString, plan);
        // The view is rebuilt for each row under the one name that body reads.
        exec(QStringLiteral("DROP VIEW IF EXISTS vwList; CREATE VIEW vwList AS ") + view);
        const QString body = QStringLiteral("SELECT * FROM vwList");
        // The body is a select list over the view alone, the only shape the rewrite applies to.
        const QString counted = dao::detail::countStatement(db, body);
        // The exact text is compared, so the plan's spacing and aliases are part of what is
        // checked. An empty plan accepts only the wrapped count.
        QCOMPARE(counted,
                 plan.isEmpty() ? QStringLiteral("SELECT count(*) FROM (%1)").arg(body) : plan);
        // Both statements run on the same data, so a rewrite that is textually right but counts
        // differently still fails here.
        QCOMPARE(countOf(counted), countOf(QStringLiteral("SELECT count(*) FROM (%1)").arg(body)));
    }

    // Only a select list over the view is rewritten: a filter around it is counted whole.
    void bodyOtherThanTheViewAlone() {
        // A single lookup on Host's key, a join the rewrite could otherwise leave out.
        exec(QStringLiteral("DROP VIEW IF EXISTS vwList; CREATE VIEW vwList AS SELECT v.VisitID "
                            "AS VisitID, h.HostName AS HostName FROM Visits v LEFT JOIN Host h "
                            "ON h.HostID = v.HostID"));
        // An outer select with a filter, a WHERE on the view and an aggregate over it are each
        // counted whole. The WHERE reads HostName, a lookup column.
        for (const QString& body :
             {QStringLiteral("SELECT * FROM (SELECT * FROM vwList) WHERE (HostName IS NULL)"),
              QStringLiteral("SELECT * FROM vwList WHERE HostName IS NULL"),
              QStringLiteral("SELECT count(*) FROM vwList")})
            QCOMPARE(dao::detail::countStatement(db, body),
                     QStringLiteral("SELECT count(*) FROM (%1)").arg(body));
    }
};

QTEST_GUILESS_MAIN(TestCountPlan)
#include "tst_dao_countplan.moc"

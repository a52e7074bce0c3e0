// A list opened ahead: its first rows are read by the file's reader while the caller goes
// on, and the recordset taken afterwards is the one an ordinary open gives, row for row.
#include "DaoTestFile.h"

#include <QElapsedTimer>
#include <QSet>

using namespace daotest;

namespace {

constexpr int kVisits = 5000;

const QString kList = QStringLiteral(
    "SELECT VisitID, VisitorName, DateIn, DateOut FROM vwVisitsHistory ORDER BY DateIn DESC");

QList<int> keysOf(dao::Recordset& rs) {
    QList<int> keys;
    for (; !rs.EOF(); rs.MoveNext())
        keys << rs.value(QStringLiteral("VisitID")).toInt32();
    return keys;
}

} // namespace

class TestAhead : public QObject {
    Q_OBJECT

    std::unique_ptr<File> f;

    std::unique_ptr<dao::Recordset> list(const QString& filter, const QString& sort) {
        auto rs = f->db->OpenRecordset(kList, dao::dbOpenDynaset, dao::dbReadOnly);
        rs->setFilter(filter);
        rs->setSort(sort);
        return rs;
    }

private slots:
    void initTestCase() {
        f = std::make_unique<File>();
        addArchivedVisits(*f->db, kVisits, 37); // ties across the first chunk's end
    }
    void cleanupTestCase() { f.reset(); }

    void sameRowsAsAnOpenNow_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("sort");
        QTest::newRow("order an index serves") << QString() << QString();
        QTest::newRow("nullable order, Nulls first") << QString() << QStringLiteral("DateOut");
        QTest::newRow("nullable order, Nulls last") << QString() << QStringLiteral("DateOut DESC");
        QTest::newRow("sorted by the database")
            << QString() << QStringLiteral("VisitorName, DateIn");
        QTest::newRow("filtered to fewer rows than a chunk")
            << QStringLiteral("VisitID <= 40") << QStringLiteral("DateOut DESC");
        QTest::newRow("filtered to no row") << QStringLiteral("VisitID < 0") << QString();
        QTest::newRow("filtered by a pattern")
            << QStringLiteral("VisitorName Like \"*b*\"") << QString();
    }
    void sameRowsAsAnOpenNow() {
        QFETCH(QString, filter);
        QFETCH(QString, sort);
        auto now = list(filter, sort)->OpenRecordset();
        const QString firstName =
            now->EOF() ? QString() : now->value(QStringLiteral("VisitorName")).toText();
        const QList<int> expected = keysOf(*now);

        auto pending = list(filter, sort)->OpenRecordsetAhead();
        QTRY_VERIFY(pending->ready());
        auto rs = pending->take();
        QCOMPARE(rs->EOF(), expected.isEmpty());
        QCOMPARE(rs->BOF(), expected.isEmpty());
        if (!expected.isEmpty())
            QCOMPARE(rs->value(QStringLiteral("VisitorName")).toText(), firstName);
        QCOMPARE(keysOf(*rs), expected);
        if (!expected.isEmpty()) {
            rs->MoveLast();
            QCOMPARE(rs->RecordCount(), expected.size());
            QCOMPARE(rs->value(QStringLiteral("VisitID")).toInt32(), expected.last());
        }
        try {
            (void)pending->take();
            QFAIL("taken twice");
        } catch (const dao::DaoError& e) {
            QCOMPARE(e.number(), 3420);
        }
    }

    // A sorted list's keys after its first chunk are read by the reader. A row another desk
    // adds meanwhile, sorting into the first chunk, leaves every row once and in order,
    // whether the reader saw it or not. Inside a transaction the reader, which would not see
    // the transaction's rows, is not used: a row added in it after the first chunk is listed.
    void sortedListReadApartOnce_data() {
        QTest::addColumn<bool>("inTransaction");
        QTest::newRow("another desk adds a row") << false;
        QTest::newRow("a row added inside a transaction") << true;
    }
    void sortedListReadApartOnce() {
        QFETCH(bool, inTransaction);
        dao::Workspace& ws = dao::Engine::instance().workspace();
        // The workspace's transaction would take in a second connection too: the other desk
        // is there only outside one.
        if (inTransaction)
            ws.BeginTrans();
        auto other = inTransaction ? f->db : f->reopen();
        auto rs = list(QString(), QStringLiteral("VisitorName DESC"))->OpenRecordset();
        other->Execute(
            QStringLiteral("INSERT INTO Visits (VisitorID, HostID, DateIn, TimeIn, Archive) SELECT "
                           "VisitorID, 1, #1/Feb/2020#, #08:00#, True FROM Visitor WHERE "
                           "VisitorName = (SELECT %1(VisitorName) FROM Visitor)")
                .arg(inTransaction ? QStringLiteral("min") : QStringLiteral("max")));
        const int added =
            f->db->OpenRecordset(QStringLiteral("SELECT max(VisitID) AS k FROM Visits"))
                ->value(QStringLiteral("k"))
                .toInt32();
        QList<int> keys;
        QString previous;
        for (; !rs->EOF(); rs->MoveNext()) {
            const QString name = rs->value(QStringLiteral("VisitorName")).toText();
            QVERIFY2(previous.isEmpty() ||
                         QString::compare(name, previous, Qt::CaseInsensitive) <= 0,
                     qPrintable(name + QStringLiteral(" after ") + previous));
            previous = name;
            keys << rs->value(QStringLiteral("VisitID")).toInt32();
        }
        if (inTransaction)
            ws.Rollback();
        else
            other->Execute(QStringLiteral("DELETE * FROM Visits WHERE VisitID = %1").arg(added));
        QCOMPARE(QSet<int>(keys.begin(), keys.end()).size(), keys.size());
        QVERIFY(keys.size() >= kVisits);
        if (inTransaction)
            QVERIFY(keys.contains(added));
    }

    // The database closed while the rows were read: nothing to take, and no reader left.
    void closedWhileReading() {
        auto db = f->reopen();
        auto rs = db->OpenRecordset(kList, dao::dbOpenDynaset, dao::dbReadOnly);
        rs->setSort(QStringLiteral("VisitorName"));
        auto pending = rs->OpenRecordsetAhead();
        db->Close();
        QCOMPARE(errorOf([&] { (void)pending->take(); }), 3420);
    }

    // A filter the database refuses is refused at once, where the caller asked.
    void refusedFilterRaisesAtOnce() {
        try {
            (void)list(QStringLiteral("NoSuchColumn = 1"), QString())->OpenRecordsetAhead();
            QFAIL("no error");
        } catch (const dao::DaoError& e) {
            QVERIFY(e.number() != 0);
        }
    }

    // A list given up before its rows are in is stopped on the reader, which goes on with
    // the next one; taking a list whose rows are not in yet waits for them.
    void givenUpWhileReading() {
        const QString slow = QStringLiteral("(SELECT count(*) FROM Visits a, Visits b WHERE "
                                            "a.VisitID < 40 AND a.VisitID + b.VisitID < 0) = 0");
        QElapsedTimer clock;
        clock.start();
        {
            auto dropped = list(slow, QString())->OpenRecordsetAhead();
            QVERIFY(!dropped->ready());
        }
        const QString few = QStringLiteral("VisitID <= 10");
        auto pending = list(few, QString())->OpenRecordsetAhead();
        QCOMPARE(keysOf(*pending->take()), keysOf(*list(few, QString())->OpenRecordset()));
        qInfo("the next list came %lld ms after the slow one was given up", clock.elapsed());

        auto waited = list(slow, QStringLiteral("VisitorName"))->OpenRecordsetAhead();
        QCOMPARE(keysOf(*waited->take()),
                 keysOf(*list(QString(), QStringLiteral("VisitorName"))->OpenRecordset()));
    }
};

QTEST_GUILESS_MAIN(TestAhead)
#include "tst_dao_ahead.moc"

// The last rows of a long list, read by the reversed order after a count: walking back from
// the end gives the rows of a forward walk in reverse (ties and Nulls of the order included),
// positions and bookmarks agree with the forward walk, and the count is the walk's count.
#include "DaoTestFile.h"
#include "FileRecordset.h"

#include <QSet>
#include <QThread>

using namespace daotest;

namespace {

constexpr int kVisits = 6000; // the head's chunks, the tail's and a gap between them

QList<int> forwardKeys(dao::Database& db, const QString& sql) {
    auto rs = db.OpenRecordset(sql, dao::dbOpenDynaset, dao::dbReadOnly);
    QList<int> keys;
    for (; !rs->EOF(); rs->MoveNext())
        keys << rs->value(QStringLiteral("VisitID")).toInt32();
    return keys;
}

// The count the recordset makes apart, waited for as a window's idle slices do.
int countAheadOf(dao::Recordset& rs) {
    int n = rs.countAhead();
    for (int tries = 0; n == -1 && tries < 2000; ++tries) {
        QThread::msleep(5);
        n = rs.countAhead();
    }
    return n;
}

const dao::detail::RowSet& rowsOf(const dao::Recordset& rs) {
    return dynamic_cast<const dao::detail::RowSet&>(
        *dynamic_cast<const dao::detail::FileRecordset&>(rs).rowSet());
}

} // namespace

class TestTail : public QObject {
    Q_OBJECT

    std::unique_ptr<File> f;

private slots:
    void initTestCase() {
        f = std::make_unique<File>();
        // The list view joins its lookups on their keys, as the program's lists do.
        addArchivedVisits(*f->db, kVisits, 37, 7);
        f->db->Execute(
            QStringLiteral(
                "CREATE INDEX ixVisitsDateOut ON Visits (DateOut); "
                "CREATE VIEW vwVisitsLeft AS SELECT v.VisitID AS VisitID, r.VisitorName AS "
                "VisitorName, h.HostName AS HostName, v.DateIn AS DateIn, v.DateOut AS DateOut "
                "FROM Visits v LEFT JOIN Visitor r ON r.VisitorID = v.VisitorID LEFT JOIN Host "
                "h ON h.HostID = v.HostID WHERE v.Archive <> 0"),
            dao::dbSQLPassThrough);
    }
    void cleanupTestCase() { f.reset(); }

    void tailIsTheWalkReversed_data() {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("filter");
        QTest::newRow("lookups on keys, date descending")
            << QStringLiteral("vwVisitsLeft") << QStringLiteral("DateIn DESC") << QString();
        QTest::newRow("lookups on keys, date ascending")
            << QStringLiteral("vwVisitsLeft") << QStringLiteral("DateIn") << QString();
        QTest::newRow("nullable descending")
            << QStringLiteral("vwVisitsLeft") << QStringLiteral("DateOut DESC") << QString();
        QTest::newRow("nullable ascending")
            << QStringLiteral("vwVisitsLeft") << QStringLiteral("DateOut") << QString();
        QTest::newRow("inner joins")
            << QStringLiteral("vwVisitsHistory") << QStringLiteral("DateIn DESC") << QString();
        QTest::newRow("filtered") << QStringLiteral("vwVisitsLeft") << QStringLiteral("DateIn DESC")
                                  << QStringLiteral("HostName Is Null");
        QTest::newRow("sorted by the database")
            << QStringLiteral("vwVisitsLeft") << QStringLiteral("VisitorName") << QString();
    }

    // MoveLast, then back to the first row: every row once, in the reverse of the forward
    // walk's order, at the forward walk's positions.
    void tailIsTheWalkReversed() {
        QFETCH(QString, view);
        QFETCH(QString, order);
        QFETCH(QString, filter);
        QString sql = QStringLiteral("SELECT VisitID, HostName, DateIn, DateOut FROM %1").arg(view);
        if (!filter.isEmpty())
            sql += QStringLiteral(" WHERE ") + filter;
        sql += QStringLiteral(" ORDER BY ") + order;
        const QList<int> forward = forwardKeys(*f->db, sql);
        QVERIFY(forward.size() > 500);

        auto rs = f->db->OpenRecordset(sql, dao::dbOpenDynaset, dao::dbReadOnly);
        rs->MoveLast();
        QCOMPARE(rs->RecordCount(), forward.size());
        QCOMPARE(rs->AbsolutePosition(), forward.size() - 1);
        QList<int> backward;
        for (; !rs->BOF(); rs->MovePrevious()) {
            QCOMPARE(rs->AbsolutePosition(), forward.size() - 1 - backward.size());
            backward.prepend(rs->value(QStringLiteral("VisitID")).toInt32());
        }
        QCOMPARE(backward, forward);
    }

    // A count is kept while the file is unchanged, and made again after any change: one of
    // another desk's, or one of this connection's.
    void countAfterAChange_data() {
        QTest::addColumn<bool>("otherDesk");
        QTest::newRow("another desk adds a visit") << true;
        QTest::newRow("this connection adds a visit") << false;
    }
    void countAfterAChange() {
        QFETCH(bool, otherDesk);
        const QString sql =
            QStringLiteral("SELECT VisitID, DateIn FROM vwVisitsLeft ORDER BY DateIn DESC");
        const auto countNow = [&] {
            auto rs = f->db->OpenRecordset(sql, dao::dbOpenDynaset, dao::dbReadOnly);
            return countAheadOf(*rs);
        };
        const int before = countNow();
        QCOMPARE(countNow(), before);
        auto writer = otherDesk ? f->reopen() : f->db;
        writer->Execute(QStringLiteral("INSERT INTO Visits (VisitorID, HostID, DateIn, TimeIn, "
                                       "Archive) VALUES (1, 1, #2/Feb/2021#, #08:00#, True)"));
        QCOMPARE(countNow(), before + 1);
        writer->Execute(QStringLiteral("DELETE * FROM Visits WHERE DateIn = #2/Feb/2021#"));
        QCOMPARE(countNow(), before);
    }

    // After the count, positions in the middle are read from the nearer end; bookmarks of
    // rows read from the end work on a clone; a find from the end goes back across the gap.
    void positionsAfterTheCount() {
        const QString sql =
            QStringLiteral("SELECT VisitID, DateIn FROM vwVisitsLeft ORDER BY DateIn DESC");
        const QList<int> forward = forwardKeys(*f->db, sql);
        auto rs = f->db->OpenRecordset(sql, dao::dbOpenDynaset, dao::dbReadOnly);
        QCOMPARE(countAheadOf(*rs), forward.size());
        QVERIFY2(rowsOf(*rs).known() == forward.size(), "counted without a walk");
        const int n = int(forward.size());
        rs->MoveLast();
        QVERIFY2(!rowsOf(*rs).keyKnown(n / 2), "the last row reached without reading the middle");
        QByteArray mark;
        for (int pos : {n - 1, n - 40, 100, n - 3000, 2500, n / 2, n - 2}) {
            rs->setAbsolutePosition(pos);
            QCOMPARE(rs->AbsolutePosition(), pos);
            QCOMPARE(rs->value(QStringLiteral("VisitID")).toInt32(), forward[pos]);
            if (pos == n - 40)
                mark = rs->Bookmark();
        }
        auto clone = rs->Clone();
        clone->setBookmark(mark);
        QCOMPARE(clone->AbsolutePosition(), n - 40);
        QCOMPARE(clone->value(QStringLiteral("VisitID")).toInt32(), forward[n - 40]);
        rs->MoveLast();
        rs->FindPrevious(QStringLiteral("VisitID = %1").arg(forward[7]));
        QCOMPARE(rs->AbsolutePosition(), 7);
        rs->FindLast(QStringLiteral("VisitID = %1").arg(forward[n / 2 + 1]));
        QCOMPARE(rs->AbsolutePosition(), n / 2 + 1);
        rs->MoveLast();
        rs->MoveNext();
        QVERIFY(rs->EOF());
        rs->FindNext(QStringLiteral("VisitID = %1").arg(forward[5]));
        QVERIFY(rs->NoMatch()); // nothing lies after the end
    }

    // A visit added by another desk after the count: the list still holds every row once.
    void rowAddedAfterTheCount() {
        const QString sql =
            QStringLiteral("SELECT VisitID, DateIn FROM vwVisitsLeft ORDER BY DateIn DESC");
        auto rs = f->db->OpenRecordset(sql, dao::dbOpenDynaset, dao::dbReadOnly);
        const int counted = countAheadOf(*rs);
        QVERIFY(counted > 0);
        auto other = f->reopen();
        other->Execute(QStringLiteral("INSERT INTO Visits (VisitorID, HostID, DateIn, TimeIn, "
                                      "Archive) VALUES (1, 1, '2020-01-20', '09:00:00', -1)"));
        rs->setAbsolutePosition(counted - 1); // the tail, read after the change
        QList<int> seen;
        for (rs->MoveFirst(); !rs->EOF(); rs->MoveNext())
            seen << rs->value(QStringLiteral("VisitID")).toInt32();
        const QList<int> forward = forwardKeys(*f->db, sql);
        QCOMPARE(QSet<int>(seen.begin(), seen.end()).size(), seen.size());
        QCOMPARE(seen, forward);
        other->Execute(QStringLiteral("DELETE FROM Visits WHERE DateIn = '2020-01-20' AND "
                                      "TimeIn = '09:00:00'"));
    }
};

QTEST_GUILESS_MAIN(TestTail)
#include "tst_dao_tail.moc"

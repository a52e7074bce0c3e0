// Lazy rows over a large ordered list: opening reads a first chunk only, walking reads
// each row once in the right order (ties and Nulls across chunk boundaries included),
// random positions and bookmarks reach the right rows, and the value cache stays bounded.
#include "DaoTestFile.h"
#include "FileRecordset.h"

#include <QSet>

using namespace daotest;

namespace {

// Archived visits added in initTestCase; the view then holds kVisits + 3 rows, as
// walkingReadsEveryRowOnceInOrder checks.
constexpr int kVisits = 30000;

// Reaches the row set behind a recordset, so tests can see how many keys are known and how many
// rows are cached. A reference dynamic_cast throws std::bad_cast if the recordset is of another
// kind, which fails the test.
const dao::detail::RowSet& rowsOf(const dao::Recordset& rs) {
    return dynamic_cast<const dao::detail::RowSet&>(
        *dynamic_cast<const dao::detail::FileRecordset&>(rs).rowSet());
}

} // namespace

class TestPaging : public QObject {
    Q_OBJECT

    std::unique_ptr<File> f;

private slots:
    // Built once for the class. changesShowOnTheNextRead, the last slot, deletes a row; QTest runs
    // slots in declaration order, so earlier tests see all kVisits + 3 rows.
    void initTestCase() {
        f = std::make_unique<File>();
        addArchivedVisits(*f->db, kVisits, 97);
        // Indexes on DateOut and on (DateOut, DateIn) back the nullable and two-term orders; both
        // statements go straight to the database.
        f->db->Execute(QStringLiteral("CREATE INDEX ixVisitsDateOut ON Visits (DateOut); "
                                      "CREATE INDEX ixVisitsOutIn ON Visits (DateOut, DateIn)"),
                       dao::dbSQLPassThrough);
    }
    void cleanupTestCase() { f.reset(); }

    void openingReadsOneChunk() {
        auto rs = f->db->OpenRecordset(
            QStringLiteral("SELECT VisitID, VTIndicator, VisitorName, CompanyName, HostName, "
                           "DateIn, TimeIn, DateOut, TimeOut, BookoutMode \r\nFROM "
                           "vwVisitsHistory\r\nORDER BY DateIn DESC;"),
            dao::dbOpenDynaset, dao::dbReadOnly);
        // 40 moves stay within the first chunk, so at most 512 keys may be known afterwards.
        for (int i = 0; i < 40; ++i)
            rs->MoveNext();
        QVERIFY2(rowsOf(*rs).known() <= 512, qPrintable(QString::number(rowsOf(*rs).known())));
        // RecordCount counts rows reached: the first row plus 40 moves gives 41.
        QCOMPARE(rs->RecordCount(), 41);
    }

    // The chunked column says whether, after 100 moves, the rows are still read chunk by chunk
    // (true) or every key has already been read in one pass (false).
    void walkingReadsEveryRowOnceInOrder_data() {
        QTest::addColumn<QString>("order");
        QTest::addColumn<bool>("chunked");
        QTest::newRow("date descending") << QStringLiteral("DateIn DESC") << true;
        QTest::newRow("date ascending") << QStringLiteral("DateIn") << true;
        QTest::newRow("nullable descending") << QStringLiteral("DateOut DESC") << true;
        QTest::newRow("nullable ascending") << QStringLiteral("DateOut") << true;
        QTest::newRow("two terms") << QStringLiteral("DateOut DESC, DateIn DESC") << true;
        QTest::newRow("sorted in part") << QStringLiteral("DateOut DESC, DateIn") << false;
        QTest::newRow("sorted by the database") << QStringLiteral("VisitorName, DateIn") << false;
    }

    void walkingReadsEveryRowOnceInOrder() {
        QFETCH(QString, order);
        QFETCH(bool, chunked);
        auto rs = f->db->OpenRecordset(
            QStringLiteral("SELECT VisitID, VisitorName, DateIn, DateOut FROM vwVisitsHistory "
                           "ORDER BY ") +
                order,
            dao::dbOpenDynaset, dao::dbReadOnly);
        // Opening reads the first rows only; past them comes the next chunk, or every key in
        // one pass when the database sorts the rows itself.
        QVERIFY(rowsOf(*rs).known() < kVisits);
        for (int i = 0; i < 100; ++i)
            rs->MoveNext();
        // A chunked walk still knows fewer than kVisits keys after 100 moves; a one-pass read
        // already knows them all, so the comparison turns false.
        QCOMPARE(rowsOf(*rs).known() < kVisits, chunked);
        rs->MoveFirst();
        // Only the reference's count is used, so its VisitID tie-breaker never has to agree with
        // the tie order of the recordset under test.
        auto reference =
            f->db->OpenRecordset(QStringLiteral("SELECT VisitID FROM vwVisitsHistory ORDER BY ") +
                                     order + QStringLiteral(", VisitID"),
                                 dao::dbOpenSnapshot);
        // MoveLast is needed because RecordCount counts only rows reached.
        reference->MoveLast();
        const int total = reference->RecordCount();
        QCOMPARE(total, kVisits + 3);
        QSet<int> seen;
        QList<kv::Value> prev;
        const QStringList terms = order.split(QStringLiteral(", "));
        int n = 0;
        qint64 mostCached = 0;
        for (; !rs->EOF(); rs->MoveNext(), ++n) {
            const int key = rs->value(QStringLiteral("VisitID")).toInt32();
            QVERIFY2(!seen.contains(key), "a row came twice");
            seen.insert(key);
            // Keys sorted by the same terms must compare the same way.
            QList<kv::Value> cur;
            for (const QString& t : terms)
                cur << rs->value(t.section(QLatin1Char(' '), 0, 0));
            if (!prev.isEmpty()) {
                for (int i = 0; i < terms.size(); ++i) {
                    const bool desc = terms[i].endsWith(QLatin1String("DESC"));
                    // A Null becomes an empty string, so two Nulls compare equal and the check
                    // moves on to the next term.
                    const QString a =
                        prev[i].isNull()
                            ? QString()
                            : prev[i].toDateTime().toString(Qt::ISODate) + prev[i].toText();
                    const QString b = cur[i].isNull() ? QString()
                                                      : cur[i].toDateTime().toString(Qt::ISODate) +
                                                            cur[i].toText();
                    // Equal values defer to the next term; the first term that differs decides the
                    // order, and the loop then breaks.
                    if (a == b)
                        continue;
                    // Nulls come first when ascending and last when descending. For example, in
                    // DateOut ascending a Null followed by a date passes, because prev is Null and
                    // nullsFirst is true.
                    const bool nullsFirst = !desc;
                    bool ok;
                    if (prev[i].isNull() || cur[i].isNull())
                        ok = prev[i].isNull() == nullsFirst;
                    else
                        ok = desc ? QString::compare(a, b, Qt::CaseInsensitive) > 0
                                  : QString::compare(a, b, Qt::CaseInsensitive) < 0;
                    QVERIFY2(ok, qPrintable(QStringLiteral("out of order at row %1").arg(n)));
                    break;
                }
            }
            prev = cur;
            // The peak, not the final figure, is what must stay within the cache bound.
            mostCached = std::max(mostCached, rowsOf(*rs).cachedRows());
        }
        // Together with the duplicate check, reaching the reference count means every row came
        // exactly once.
        QCOMPARE(n, total);
        // 4096 cached rows at most, while the walk covers kVisits + 3 rows.
        QVERIFY2(mostCached <= 4096, qPrintable(QString::number(mostCached)));
    }

    void randomPositionsAndBookmarks() {
        const QString sql = QStringLiteral("SELECT VisitID, DateIn FROM vwVisitsHistory ORDER BY "
                                           "DateIn DESC");
        auto rs = f->db->OpenRecordset(sql, dao::dbOpenDynaset, dao::dbReadOnly);
        // Same SQL and kind, walked forward once to record the key at each position.
        auto reference = f->db->OpenRecordset(sql, dao::dbOpenDynaset, dao::dbReadOnly);
        QList<int> all;
        for (; !reference->EOF(); reference->MoveNext())
            all << reference->value(QStringLiteral("VisitID")).toInt32();
        // Far ahead first (reads keys on the way), then around, as a scrolling grid asks.
        const QList<int> positions{25000, 3, 29990, 12345, 12346, 12300, 0, kVisits + 2};
        QByteArray mark;
        for (int pos : positions) {
            rs->setAbsolutePosition(pos);
            QCOMPARE(rs->AbsolutePosition(), pos);
            QCOMPARE(rs->value(QStringLiteral("VisitID")).toInt32(), all[pos]);
            // The bookmark is taken mid-list, after the far jumps, and is checked later on a
            // clone.
            if (pos == 12345)
                mark = rs->Bookmark();
        }
        auto clone = rs->Clone();
        clone->setBookmark(mark);
        QCOMPARE(clone->AbsolutePosition(), 12345);
        QCOMPARE(clone->value(QStringLiteral("VisitID")).toInt32(), all[12345]);
        rs->MoveLast();
        QCOMPARE(rs->RecordCount(), all.size());
        // The search runs from the last row back across nearly the whole list and must stop at
        // position 7.
        rs->FindPrevious(QStringLiteral("VisitID = %1").arg(all[7]));
        QCOMPARE(rs->AbsolutePosition(), 7);
    }

    void changesShowOnTheNextRead() {
        auto rs = f->db->OpenRecordset(
            QStringLiteral("SELECT VisitID, VehicleReg FROM Visits ORDER BY DateIn"));
        rs->setAbsolutePosition(5000);
        const int key = rs->value(QStringLiteral("VisitID")).toInt32();
        // The change goes through the same database while the recordset stays on row 5000; the
        // next value read must show it.
        f->db->Execute(
            QStringLiteral("UPDATE Visits SET VehicleReg = \"NEW 1\" WHERE VisitID = %1").arg(key));
        QCOMPARE(rs->value(QStringLiteral("VehicleReg")).toText(), QStringLiteral("NEW 1"));
        f->db->Execute(QStringLiteral("DELETE * FROM Visits WHERE VisitID = %1").arg(key));
        QVERIFY(rs->value(QStringLiteral("VehicleReg")).isNull()); // a deleted row reads Null
        // A deleted row keeps its place, so the positions of later rows do not shift.
        QCOMPARE(rs->AbsolutePosition(), 5000);
    }
};

QTEST_GUILESS_MAIN(TestPaging)
#include "tst_dao_paging.moc"

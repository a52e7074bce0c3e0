// Reading through recordsets: moves, typed fields, counts, bookmarks and clones, and the
// filter, sort and find operations the lists use.
#include "DaoTestFile.h"

using namespace daotest;
using dao::Recordset;

class TestRecordset : public QObject {
    Q_OBJECT

    std::unique_ptr<File> f;

    // Defaults to a dynaset with no options, the kind most tests here need.
    std::unique_ptr<Recordset> open(const QString& sql, int type = dao::dbOpenDynaset,
                                    int options = 0) {
        return f->db->OpenRecordset(sql, type, options);
    }
    // Returns an empty list for a recordset with no rows, because MoveFirst there raises
    // NoCurrentRecord. Otherwise it walks from the first row to EOF, leaving the recordset past
    // the end.
    static QList<int> keys(Recordset& rs, const QString& field) {
        QList<int> out;
        if (rs.BOF() && rs.EOF())
            return out;
        for (rs.MoveFirst(); !rs.EOF(); rs.MoveNext())
            out << rs.value(field).toInt32();
        return out;
    }

private slots:
    // Each test gets a fresh file, so the rows and positions below do not depend on test order,
    // and closedObjectsRefuse may close the database.
    void init() { f = std::make_unique<File>(); }
    void cleanup() { f.reset(); }

    void fieldsReadBackTyped() {
        auto rs = open(QStringLiteral("SELECT * FROM Visits WHERE VisitID = 1;"));
        QCOMPARE(rs->field(QStringLiteral("VisitID")).Type(), int(dao::dbLong));
        QCOMPARE(rs->field(QStringLiteral("DateIn")).Type(), int(dao::dbDate));
        // TimeIn holds only a time, so its value is that time on 30 Dec 1899, the zero day of the
        // date type.
        QCOMPARE(rs->field(QStringLiteral("TimeIn")).Type(), int(dao::dbDate));
        QCOMPARE(rs->field(QStringLiteral("Archive")).Type(), int(dao::dbBoolean));
        QCOMPARE(rs->field(QStringLiteral("Score")).Type(), int(dao::dbDouble));
        // A lowercase name finds VehicleReg, so field names match regardless of case.
        QCOMPARE(rs->field(QStringLiteral("vehiclereg")).Type(), int(dao::dbText));
        QCOMPARE(rs->value(QStringLiteral("VisitID")), kv::Value(1));
        QCOMPARE(rs->value(QStringLiteral("DateIn")), kv::Value(QDate(2026, 12, 7)));
        QCOMPARE(rs->value(QStringLiteral("TimeIn")),
                 kv::Value(QDateTime(QDate(1899, 12, 30), QTime(9, 15))));
        QCOMPARE(rs->value(QStringLiteral("Archive")), kv::Value(true));
        QCOMPARE(rs->value(QStringLiteral("Score")), kv::Value(1.5));
        QCOMPARE(rs->value(QStringLiteral("VehicleReg")), kv::Value("AB12 CDE"));
        QCOMPARE(rs->field(0).Name(), QStringLiteral("VisitID"));
        // An index past the columns and an unknown name are both ItemNotFound.
        QCOMPARE(errorOf([&] { rs->field(99); }), dao::err::ItemNotFound);
        QCOMPARE(errorOf([&] { rs->field(QStringLiteral("Nope")); }), dao::err::ItemNotFound);

        auto view = open(QStringLiteral("SELECT DateIn, DateOut FROM vwVisitsHistory "
                                        "ORDER BY VisitID"));
        QCOMPARE(view->field(0).Type(), int(dao::dbDate)); // declared type seen through a view
        QCOMPARE(view->value(QStringLiteral("DateIn")), kv::Value(QDate(2026, 12, 7)));

        auto booking = open(QStringLiteral("SELECT CreateDate FROM Bookings"));
        // CreateDate keeps both its date and its time.
        QCOMPARE(booking->value(QStringLiteral("CreateDate")),
                 kv::Value(QDateTime(QDate(2026, 12, 1), QTime(8, 30))));
    }

    void movesAndBoundaries() {
        auto rs = open(QStringLiteral("SELECT VisitID FROM Visits ORDER BY VisitID"));
        QVERIFY(!rs->BOF() && !rs->EOF());
        QCOMPARE(rs->AbsolutePosition(), 0);
        // Stepping back from the first row sets BOF and position -1. Reading a value or stepping
        // back again then raises NoCurrentRecord.
        rs->MovePrevious();
        QVERIFY(rs->BOF());
        QCOMPARE(rs->AbsolutePosition(), -1);
        QCOMPARE(errorOf([&] { rs->value(QStringLiteral("VisitID")); }), dao::err::NoCurrentRecord);
        QCOMPARE(errorOf([&] { rs->MovePrevious(); }), dao::err::NoCurrentRecord);
        // From BOF, MoveNext returns to the first row, VisitID 1.
        rs->MoveNext();
        QCOMPARE(rs->value(QStringLiteral("VisitID")).toInt32(), 1);
        rs->MoveLast();
        QCOMPARE(rs->value(QStringLiteral("VisitID")).toInt32(), 4);
        rs->MoveNext();
        QVERIFY(rs->EOF());
        QCOMPARE(errorOf([&] { rs->MoveNext(); }), dao::err::NoCurrentRecord);
        rs->MovePrevious();
        QCOMPARE(rs->value(QStringLiteral("VisitID")).toInt32(), 4);
        rs->setAbsolutePosition(1);
        QCOMPARE(rs->value(QStringLiteral("VisitID")).toInt32(), 2);
        // Four rows give valid positions 0 to 3, so position 10 is refused as InvalidArgument.
        QCOMPARE(errorOf([&] { rs->setAbsolutePosition(10); }), dao::err::InvalidArgument);

        auto empty = open(QStringLiteral("SELECT * FROM Visits WHERE VisitID = 0;"));
        QVERIFY(empty->BOF() && empty->EOF());
        QCOMPARE(empty->RecordCount(), 0);
        QCOMPARE(errorOf([&] { empty->MoveFirst(); }), dao::err::NoCurrentRecord);
    }

    void recordCountIsRowsReached() {
        auto rs = open(QStringLiteral("SELECT VisitID FROM Visits ORDER BY DateIn DESC"));
        // 1 after opening, 2 after one move, and the full 4 only after MoveLast.
        QCOMPARE(rs->RecordCount(), 1);
        rs->MoveNext();
        QCOMPARE(rs->RecordCount(), 2);
        rs->MoveLast();
        QCOMPARE(rs->RecordCount(), 4);
    }

    void forwardOnlyRefusesGoingBack() {
        auto rs = open(QStringLiteral("SELECT VisitID FROM Visits"), dao::dbOpenForwardOnly);
        rs->MoveNext();
        // A forward-only set refuses going back, returning to the first row and cloning, and it
        // cannot be written to.
        QCOMPARE(errorOf([&] { rs->MovePrevious(); }), dao::err::InvalidOperation);
        QCOMPARE(errorOf([&] { rs->MoveFirst(); }), dao::err::InvalidOperation);
        QCOMPARE(errorOf([&] { rs->Clone(); }), dao::err::InvalidOperation);
        QVERIFY(!rs->Updatable());
    }

    void bookmarksWorkAcrossClones() {
        auto rs = open(QStringLiteral("SELECT VisitID, VisitorName FROM vwVisitsHistory "
                                      "ORDER BY DateIn DESC"));
        rs->MoveNext();
        const QByteArray second = rs->Bookmark();
        const int key = rs->value(QStringLiteral("VisitID")).toInt32();
        auto copy = rs->Clone();
        copy->MoveLast();
        // A bookmark taken on the original positions the clone on the same row.
        copy->setBookmark(second);
        QCOMPARE(copy->value(QStringLiteral("VisitID")).toInt32(), key);
        const QByteArray last = [&] {
            copy->MoveLast();
            return copy->Bookmark();
        }();
        rs->setBookmark(last);
        // The view holds three of the four visits, so the last row sits at position 2.
        QCOMPARE(rs->AbsolutePosition(), 2);
        // Bytes that did not come from Bookmark are refused as NotABookmark.
        QCOMPARE(errorOf([&] { rs->setBookmark(QByteArray("junk")); }), dao::err::NotABookmark);
    }

    void filterAndSort_data() {
        QTest::addColumn<QString>("sql");
        // A step prefixed "F:" sets the text after it as a filter; one prefixed "S:" sets it as
        // the sort.
        QTest::addColumn<QStringList>("steps"); // "F:cond" filter, "S:order" sort
        QTest::addColumn<QList<int>>("expected");
        const QString history = QStringLiteral(
            "SELECT VisitID, VisitorName, CompanyName, DateIn FROM vwVisitsHistory\r\n"
            "ORDER BY DateIn DESC;");
        QTest::newRow("filter keeps the order")
            << history << QStringList{QStringLiteral("F:(CompanyName=\"acme\")")}
            << QList<int>{1, 2};
        QTest::newRow("filter on filter narrows")
            << history
            << QStringList{QStringLiteral("F:(CompanyName=\"ACME\")"),
                           QStringLiteral("F:(NOT VisitorName=\"ann archer\")")}
            << QList<int>{2};
        QTest::newRow("sort then filter") << history
                                          << QStringList{QStringLiteral("S:VisitorName DESC"),
                                                         QStringLiteral("F:(DateIn>=#1/Jan/2026#)")}
                                          << QList<int>{2, 1};
        QTest::newRow("filter with a date")
            << history << QStringList{QStringLiteral("F:(DateIn=#7/Dec/2026#)")} << QList<int>{1};
        QTest::newRow("sort ascending")
            << history << QStringList{QStringLiteral("S:CompanyName")} << QList<int>{1, 2, 4};
    }

    void filterAndSort() {
        QFETCH(QString, sql);
        QFETCH(QStringList, steps);
        QFETCH(QList<int>, expected);
        std::unique_ptr<Recordset> rs = open(sql, dao::dbOpenDynaset, dao::dbReadOnly);
        for (const QString& step : steps) {
            // Each step sets a filter or sort on a clone and opens a new recordset from it, which
            // replaces rs, so the next step narrows or re-sorts that result.
            auto copy = rs->Clone();
            if (step.startsWith(QLatin1String("F:")))
                copy->setFilter(step.mid(2));
            else
                copy->setSort(step.mid(2));
            // The previous recordset is freed here and the clone at the end of the step, so the
            // new recordset must stand on its own.
            rs = copy->OpenRecordset();
        }
        QCOMPARE(keys(*rs, QStringLiteral("VisitID")), expected);
    }

    void findMovesOrSetsNoMatch() {
        auto rs = open(QStringLiteral("SELECT VisitID, VisitorName, DateIn FROM vwVisitsHistory "
                                      "ORDER BY DateIn DESC"));
        // * is the LIKE wildcard here, so this matches names ending in "brown".
        rs->FindFirst(QStringLiteral("VisitorName LIKE \"*brown\""));
        QVERIFY(!rs->NoMatch());
        QCOMPARE(rs->value(QStringLiteral("VisitID")).toInt32(), 2);
        rs->FindNext(QStringLiteral("VisitorName LIKE \"*brown\""));
        // No further match sets NoMatch and leaves the current row where it was.
        QVERIFY(rs->NoMatch());
        QCOMPARE(rs->value(QStringLiteral("VisitID")).toInt32(), 2); // stays put
        // FindLast searches from the end: row 4 is the last one dated before 1 Dec 2026.
        rs->FindLast(QStringLiteral("DateIn < #1/Dec/2026#"));
        QCOMPARE(rs->value(QStringLiteral("VisitID")).toInt32(), 4);
        // From row 4, the search goes back to row 2, the nearest row dated after 1 Dec 2026.
        rs->FindPrevious(QStringLiteral("DateIn > #1/Dec/2026#"));
        QCOMPARE(rs->value(QStringLiteral("VisitID")).toInt32(), 2);
        rs->FindFirst(QStringLiteral("VisitorName = \"nobody\""));
        QVERIFY(rs->NoMatch());
    }

    void rowsWithoutKeyStillNavigate() {
        // A grouped query has no row key, so it is not updatable, yet moves, finds and bookmarks
        // still work.
        auto rs = open(QStringLiteral("SELECT CompanyID, count(*) AS N FROM Visitor GROUP BY "
                                      "CompanyID ORDER BY CompanyID"));
        QVERIFY(!rs->Updatable());
        QCOMPARE(keys(*rs, QStringLiteral("N")), (QList<int>{2, 1, 1}));
        rs->FindFirst(QStringLiteral("N = 1"));
        // CompanyID 2 is the first group with a single visitor.
        QCOMPARE(rs->value(QStringLiteral("CompanyID")).toInt32(), 2);
        rs->MoveFirst();
        const QByteArray bm = rs->Bookmark();
        rs->MoveLast();
        rs->setBookmark(bm);
        QCOMPARE(rs->value(QStringLiteral("CompanyID")).toInt32(), 1);
    }

    void closedObjectsRefuse() {
        auto rs = open(QStringLiteral("SELECT * FROM Visits"));
        rs->Close();
        QVERIFY(!rs->isOpen());
        QCOMPARE(errorOf([&] { rs->MoveNext(); }), dao::err::ObjectClosed);
        auto other = open(QStringLiteral("SELECT * FROM Visits"));
        // Closing the database also closes recordsets opened on it, so other refuses moves with
        // ObjectClosed.
        f->db->Close();
        QCOMPARE(errorOf([&] { other->MoveNext(); }), dao::err::ObjectClosed);
    }
};

QTEST_GUILESS_MAIN(TestRecordset)
#include "tst_dao_recordset.moc"

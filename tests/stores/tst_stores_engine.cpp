// What the program relies on from the engine, run on the data file and on the server from
// one body: text compared without regard to case, the Jet dialect, the AutoNumber known at
// AddNew, long lists read lazily in order, finds, filters, bookmarks, transactions and
// the errors the program's boxes tell apart.

#include "FileRecordset.h"
#include "TestServer.h"

#include <QSet>
#include <QTest>

using namespace testsupport;

namespace {

// Each data-driven test calls this first, so the store name is always the first column a test
// fetches.
void addStoreColumn() {
    QTest::addColumn<QString>("store");
}

// A company, a visitor and a visit type, and n visits on successive days from 1/1/2026,
// two per day for the even days so that the list order has ties.
void fill(dao::Database& db, int visits) {
    // The company, visitor and visit type each get the first key of their table, which is why
    // later tests can write VisitorID 1 and VTID 1.
    const qint32 company = addRow(db, QStringLiteral("vwCompanies"), QStringLiteral("CompanyID"),
                                  {{QStringLiteral("CompanyName"), QStringLiteral("Müller GmbH")}});
    const qint32 visitor =
        addRow(db, QStringLiteral("vwVisitorsByCompany"), QStringLiteral("VisitorID"),
               {{QStringLiteral("VisitorName"), QStringLiteral("Jürgen Öz")},
                {QStringLiteral("CompanyID"), company}});
    addRow(db, QStringLiteral("vwVisitTypes"), QStringLiteral("VTID"),
           {{QStringLiteral("VTIndicator"), QStringLiteral("C")},
            {QStringLiteral("VTName"), QStringLiteral("Contractor")}});
    // Rows are sent as multi-row INSERT statements of at most 500 values. With visits 0 the loop
    // never runs and no Visits row is written.
    QStringList values;
    for (int i = 0; i < visits; ++i) {
        // Integer division pairs the rows. i = 0 and 1 fall on 1/1/2026, 2 and 3 on 1/2, and so
        // on, so with 10 visits the days run from 1/1 to 1/5.
        const QDate day = QDate(2026, 1, 1).addDays(i / 2);
        // Each row differs in several ways. TimeIn minutes run 00 to 59 and then repeat. Archive
        // is False when i is a multiple of 3, which gives i = 0, 3, 6 and 9 out of ten. VehicleReg
        // is "R" followed by i, from R0 up.
        values << QStringLiteral("(%1, 1, #%2#, #10:%3:00#, %4, \"R%5\")")
                      .arg(visitor)
                      .arg(day.toString(Qt::ISODate))
                      .arg(i % 60, 2, 10, QLatin1Char('0'))
                      .arg(i % 3 == 0 ? QStringLiteral("False") : QStringLiteral("True"))
                      .arg(i);
        // The batch is flushed when it reaches 500 values or at the last row, so a count that is
        // not a multiple of 500 still writes its remainder.
        if (values.size() == 500 || i == visits - 1) {
            db.Execute(QStringLiteral("INSERT INTO Visits (VisitorID, VTID, DateIn, TimeIn, "
                                      "Archive, VehicleReg) VALUES ") +
                           values.join(QStringLiteral(", ")),
                       dao::dbFailOnError);
            values.clear();
        }
    }
}

// The function returns the DaoError number, or 0 when fn throws nothing. Exceptions of any other
// type are not caught here and pass through to the test.
int errorOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const dao::DaoError& e) {
        return e.number();
    }
    return 0;
}

// The cast is to a reference, so a recordset that is not a FileRecordset throws std::bad_cast
// instead of yielding a count.
qint64 rowsRead(const dao::Recordset& rs) {
    return dynamic_cast<const dao::detail::FileRecordset&>(rs).rowSet()->known();
}

} // namespace

class TestStoresEngine : public QObject {
    Q_OBJECT

private slots:
    // Counts of rows that Jet statements select, the same on both stores.
    void jetDialect_data() {
        addStoreColumn();
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("count");
        // The counts hold for fill(*db, 10), with rows R0 to R9 and keys 1 to 10. Some traces:
        // #1/3/2026# matches i = 4 and 5. The range 1/1 to 1/2 matches i = 0 to 3. 10:05 matches
        // only i = 5. "r1*" matches only R1, since there is no R10. Mod 5 matches keys 5 and 10.
        // "R%" finds nothing, because % is not a wildcard in Jet.
        const QList<std::tuple<const char*, const char*, int>> cases = {
            {"date literal", "DateIn = #1/3/2026#", 2},
            {"date literal, day first spelled", "DateIn = #3/Jan/2026#", 2},
            {"date range", "DateIn BETWEEN #2026-01-01# AND #2026-01-02#", 4},
            {"time literal", "TimeIn = #10:05:00#", 1},
            {"boolean true", "Archive = True", 6},
            {"boolean false", "Archive = False", 4},
            {"like star, other case", "VehicleReg Like \"r1*\"", 1},
            {"like question mark", "VehicleReg Like \"R?\"", 10},
            {"like digit", "VehicleReg Like \"R#\"", 10},
            {"like set", "VehicleReg Like \"R[1-3]\"", 3},
            {"like not in set", "VehicleReg Like \"R[!1-3]\"", 7},
            {"not like", "VehicleReg Not Like \"R[1-3]\"", 7},
            {"like percent is literal", "VehicleReg Like \"R%\"", 0},
            {"concatenation", "VehicleReg & \"x\" = \"r2X\"", 1},
            {"text ignores case", "VehicleReg = \"r7\"", 1},
            {"mod", "VisitID Mod 5 = 0", 2},
        };
        // Every case runs once per store, with rows named like "file: mod".
        for (const char* store : kStores)
            for (const auto& [name, where, count] : cases)
                QTest::addRow("%s: %s", store, name) << store << where << count;
    }
    void jetDialect() {
        QFETCH(QString, store);
        QFETCH(QString, where);
        QFETCH(int, count);
        StoreDatabase stores;
        KV_OPEN_STORE(db, stores, store);
        fill(*db, 10);
        // rowsOf is compared with a one-element list, so the count comes back as text, as a single
        // row of one column.
        QCOMPARE(rowsOf(*db, "SELECT count(*) AS n FROM Visits WHERE " + where),
                 QStringList{QString::number(count)});
    }

    // TOP n keeps every row tied with the last; PERCENT rounds up; DELETE * deletes.
    void topAndDelete_data() {
        addStoreColumn();
        for (const char* store : kStores)
            QTest::newRow(store) << store;
    }
    void topAndDelete() {
        QFETCH(QString, store);
        StoreDatabase stores;
        KV_OPEN_STORE(db, stores, store);
        fill(*db, 10);
        // With ten rows, the first three in DateIn order are i = 0 and 1 on 1/1 and i = 2 on 1/2.
        // i = 3 ties with i = 2 on that day, so four rows come back.
        QCOMPARE(rowsOf(*db, "SELECT TOP 3 VisitID FROM Visits ORDER BY DateIn").size(), 4);
        // 25 percent of 10 rows is 2.5, which rounds up to 3.
        QCOMPARE(rowsOf(*db, "SELECT TOP 25 PERCENT VisitID FROM Visits ORDER BY VisitID").size(),
                 3);
        db->Execute(QStringLiteral("DELETE * FROM Visits WHERE DateIn = #1/1/2026#"),
                    dao::dbFailOnError);
        // The rows deleted on 1/1/2026 are i = 0 and 1, so two are affected and eight remain.
        QCOMPARE(db->RecordsAffected(), 2);
        QCOMPARE(rowsOf(*db, "SELECT count(*) FROM Visits"), QStringList{"8"});
    }

    // Names differing only in case (also beyond ASCII) are one name: found, sorted together,
    // and refused by a unique index.
    void textWithoutCase_data() {
        addStoreColumn();
        for (const char* store : kStores)
            QTest::newRow(store) << store;
    }
    void textWithoutCase() {
        QFETCH(QString, store);
        StoreDatabase stores;
        KV_OPEN_STORE(db, stores, store);
        fill(*db, 1);
        // fill stores "Müller GmbH". The all-capitals spelling must find it, so the comparison
        // folds case for Ü as well as for ASCII letters.
        QCOMPARE(rowsOf(*db, "SELECT CompanyName FROM vwCompanies WHERE CompanyName = "
                             "\"MÜLLER GMBH\""),
                 QStringList{"Müller GmbH"});
        auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM vwCompanies"));
        rs->AddNew();
        rs->setValue(QStringLiteral("CompanyName"), QStringLiteral("müller gmbh"));
        // The unique index on CompanyName must treat the lower-case spelling as the existing name.
        // CancelUpdate then drops the pending row, so FindFirst runs on a recordset that is not in
        // the middle of an edit.
        QCOMPARE(errorOf([&] { rs->Update(); }), dao::err::DuplicateValue);
        rs->CancelUpdate();
        rs->FindFirst(QStringLiteral("CompanyName Like \"MÜ*\""));
        QVERIFY(!rs->NoMatch());
        rs->Close();
    }

    // The key is known at AddNew, before the row is written, and the row gets that key.
    void autoNumberAtAddNew_data() {
        addStoreColumn();
        for (const char* store : kStores)
            QTest::newRow(store) << store;
    }
    void autoNumberAtAddNew() {
        QFETCH(QString, store);
        StoreDatabase stores;
        KV_OPEN_STORE(db, stores, store);
        fill(*db, 2);
        // Key 0 selects nothing, so the recordset opens empty at EOF. AddNew must still yield a
        // key on it.
        auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM Visits WHERE VisitID = 0"));
        QVERIFY(rs->EOF());
        rs->AddNew();
        const qint64 key = rs->value(QStringLiteral("VisitID")).toInt64();
        // fill(*db, 2) used keys 1 and 2, so the next AutoNumber is 3.
        QCOMPARE(key, 3);
        rs->setValue(QStringLiteral("VisitorID"), 1);
        rs->setValue(QStringLiteral("VTID"), 1);
        rs->setValue(QStringLiteral("DateIn"), QDate(2026, 2, 1));
        // A time-only value is given on 30 December 1899, the day Jet uses as the date part of a
        // time.
        rs->setValue(QStringLiteral("TimeIn"), QDateTime(QDate(1899, 12, 30), QTime(9, 15)));
        rs->setValue(QStringLiteral("Archive"), false);
        rs->Update();
        rs->AddNew(); // a number abandoned stays used
        // Key 4 was handed out by AddNew. After CancelUpdate no row holds it, yet a later row must
        // not reuse it. The query on VisitID >= 3 therefore returns only the row with key 3.
        QCOMPARE(rs->value(QStringLiteral("VisitID")).toInt64(), 4);
        rs->CancelUpdate();
        rs->Close();
        QCOMPARE(rowsOf(*db, "SELECT VisitID, DateIn, Archive FROM Visits WHERE VisitID >= 3"),
                 QStringList{"3|" + kv::Value(QDate(2026, 2, 1)).toText() + "|False"});
        auto again = db->OpenRecordset(QStringLiteral("SELECT * FROM Visits WHERE VisitID = 3"));
        // Reading the row back checks that each store reports the Jet field types and keeps the
        // time of day.
        QCOMPARE(again->field(QStringLiteral("Archive")).Type(), int(dao::dbBoolean));
        QCOMPARE(again->field(QStringLiteral("DateIn")).Type(), int(dao::dbDate));
        QCOMPARE(again->value(QStringLiteral("TimeIn")).toDateTime().time(), QTime(9, 15));
        again->Close();
    }

    // A long list opens reading its first rows only, walks in order across the chunks
    // (ties broken by the key), and answers finds, bookmarks, clones, filters and sorts.
    void longListInOrder_data() {
        addStoreColumn();
        for (const char* store : kStores)
            QTest::newRow(store) << store;
    }
    void longListInOrder() {
        QFETCH(QString, store);
        StoreDatabase stores;
        KV_OPEN_STORE(db, stores, store);
        const int n = 5000;
        fill(*db, n);
        auto rs = db->OpenRecordset(QStringLiteral("SELECT VisitID, DateIn, VehicleReg FROM "
                                                   "Visits ORDER BY DateIn DESC"),
                                    dao::dbOpenDynaset, dao::dbReadOnly);
        // After 40 moves only the first block of the 5000 rows should have been read. rowsRead
        // proves that the whole list was not fetched at open.
        for (int i = 0; i < 40; ++i)
            rs->MoveNext();
        QVERIFY(rowsRead(*rs) < 100);
        rs->MoveFirst();
        qint64 prevKey = 0;
        QDate prevDate;
        int count = 0;
        // In DESC order a later row must have an earlier date, or the same date and a smaller key.
        // Ties on the same day are therefore broken by key descending, across chunk borders too.
        for (; !rs->EOF(); rs->MoveNext(), ++count) {
            const QDate d = rs->value(QStringLiteral("DateIn")).toDateTime().date();
            const qint64 k = rs->value(QStringLiteral("VisitID")).toInt64();
            if (count > 0) {
                QVERIFY2(d < prevDate || (d == prevDate && k < prevKey), qPrintable(d.toString()));
            }
            prevDate = d;
            prevKey = k;
        }
        QCOMPARE(count, n);

        // The find ignores case, so "r4321" finds R4321. That is i = 4321, whose key is i + 1 =
        // 4322.
        rs->FindFirst(QStringLiteral("VehicleReg = \"r4321\""));
        QVERIFY(!rs->NoMatch());
        QCOMPARE(rs->value(QStringLiteral("VisitID")).toInt64(), 4322);
        const QByteArray mark = rs->Bookmark();
        // R4329 to R4322 lie on later days, so in DESC order they come before the current row. The
        // next match after key 4322 is its same-day partner R4320, with key 4321.
        rs->FindNext(QStringLiteral("VehicleReg Like \"R432?\""));
        QVERIFY(!rs->NoMatch());
        QCOMPARE(rs->value(QStringLiteral("VehicleReg")).toText(), QStringLiteral("R4320"));
        auto clone = rs->Clone();
        clone->setBookmark(mark);
        QCOMPARE(clone->value(QStringLiteral("VisitID")).toInt64(), 4322);
        // A failed find sets NoMatch and must leave the current row where it was, at R4320.
        rs->FindNext(QStringLiteral("VehicleReg = \"nowhere\""));
        QVERIFY(rs->NoMatch());
        QCOMPARE(rs->value(QStringLiteral("VehicleReg")).toText(), QStringLiteral("R4320"));

        // The filter takes effect only on recordsets opened from rs afterwards. It keeps i = 0 to
        // 3, which are keys 1 to 4.
        rs->setFilter(QStringLiteral("DateIn < #1/3/2026#"));
        auto filtered = rs->OpenRecordset();
        filtered->setSort(QStringLiteral("VisitID"));
        auto sorted = filtered->OpenRecordset();
        QStringList keys;
        for (; !sorted->EOF(); sorted->MoveNext())
            keys << sorted->value(QStringLiteral("VisitID")).toText();
        QCOMPARE(keys, QStringList({"1", "2", "3", "4"}));
        // The filtered set keeps the DESC date order with ties by key descending, so its rows run
        // 4, 3, 2, 1. The last is key 1, and after MoveLast RecordCount has counted all four.
        filtered->MoveLast();
        QCOMPARE(filtered->RecordCount(), 4);
        QCOMPARE(filtered->value(QStringLiteral("VisitID")).toInt64(), 1);
    }

    // Rows whose order value is Null come first ascending and last descending, each row
    // once, across the chunks of a long list.
    void nullsInOrder_data() {
        addStoreColumn();
        QTest::addColumn<bool>("descending");
        for (const char* store : kStores) {
            QTest::addRow("%s: ascending", store) << store << false;
            QTest::addRow("%s: descending", store) << store << true;
        }
    }
    void nullsInOrder() {
        QFETCH(QString, store);
        QFETCH(bool, descending);
        StoreDatabase stores;
        KV_OPEN_STORE(db, stores, store);
        const int n = 2500;
        fill(*db, n);
        // Every key that is a multiple of 3 keeps a Null DateOut, which is 833 of the 2500 rows.
        // The Nulls are thus spread through every chunk.
        db->Execute(QStringLiteral("UPDATE Visits SET DateOut = DateIn WHERE VisitID Mod 3 <> 0"),
                    dao::dbFailOnError);
        auto rs = db->OpenRecordset(QStringLiteral("SELECT VisitID, DateOut FROM Visits ORDER BY "
                                                   "DateOut") +
                                        (descending ? QStringLiteral(" DESC") : QString()),
                                    dao::dbOpenDynaset, dao::dbReadOnly);
        // Keys are collected in a set. A size of n at the end means every key was read at least
        // once across the chunks.
        QSet<qint64> seen;
        bool nullSeen = false, valueSeen = false;
        QDate previous;
        for (; !rs->EOF(); rs->MoveNext()) {
            const kv::Value out = rs->value(QStringLiteral("DateOut"));
            seen.insert(rs->value(QStringLiteral("VisitID")).toInt64());
            if (out.isNull()) {
                QVERIFY2(descending || !valueSeen, "a Null after a value, ascending");
                nullSeen = true;
                continue;
            }
            QVERIFY2(!descending || !nullSeen, "a value after a Null, descending");
            valueSeen = true;
            const QDate d = out.toDateTime().date();
            if (previous.isValid())
                QVERIFY(descending ? d <= previous : d >= previous);
            previous = d;
        }
        QCOMPARE(seen.size(), n);
    }

    // A list in the order of a text column, which ignores case, reads each row once across
    // its chunks: "acme 0003" comes between "ACME 0002" and "ACME 0004".
    void textOrderAcrossChunks_data() {
        addStoreColumn();
        for (const char* store : kStores)
            QTest::newRow(store) << store;
    }
    void textOrderAcrossChunks() {
        QFETCH(QString, store);
        StoreDatabase stores;
        KV_OPEN_STORE(db, stores, store);
        const int n = 3000;
        QStringList values;
        // Odd numbers are spelled "acme" and even numbers "ACME". Since case is ignored, the order
        // by name is the order by number.
        for (int i = 1; i <= n; ++i) {
            values << QStringLiteral("(\"%1 %2\")")
                          .arg(i % 2 ? QStringLiteral("acme") : QStringLiteral("ACME"))
                          .arg(i, 4, 10, QLatin1Char('0'));
            // 3000 is a multiple of 500, so the last flush happens at i = 3000 and no remainder is
            // left unsent.
            if (values.size() == 500) {
                db->Execute(QStringLiteral("INSERT INTO Company (CompanyName) VALUES ") +
                                values.join(QStringLiteral(", ")),
                            dao::dbFailOnError);
                values.clear();
            }
        }
        auto rs = db->OpenRecordset(
            QStringLiteral("SELECT CompanyID, CompanyName FROM vwCompanies ORDER BY CompanyName"),
            dao::dbOpenDynaset, dao::dbReadOnly);
        int count = 0;
        for (; !rs->EOF(); rs->MoveNext()) {
            ++count;
            const QString name = rs->value(QStringLiteral("CompanyName")).toText();
            // The five characters "acme " are skipped. The number that follows must equal the
            // row's position in the list, so no row is skipped, repeated or sorted by case.
            QCOMPARE(name.mid(5).toInt(), count);
        }
        QCOMPARE(count, n);
    }

    // A value longer than the server's rows are fetched with in blocks still reads whole,
    // wherever in a long list it is.
    void longValuesAcrossChunks() {
        StoreDatabase stores;
        KV_OPEN_STORE(db, stores, QStringLiteral("server"));
        // These statements are passed straight to the server, as SERIAL, repeat and
        // generate_series show. They are not Jet statements.
        db->Execute(QStringLiteral("CREATE TABLE Notes (NoteID SERIAL PRIMARY KEY, Body TEXT)"),
                    dao::dbSQLPassThrough | dao::dbFailOnError);
        // Row 3000 gets a 300-character body and every other row gets 10, so one long value sits
        // well inside the list.
        db->Execute(QStringLiteral("INSERT INTO Notes (Body) SELECT repeat('x', CASE WHEN i = 3000 "
                                   "THEN 300 ELSE 10 END) FROM generate_series(1, 4000) AS i"),
                    dao::dbSQLPassThrough | dao::dbFailOnError);
        auto rs =
            db->OpenRecordset(QStringLiteral("SELECT NoteID, Body FROM Notes ORDER BY NoteID"),
                              dao::dbOpenDynaset, dao::dbReadOnly);
        int count = 0;
        for (; !rs->EOF(); rs->MoveNext()) {
            ++count;
            // SERIAL numbers the rows 1 to 4000 in insert order, so the key must match the running
            // count.
            QCOMPARE(rs->value(QStringLiteral("NoteID")).toInt32(), count);
            QCOMPARE(rs->value(QStringLiteral("Body")).toText().size(), count == 3000 ? 300 : 10);
        }
        QCOMPARE(count, 4000);
    }

    // Work in a transaction is undone by a rollback, and kept by a commit for another
    // connection to see.
    void transactions_data() {
        addStoreColumn();
        for (const char* store : kStores)
            QTest::newRow(store) << store;
    }
    void transactions() {
        QFETCH(QString, store);
        StoreDatabase stores;
        KV_OPEN_STORE(db, stores, store);
        fill(*db, 1);
        // The transaction is started on workspace 0, the same workspace that opened db.
        dao::Workspace& ws = dao::Engine::instance().workspace(0);
        const QString count = QStringLiteral("SELECT count(*) FROM Visits");
        ws.BeginTrans();
        db->Execute(QStringLiteral("UPDATE Visits SET VehicleReg = \"T1\""), dao::dbFailOnError);
        addRow(*db, QStringLiteral("Visits"), QStringLiteral("VisitID"),
               {{QStringLiteral("VisitorID"), 1},
                {QStringLiteral("VTID"), 1},
                {QStringLiteral("DateIn"), QDate(2026, 3, 1)},
                {QStringLiteral("TimeIn"), QDateTime(QDate(1899, 12, 30), QTime(8, 0))}});
        ws.Rollback();
        // After the rollback both the update and the inserted row are gone. fill(*db, 1) left a
        // single row with VehicleReg R0.
        QCOMPARE(rowsOf(*db, count), QStringList{"1"});
        QCOMPARE(rowsOf(*db, "SELECT VehicleReg FROM Visits"), QStringList{"R0"});
        ws.BeginTrans();
        db->Execute(QStringLiteral("UPDATE Visits SET VehicleReg = \"T2\""), dao::dbFailOnError);
        ws.CommitTrans();
        // A second connection to the same store must see the committed value T2.
        auto other = stores.openAgain();
        QCOMPARE(rowsOf(*other, "SELECT VehicleReg FROM Visits"), QStringList{"T2"});
        other->Close();
    }

    // The numbers the program's boxes tell apart.
    void errors_data() {
        addStoreColumn();
        QTest::addColumn<QString>("statement");
        QTest::addColumn<int>("fileError");
        QTest::addColumn<int>("serverError");
        // Each case has two numbers, one per store. Most agree; unknown columns and syntax errors
        // differ between file and server. The duplicate case inserts "c", which clashes with the
        // "C" that fill stored, because case is ignored.
        const QList<std::tuple<const char*, const char*, int, int>> cases = {
            {"duplicate", "INSERT INTO VisitType (VTIndicator, VTName) VALUES (\"c\", \"x\")",
             dao::err::DuplicateValue, dao::err::DuplicateValue},
            {"missing related row",
             "INSERT INTO Visits (VisitorID, VTID, DateIn, TimeIn) VALUES (99, 1, #1/1/2026#, "
             "#10:00#)",
             3201, 3201},
            {"required value", "UPDATE Visits SET DateIn = Null", 3314, 3314},
            {"text too long", "UPDATE Visits SET BookoutMode = \"AB\"", 3317, 3317},
            {"unknown table", "DELETE FROM Nowhere", dao::err::NoSuchTable, dao::err::NoSuchTable},
            {"unknown column", "UPDATE Visits SET Nothing = 1", dao::err::TooFewParameters,
             dao::err::ItemNotFound},
            {"syntax", "UPDATE Visits SET = 1", dao::err::SyntaxError, dao::err::ParameterProblem},
        };
        for (const char* store : kStores)
            for (const auto& [name, statement, fileError, serverError] : cases)
                QTest::addRow("%s: %s", store, name)
                    << store << statement << fileError << serverError;
    }
    void errors() {
        QFETCH(QString, store);
        QFETCH(QString, statement);
        QFETCH(int, fileError);
        QFETCH(int, serverError);
        StoreDatabase stores;
        KV_OPEN_STORE(db, stores, store);
        fill(*db, 1);
        // The expected number is picked by store name. Any store other than "file" uses the server
        // number.
        const int expected = store == QLatin1String("file") ? fileError : serverError;
        QCOMPARE(errorOf([&] { db->Execute(statement, dao::dbFailOnError); }), expected);
        // After a failure the engine's error list ends with the Jet-level number. On the server,
        // the driver's own error, from source "ODBC", comes first.
        const QList<dao::EngineError>& errors = dao::Engine::instance().Errors();
        QCOMPARE(errors.last().number, expected);
        if (store == QLatin1String("server")) // the server's own words come first
            QVERIFY2(errors.size() >= 2 && errors.first().source == QLatin1String("ODBC"),
                     qPrintable(errors.first().description));
    }

    // A value the server cannot read as the column's type is a conversion error; a refusal
    // the engine has no Jet number for is 3146, the driver's message before it.
    void serverOnlyErrors() {
        StoreDatabase stores;
        KV_OPEN_STORE(db, stores, QStringLiteral("server"));
        fill(*db, 1);
        // The value "someday" cannot be read as a date by the server, so it is reported as a wrong
        // parameter type.
        QCOMPARE(errorOf([&] {
                     db->Execute(QStringLiteral("UPDATE Visits SET DateIn = \"someday\""),
                                 dao::dbFailOnError);
                 }),
                 dao::err::WrongParameterType);
        QCOMPARE(errorOf([&] {
                     db->Execute(QStringLiteral("LOCK TABLE Visits IN ACCESS EXCLUSIVE MODE"),
                                 dao::dbSQLPassThrough | dao::dbFailOnError);
                 }),
                 dao::err::OdbcCallFailed);
        // The list is expected to hold only the two entries of the last failure. The driver's
        // message comes first and the generic call-failed message last.
        const QList<dao::EngineError>& errors = dao::Engine::instance().Errors();
        QCOMPARE(errors.size(), 2);
        QVERIFY2(errors.first().description.contains(QStringLiteral("25P01")),
                 qPrintable(errors.first().description));
        QCOMPARE(errors.last().description, QStringLiteral("ODBC--call failed."));
    }

    // Another desk's committed change moves the counter; this desk's own does not.
    void changesOfOtherDesks_data() {
        addStoreColumn();
        for (const char* store : kStores)
            QTest::newRow(store) << store;
    }
    void changesOfOtherDesks() {
        QFETCH(QString, store);
        StoreDatabase stores;
        KV_OPEN_STORE(db, stores, store);
        fill(*db, 1);
        // The counter is read before any change, to serve as the baseline for both checks.
        const quint64 start = db->ChangeCounter();
        db->Execute(QStringLiteral("UPDATE Visits SET VehicleReg = \"OWN\""), dao::dbFailOnError);
        // A change made through this connection must leave the counter unchanged.
        QCOMPARE(db->ChangeCounter(), start);
        auto other = stores.openAgain();
        other->Execute(QStringLiteral("UPDATE Visits SET VehicleReg = \"THEIRS\""),
                       dao::dbFailOnError);
        // The counter must move within 5000 ms of another connection's committed update. QTRY
        // polls until then.
        QTRY_VERIFY_WITH_TIMEOUT(db->ChangeCounter() != start, 5000);
        other->Close();
    }
};

QTEST_GUILESS_MAIN(TestStoresEngine)
#include "tst_stores_engine.moc"

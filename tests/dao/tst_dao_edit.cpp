// Changing rows: AddNew with its key known at once, Edit and Update through tables and
// through the lookup views, CancelUpdate, duplicate names, read-only recordsets and
// workspace transactions.
#include "DaoTestFile.h"

using namespace daotest;
using dao::Recordset;

// Each test gets a fresh File from init, so rows added, renamed or deleted in one test never reach
// the next.
class TestEdit : public QObject {
    Q_OBJECT

    std::unique_ptr<File> f;

    // Reads column N of the first row from a snapshot, so each query passed in must alias its
    // count as N.
    int count(const QString& sql) {
        auto rs = f->db->OpenRecordset(sql, dao::dbOpenSnapshot);
        return rs->value(QStringLiteral("N")).toInt32();
    }

private slots:
    void init() { f = std::make_unique<File>(); }
    // The workspace is shared by the whole process. A transaction left open by a failed test is
    // rolled back before its file is dropped; otherwise the next BeginTrans would meet it and
    // raise TransactionsNested.
    void cleanup() {
        if (dao::Engine::instance().workspace().inTransaction())
            dao::Engine::instance().workspace().Rollback();
        f.reset();
    }

    void addNewGivesTheKeyBeforeUpdate() {
        // The condition matches no row, and the CR-LF and trailing semicolon are accepted. The
        // recordset is still updatable, so AddNew works on an empty set.
        auto rs = f->db->OpenRecordset(QStringLiteral("SELECT * FROM Visits\r\nWHERE VisitID =0;"));
        QVERIFY(rs->Updatable());
        rs->AddNew();
        QCOMPARE(rs->EditMode(), int(dao::dbEditAdd));
        // The key is known as soon as AddNew runs, before Update writes anything; a fresh File
        // hands out 5.
        const int key = rs->value(QStringLiteral("VisitID")).toInt32();
        QCOMPARE(key, 5);
        // The key is handed out by the engine, so it cannot be set during the add.
        QVERIFY(!rs->field(QStringLiteral("VisitID")).DataUpdatable());
        rs->setValue(QStringLiteral("VisitorID"), 2);
        rs->setValue(QStringLiteral("VehicleReg"), kv::Value::null());
        rs->setValue(QStringLiteral("DateIn"), QDate(2026, 12, 8));
        rs->setValue(QStringLiteral("TimeIn"), QDateTime(QDate(2026, 12, 8), QTime(7, 5, 9)));
        rs->Update();
        QCOMPARE(rs->EditMode(), int(dao::dbEditNone));
        // LastModified is the bookmark of the row just added. Moving there reads the row back,
        // with Archive filled from its default though it was never set.
        rs->setBookmark(rs->LastModified());
        QCOMPARE(rs->value(QStringLiteral("VisitID")).toInt32(), key);
        QCOMPARE(rs->value(QStringLiteral("Archive")), kv::Value(false)); // the column default

        auto back = f->db->OpenRecordset(
            QStringLiteral("SELECT DateIn, TimeIn, typeof(TimeIn) AS T, TimeIn AS Raw FROM Visits "
                           "WHERE VisitID = %1")
                .arg(key));
        QCOMPARE(back->value(QStringLiteral("DateIn")), kv::Value(QDate(2026, 12, 8)));
        // TimeIn keeps only the time of day. The date given with it is dropped, the value reads
        // back on 30 December 1899, and it is stored as the text 07:05:09.
        QCOMPARE(back->value(QStringLiteral("TimeIn")),
                 kv::Value(QDateTime(QDate(1899, 12, 30), QTime(7, 5, 9))));
        QCOMPARE(back->value(QStringLiteral("Raw")).toText(), QStringLiteral("07:05:09"));

        // A second AddNew never hands out the same key, even when the first is cancelled.
        rs->AddNew();
        const int next = rs->value(QStringLiteral("VisitID")).toInt32();
        // Keys are handed out in order, one above the last.
        QCOMPARE(next, key + 1);
        rs->CancelUpdate();
        rs->AddNew();
        // The cancelled key is not reused: the next AddNew gets a higher key still.
        QVERIFY(rs->value(QStringLiteral("VisitID")).toInt32() > next);
        rs->CancelUpdate();
    }

    void cancelUpdateLeavesNoRow() {
        const int before = count(QStringLiteral("SELECT count(*) AS N FROM Company"));
        // Adding through vwCompanies writes to Company, so Company's count is what must stay the
        // same.
        auto rs =
            f->db->OpenRecordset(QStringLiteral("SELECT CompanyID, CompanyName FROM vwCompanies"));
        rs->AddNew();
        rs->setValue(QStringLiteral("CompanyName"), QStringLiteral("Never Saved"));
        rs->CancelUpdate();
        QCOMPARE(count(QStringLiteral("SELECT count(*) AS N FROM Company")), before);
        // After CancelUpdate no add is pending, so Update raises an error instead of writing a
        // row.
        QCOMPARE(errorOf([&] { rs->Update(); }), dao::err::UpdateWithoutAddNewOrEdit);
        // Moving away drops the change too.
        rs->AddNew();
        rs->setValue(QStringLiteral("CompanyName"), QStringLiteral("Moved Away"));
        // Moving the record pointer during an add discards the pending row, as CancelUpdate does.
        rs->MoveFirst();
        QCOMPARE(rs->EditMode(), int(dao::dbEditNone));
        QVERIFY(rs->value(QStringLiteral("CompanyName")).toText() != QStringLiteral("Moved Away"));
        QCOMPARE(count(QStringLiteral("SELECT count(*) AS N FROM Company")), before);
        // With the add gone, setting a value raises the same error Update did.
        QCOMPARE(errorOf([&] { rs->setValue(QStringLiteral("CompanyName"), "x"); }),
                 dao::err::UpdateWithoutAddNewOrEdit);
    }

    // Each row gives a select over a lookup view, the field holding the name, and a query on the
    // base table that reads the name back as N for the key in %1.
    void lookupViewsReachTheirTables_data() {
        QTest::addColumn<QString>("addSql");
        QTest::addColumn<QString>("nameField");
        QTest::addColumn<QString>("check");
        QTest::newRow("companies")
            << QStringLiteral("SELECT CompanyID, CompanyName FROM vwCompanies "
                              "\r\nWHERE CompanyName ='New Co';")
            << QStringLiteral("CompanyName")
            << QStringLiteral("SELECT CompanyName AS N FROM Company WHERE "
                              "CompanyID = %1");
        // Only this view has a third column, which is why the test sets its CompanyID to 3.
        QTest::newRow("visitors") << QStringLiteral("SELECT VisitorID, VisitorName, CompanyID FROM "
                                                    "vwVisitorsByCompany;")
                                  << QStringLiteral("VisitorName")
                                  << QStringLiteral("SELECT VisitorName AS N FROM Visitor WHERE "
                                                    "VisitorID = %1");
        QTest::newRow("hosts") << QStringLiteral("SELECT HostID, HostName FROM vwHosts;")
                               << QStringLiteral("HostName")
                               << QStringLiteral(
                                      "SELECT HostName AS N FROM Host WHERE HostID = %1");
    }

    void lookupViewsReachTheirTables() {
        QFETCH(QString, addSql);
        QFETCH(QString, nameField);
        QFETCH(QString, check);
        auto rs = f->db->OpenRecordset(addSql);
        QVERIFY(rs->Updatable());
        rs->AddNew();
        // The first column of each view is its key, handed out by AddNew.
        const int key = rs->field(0).value().toInt32();
        QVERIFY(key > 0);
        rs->setValue(nameField, QStringLiteral("New Co"));
        if (rs->fieldCount() == 3)
            rs->setValue(QStringLiteral("CompanyID"), 3);
        rs->Update();
        auto back = f->db->OpenRecordset(check.arg(key));
        QCOMPARE(back->value(QStringLiteral("N")).toText(), QStringLiteral("New Co"));

        // Rename through the view, as the edit prompts do.
        auto edit = f->db->OpenRecordset(
            QString(addSql).section(QLatin1Char('\r'), 0, 0).section(QLatin1Char(';'), 0, 0) +
            QStringLiteral(" WHERE %1 = %2").arg(rs->field(0).Name()).arg(key));
        // edit was opened on addSql cut at its first carriage return and then its first semicolon,
        // plus a WHERE on the key. For companies that gives the select over vwCompanies without
        // its WHERE CompanyName clause, so the row is found by key alone.
        edit->Edit();
        edit->setValue(nameField, QStringLiteral("Renamed"));
        edit->Update();
        back = f->db->OpenRecordset(check.arg(key));
        QCOMPARE(back->value(QStringLiteral("N")).toText(), QStringLiteral("Renamed"));
    }

    // Company names must be unique regardless of case. Update raises DuplicateValue, which is also
    // the only entry in the engine's Errors collection.
    void duplicateCompanyNameIs3022() {
        auto rs =
            f->db->OpenRecordset(QStringLiteral("SELECT CompanyID, CompanyName FROM vwCompanies "
                                                "\r\nWHERE CompanyID =3;"));
        rs->Edit();
        rs->setValue(QStringLiteral("CompanyName"), QStringLiteral("ACME")); // differs only in case
        QCOMPARE(errorOf([&] { rs->Update(); }), dao::err::DuplicateValue);
        QCOMPARE(dao::Engine::instance().Errors().size(), 1);
        QCOMPARE(dao::Engine::instance().Errors().first().number, dao::err::DuplicateValue);
        rs->CancelUpdate();
        auto add =
            f->db->OpenRecordset(QStringLiteral("SELECT CompanyID, CompanyName FROM vwCompanies"));
        add->AddNew();
        // The test expects case folding to reach letters beyond ASCII, so this upper-case name
        // clashes with a stored one.
        add->setValue(QStringLiteral("CompanyName"), QStringLiteral("MÜLLER GMBH"));
        QCOMPARE(errorOf([&] { add->Update(); }), dao::err::DuplicateValue);
    }

    void readOnlyAndComputedFieldsRefuseChanges() {
        auto ro = f->db->OpenRecordset(QStringLiteral("SELECT * FROM Visits"), dao::dbOpenDynaset,
                                       dao::dbReadOnly);
        // dbReadOnly makes each field read-only as well, and Edit raises ReadOnly instead of
        // starting an edit. A snapshot refuses AddNew the same way.
        QVERIFY(!ro->Updatable());
        QVERIFY(!ro->field(QStringLiteral("VehicleReg")).DataUpdatable());
        QCOMPARE(errorOf([&] { ro->Edit(); }), dao::err::ReadOnly);
        auto snap =
            f->db->OpenRecordset(QStringLiteral("SELECT * FROM Visits"), dao::dbOpenSnapshot);
        QCOMPARE(errorOf([&] { snap->AddNew(); }), dao::err::ReadOnly);

        auto joined = f->db->OpenRecordset(
            QStringLiteral("SELECT VisitID, VisitorName, DateIn, VisitID * 2 AS Twice FROM "
                           "vwVisitsHistory"));
        // A view joining visits to lookups stays updatable for the columns it takes from Visits. A
        // lookup column or a computed expression cannot be set, and setValue on one raises
        // FieldNotUpdatable even inside Edit.
        QVERIFY(joined->Updatable()); // the visits' own columns can change
        QVERIFY(joined->field(QStringLiteral("DateIn")).DataUpdatable());
        QVERIFY(!joined->field(QStringLiteral("VisitorName")).DataUpdatable());
        QVERIFY(!joined->field(QStringLiteral("Twice")).DataUpdatable());
        joined->Edit();
        QCOMPARE(errorOf([&] { joined->setValue(QStringLiteral("VisitorName"), "x"); }),
                 dao::err::FieldNotUpdatable);
        // A value of the wrong type is refused at setValue, before Update runs.
        QCOMPARE(errorOf([&] { joined->setValue(QStringLiteral("DateIn"), "not a date"); }),
                 dao::err::WrongParameterType);
        joined->CancelUpdate();
    }

    void editWithoutSelectingTheKey() {
        // The book-out statement selects no key; the row is still edited in place.
        auto rs =
            f->db->OpenRecordset(QStringLiteral("SELECT AdminBookOut, Archive, DateOut, TimeOut, "
                                                "BookoutMode\r\nFROM Visits\r\nWHERE "
                                                "(VisitID = 3);")
                                     .replace(QStringLiteral("AdminBookOut, "), QString()));
        // With no key in the list, the row is still found and written, so Updatable holds. The
        // four columns are Archive, DateOut, TimeOut and BookoutMode.
        QVERIFY(rs->Updatable());
        QCOMPARE(rs->fieldCount(), 4);
        rs->Edit();
        rs->setValue(QStringLiteral("Archive"), true);
        rs->setValue(QStringLiteral("DateOut"), QDate(2026, 12, 7));
        rs->setValue(QStringLiteral("BookoutMode"), QStringLiteral("A"));
        rs->Update();
        // true is stored as -1 and a date as ISO text, which the count query below relies on.
        QCOMPARE(rs->value(QStringLiteral("Archive")), kv::Value(true));
        QCOMPARE(count(QStringLiteral("SELECT count(*) AS N FROM Visits WHERE VisitID = 3 AND "
                                      "Archive = -1 AND DateOut = '2026-12-07'")),
                 1);
        auto append = f->db->OpenRecordset(QStringLiteral("SELECT Body FROM Note"),
                                           dao::dbOpenDynaset, dao::dbAppendOnly);
        // An append-only recordset opens empty, with BOF and EOF both true, though Note already
        // holds rows. After one add, Note holds 3.
        QVERIFY(append->BOF() && append->EOF()); // existing rows are not shown
        append->AddNew();
        append->setValue(QStringLiteral("Body"), QStringLiteral("third"));
        append->Update();
        QCOMPARE(count(QStringLiteral("SELECT count(*) AS N FROM Note")), 3);
    }

    void rollbackLeavesNoRow() {
        dao::Workspace& ws = dao::Engine::instance().workspace();
        const int before = count(QStringLiteral("SELECT count(*) AS N FROM Visits"));
        ws.BeginTrans();
        // Transactions do not nest: a second BeginTrans raises TransactionsNested and leaves the
        // first one open.
        QCOMPARE(errorOf([&] { ws.BeginTrans(); }), dao::err::TransactionsNested);
        auto rs = f->db->OpenRecordset(QStringLiteral("SELECT * FROM Visits WHERE VisitID = 0;"));
        rs->AddNew();
        rs->setValue(QStringLiteral("VisitorID"), 1);
        rs->setValue(QStringLiteral("DateIn"), QDate(2026, 12, 9));
        rs->setValue(QStringLiteral("TimeIn"), QDateTime(QDate(1899, 12, 30), QTime(9, 0)));
        rs->Update();
        // The DELETE * form is accepted, and dbFailOnError turns a failed statement into an error.
        // RecordsAffected then reports the one booking removed.
        f->db->Execute(QStringLiteral("DELETE * FROM Bookings WHERE BookingID=1"),
                       dao::dbFailOnError);
        QCOMPARE(f->db->RecordsAffected(), 1);
        QCOMPARE(count(QStringLiteral("SELECT count(*) AS N FROM Visits")), before + 1);
        ws.Rollback();
        // Rollback undoes both the added visit and the deleted booking.
        QCOMPARE(count(QStringLiteral("SELECT count(*) AS N FROM Visits")), before);
        QCOMPARE(count(QStringLiteral("SELECT count(*) AS N FROM Bookings")), 1);
        // With no transaction open, CommitTrans raises NoTransaction.
        QCOMPARE(errorOf([&] { ws.CommitTrans(); }), dao::err::NoTransaction);

        ws.BeginTrans();
        f->db->Execute(QStringLiteral("DELETE * FROM Bookings WHERE BookingID=1"));
        ws.CommitTrans();
        // A delete committed in a transaction stays.
        QCOMPARE(count(QStringLiteral("SELECT count(*) AS N FROM Bookings")), 0);
    }

    void propertiesAreKeptInTheFile() {
        QCOMPARE(errorOf([&] { f->db->Property(QStringLiteral("SchemaVersion")); }),
                 dao::err::PropertyNotFound);
        f->db->CreateProperty(QStringLiteral("SchemaVersion"), dao::dbLong, 3);
        // Property names match regardless of case, and the value is kept in the file: the reopened
        // connection reads 4.
        f->db->SetProperty(QStringLiteral("schemaversion"), 4);
        auto again = f->reopen();
        QCOMPARE(again->Property(QStringLiteral("SchemaVersion")), kv::Value(4));
        // Name is built in and gives the path. TableDefNames lists tables only, with views under
        // QueryDefNames and SQLite's own sqlite_sequence left out.
        QCOMPARE(again->Property(QStringLiteral("Name")).toText(), f->path);
        QVERIFY(again->TableDefNames().contains(QStringLiteral("Visits")));
        QVERIFY(!again->TableDefNames().contains(QStringLiteral("vwCompanies")));
        QVERIFY(again->QueryDefNames().contains(QStringLiteral("vwCompanies")));
        QVERIFY(!again->TableDefNames().contains(QStringLiteral("sqlite_sequence")));
    }
};

QTEST_GUILESS_MAIN(TestEdit)
#include "tst_dao_edit.moc"

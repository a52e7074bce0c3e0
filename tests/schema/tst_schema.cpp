// The data file's schema on a real encrypted file: every view's columns in order, the
// version and its upgrade path, case-insensitive unique company names, keys given at
// once through the lookup views, the defaults the database fills, the text lengths, and
// the indexes the lists are read by.
#include "TestDataFile.h"

#include <QtTest>

using namespace testsupport;
using kv::Value;

// All slots share one data file made in initTestCase, so rows added by one slot remain for the
// next; each slot therefore uses company names no other slot uses.
class TstSchema : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    // Opened once in initTestCase and closed in cleanupTestCase.
    std::shared_ptr<dao::Database> db_;

    // Field names in the order the object's SELECT * returns them.
    QStringList columnsOf(const QString& object) {
        auto rs = db_->OpenRecordset("SELECT * FROM " + object, dao::dbOpenSnapshot);
        QStringList names;
        for (int i = 0; i < rs->fieldCount(); ++i)
            names << rs->field(i).Name();
        rs->Close();
        return names;
    }

    // The database's plan for a statement in its own dialect, one line per step.
    QString planOf(const QString& sql) {
        // dbSQLPassThrough sends the text to the database unchanged, since EXPLAIN QUERY PLAN is
        // in the database's own dialect; field 3 of each plan row is the detail text of a step.
        auto rs = db_->OpenRecordset("EXPLAIN QUERY PLAN " + sql, dao::dbOpenForwardOnly,
                                     dao::dbSQLPassThrough);
        QStringList steps;
        for (; !rs->EOF(); rs->MoveNext())
            steps << rs->field(3).value().toText();
        rs->Close();
        return steps.join('\n');
    }

    // Adds a company the way the forms do, through vwCompanies, and gives back its new key.
    qint32 company(const QString& name) {
        return addRow(*db_, "vwCompanies", "CompanyID", {{"CompanyName", name}});
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        // The file is made once here, and its schema is brought to the current version as it is
        // made.
        db_ = makeDataFile(dir_);
    }
    // Closes the shared file after the last slot.
    void cleanupTestCase() { db_->Close(); }

    void viewColumnsInOrder_data() {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QStringList>("columns");
        // Each row names the object and splits the column text on ", " into the expected list.
        auto row = [](const char* name, const QString& cols) {
            QTest::newRow(name) << QString(name) << cols.split(", ");
        };
        row("vwCompanies", "CompanyID, CompanyName");
        row("vwVisitorsByCompany", "VisitorID, VisitorName, CompanyID");
        row("vwHosts", "HostID, HostName");
        row("vwVisitTypes", "VTID, VTIndicator, VTName");
        row("vwVisit", "VisitID, VisitorID, CompanyID, HostID, VTID, VehicleReg, DateIn, TimeIn, "
                       "DateOut, TimeOut, Archive");
        row("vwBooking", "BookingID, VisitorID, CompanyID, HostID, VTID, BookedDate, BookedTime");
        row("vwBadge", "VisitID, VisitorID, VisitorName, CompanyName, DateIn, HostName, "
                       "VTIndicator, VTName");
        row("vwVisitsCurrent", "VisitID, VTIndicator, VisitorName, CompanyName, VehicleReg, "
                               "HostName, DateIn, TimeIn");
        row("vwVisitsFuture", "BookingID, VTIndicator, VisitorName, CompanyName, HostName, "
                              "BookedDate, BookedTime, CreateDate");
        row("vwVisitsHistory", "VisitID, VTIndicator, VisitorName, CompanyName, HostName, "
                               "DateIn, TimeIn, DateOut, TimeOut, BookoutMode");
        // The two tables are checked as well as the views; unlike vwVisit and vwBooking, they have
        // no CompanyID column.
        row("Visits", "VisitID, VisitorID, HostID, VTID, VehicleReg, DateIn, TimeIn, DateOut, "
                      "TimeOut, Archive, AdminBookOut, BookoutMode");
        row("Bookings", "BookingID, VisitorID, HostID, VTID, BookedDate, BookedTime, CreateDate");
    }
    void viewColumnsInOrder() {
        QFETCH(QString, object);
        QFETCH(QStringList, columns);
        QCOMPARE(columnsOf(object), columns);
    }

    void fieldTypesAsTheFormsReadThem_data() {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("type");
        QTest::newRow("key") << "vwVisitsHistory"
                             << "VisitID" << int(dao::dbLong);
        QTest::newRow("date") << "vwVisitsHistory"
                              << "DateIn" << int(dao::dbDate);
        // Time columns also read as dbDate, so the forms handle dates and times with one type.
        QTest::newRow("time") << "vwVisitsCurrent"
                              << "TimeIn" << int(dao::dbDate);
        QTest::newRow("created") << "vwVisitsFuture"
                                 << "CreateDate" << int(dao::dbDate);
        QTest::newRow("archive") << "vwVisit"
                                 << "Archive" << int(dao::dbBoolean);
        QTest::newRow("name") << "vwBadge"
                              << "CompanyName" << int(dao::dbText);
    }
    void fieldTypesAsTheFormsReadThem() {
        QFETCH(QString, object);
        QFETCH(QString, column);
        QFETCH(int, type);
        // Selects only the column under test, so field(0) is that column.
        auto rs = db_->OpenRecordset("SELECT " + column + " FROM " + object, dao::dbOpenSnapshot);
        QCOMPARE(rs->field(0).Type(), type);
        rs->Close();
    }

    void versionIsRecordedAndUpgradeIsANoOpWhenCurrent() {
        // A new file already records the current version.
        QCOMPARE(kestal::schema::version(*db_), kestal::schema::CurrentVersion);
        // Upgrading a file that is already current gives back the same version.
        QCOMPARE(kestal::schema::upgrade(*db_), kestal::schema::CurrentVersion);
        // An empty list from verify means no differences from the expected schema were found.
        QVERIFY(kestal::schema::verify(*db_).isEmpty());
    }

    // A file from a newer program is refused and left exactly as it was.
    void newerFileIsRefusedUntouched() {
        QTemporaryDir dir;
        auto db = makeDataFile(dir);
        // Marks the file as one version ahead of this program.
        db->SetProperty(kestal::schema::versionPropertyName(), kestal::schema::CurrentVersion + 1);
        QVERIFY_THROWS_EXCEPTION(kestal::schema::SchemaError, kestal::schema::upgrade(*db));
        // The refused upgrade changed nothing: the version stays one ahead.
        QCOMPARE(kestal::schema::version(*db), kestal::schema::CurrentVersion + 1);
        // verify reports the too-new file as not matching.
        QVERIFY(!kestal::schema::verify(*db).isEmpty());
        db->Close();
    }

    void companyNamesUniqueWithoutRegardToCase_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("refused");
        QTest::newRow("ascii case") << "ACME"
                                    << "acme" << true;
        // Refused as well: case folding here goes beyond ASCII, as ü and Ü count as the same
        // letter.
        QTest::newRow("unicode case") << "Müller GmbH"
                                      << "MÜLLER GMBH" << true;
        // The trailing full stop makes the names differ, so both are kept.
        QTest::newRow("different names") << "Brook Ltd"
                                         << "Brook Ltd." << false;
    }
    void companyNamesUniqueWithoutRegardToCase() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, refused);
        // The first insert is outside the try block, so a failure there is not taken for the
        // expected refusal.
        company(first);
        try {
            company(second);
            QVERIFY(!refused);
        } catch (const dao::DaoError& e) {
            QVERIFY2(refused, qPrintable(e.description()));
            // A refusal must be for a duplicate value, not some other error.
            QCOMPARE(e.number(), dao::err::DuplicateValue);
        }
    }

    void renameToAnExistingNameIsRefused() {
        company("Orchard Ltd");
        company("Pinewood plc");
        auto rs = db_->OpenRecordset("SELECT CompanyID, CompanyName FROM vwCompanies "
                                     "WHERE CompanyName ='PINEWOOD PLC';",
                                     dao::dbOpenDynaset);
        QVERIFY(!rs->EOF());
        rs->Edit();
        rs->setValue("CompanyName", "orchard ltd");
        // A rename that differs only in case from another company is refused just like a new row.
        QVERIFY_THROWS_EXCEPTION(dao::DaoError, rs->Update());
        // Cancels the pending edit before closing the recordset.
        rs->CancelUpdate();
        rs->Close();
    }

    // Keys come at once through the lookup views, and the rows reach their tables.
    void lookupViewsAreUpdatable() {
        const qint32 c = company("Quayside Co");
        // The key is already set right after AddNew, before Update runs.
        QVERIFY(c > 0);
        const qint32 v = addRow(*db_, "vwVisitorsByCompany", "VisitorID",
                                {{"VisitorName", "Rosa Quinn"}, {"CompanyID", c}});
        const qint32 h = addRow(*db_, "vwHosts", "HostID", {{"HostName", "Sam Host"}});
        QVERIFY(v > 0 && h > 0);
        // Reading the table directly shows the row written through the view reached it.
        QCOMPARE(
            rowsOf(*db_, QString("SELECT CompanyName FROM Company WHERE CompanyID = %1").arg(c)),
            QStringList{"Quayside Co"});
        QCOMPARE(rowsOf(*db_, QString("SELECT VisitorName, CompanyID FROM Visitor "
                                      "WHERE VisitorID = %1")
                                  .arg(v)),
                 QStringList{"Rosa Quinn|" + QString::number(c)});
        QCOMPARE(rowsOf(*db_, QString("SELECT HostName FROM Host WHERE HostID = %1").arg(h)),
                 QStringList{"Sam Host"});

        auto rs = db_->OpenRecordset(QString("SELECT HostID, HostName FROM vwHosts WHERE "
                                             "HostID =%1;")
                                         .arg(h),
                                     dao::dbOpenDynaset);
        // An edit through the view reaches the Host table as well.
        rs->Edit();
        rs->setValue("HostName", "Samira Host");
        rs->Update();
        rs->Close();
        QCOMPARE(rowsOf(*db_, QString("SELECT HostName FROM Host WHERE HostID = %1").arg(h)),
                 QStringList{"Samira Host"});
    }

    void databaseFillsCreateDateAndArchive() {
        const qint32 c = company("Tern Labs");
        const qint32 v = addRow(*db_, "vwVisitorsByCompany", "VisitorID",
                                {{"VisitorName", "Una Tern"}, {"CompanyID", c}});
        const qint32 t =
            addRow(*db_, "VisitType", "VTID", {{"VTIndicator", "V"}, {"VTName", "Visitor"}});
        // One second of margin on each side of the insert.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        // HostID may be left null in a booking; CreateDate is not set here and is filled by the
        // database.
        const qint32 b = addRow(*db_, "Bookings", "BookingID",
                                {{"VisitorID", v},
                                 {"HostID", Value::null()},
                                 {"VTID", t},
                                 {"BookedDate", QDate(2026, 12, 24)}});
        const QDateTime after = QDateTime::currentDateTime().addSecs(1);
        auto rs = db_->OpenRecordset(
            QString("SELECT CreateDate FROM vwVisitsFuture WHERE BookingID = %1").arg(b),
            dao::dbOpenSnapshot);
        const QDateTime created = rs->value("CreateDate").toDateTime();
        rs->Close();
        // The lower bound also drops its milliseconds: for before = 10:00:05.730 it becomes
        // 10:00:05.000, so a stored time with no milliseconds still passes the check.
        QVERIFY2(created >= QDateTime(before.date(), before.time().addMSecs(-before.time().msec()),
                                      created.timeSpec()) &&
                     created <= QDateTime(after.date(), after.time(), created.timeSpec()),
                 qPrintable(created.toString(Qt::ISODate)));

        // Archive and AdminBookOut are left out, so their values come from the database's
        // defaults.
        const qint32 visit = addRow(*db_, "Visits", "VisitID",
                                    {{"VisitorID", v},
                                     {"VTID", t},
                                     {"DateIn", QDate(2026, 12, 7)},
                                     {"TimeIn", QDateTime(QDate(1899, 12, 30), QTime(9, 15))}});
        auto visitRs = db_->OpenRecordset(
            QString("SELECT Archive, AdminBookOut FROM Visits WHERE VisitID = %1").arg(visit),
            dao::dbOpenSnapshot);
        QCOMPARE(visitRs->value("Archive").toBool(), false);
        QCOMPARE(visitRs->value("AdminBookOut").toBool(), false);
        visitRs->Close();
        // The new visit, not archived, shows up in the current list.
        QCOMPARE(
            rowsOf(*db_,
                   QString("SELECT VisitID FROM vwVisitsCurrent WHERE VisitID = %1").arg(visit))
                .size(),
            1);
    }

    void textLengths_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("longest");
        // Each row gives the longest text a column accepts, in characters.
        QTest::newRow("company name") << "vwCompanies"
                                      << "CompanyName" << 32;
        QTest::newRow("visitor name") << "vwVisitorsByCompany"
                                      << "VisitorName" << 32;
        QTest::newRow("host name") << "vwHosts"
                                   << "HostName" << 32;
        QTest::newRow("visit type code") << "VisitType"
                                         << "VTIndicator" << 4;
        QTest::newRow("visit type name") << "VisitType"
                                         << "VTName" << 32;
        QTest::newRow("vehicle") << "Visits"
                                 << "VehicleReg" << 16;
        QTest::newRow("bookout mode") << "Visits"
                                      << "BookoutMode" << 1;
    }
    void textLengths() {
        QFETCH(QString, source);
        QFETCH(QString, column);
        QFETCH(int, longest);
        // Whatever else a row of each source needs to be accepted.
        const qint32 c = company("Len " + column);
        const qint32 v = addRow(*db_, "vwVisitorsByCompany", "VisitorID",
                                {{"VisitorName", "Len"}, {"CompanyID", c}});
        // Static, so its value carries across rows and every visit type gets a code of its own
        // (L1, L2 and so on).
        static int code = 0;
        const QString vt = QString("L%1").arg(++code);
        const qint32 t = addRow(*db_, "VisitType", "VTID", {{"VTIndicator", vt}, {"VTName", "L"}});
        QList<std::pair<QString, Value>> base;
        QString key = column;
        if (source == "vwVisitorsByCompany") {
            base = {{"CompanyID", c}};
            key = "VisitorID";
        } else if (source == "VisitType") {
            // Both names are supplied so that a VisitType row can be added; the one under test is
            // replaced below.
            base = {{"VTIndicator", "X" + QString::number(code)}, {"VTName", "X"}};
            key = "VTID";
        } else if (source == "Visits") {
            base = {{"VisitorID", v},
                    {"VTID", t},
                    {"DateIn", QDate(2026, 12, 7)},
                    {"TimeIn", QDateTime(QDate(1899, 12, 30), QTime(9, 0))}};
            key = "VisitID";
        } else {
            // The two remaining sources need nothing but the column under test.
            key = source == "vwCompanies" ? "CompanyID" : "HostID";
        }
        // Unicode letters count as one character each.
        const QString fits = QString(longest, QChar(0x00e9));
        auto values = base;
        // Removes any base entry for the column under test, so the column is set only once, and
        // last.
        values.removeIf([&](const auto& p) { return p.first == column; });
        values.append({column, source == "VisitType" && column == "VTIndicator"
                                   ? QString(longest, QChar(0x00c5))
                                   : fits});
        // A value of exactly the longest length must be accepted.
        addRow(*db_, source, key, values);
        // Changes only the last pair, the column under test, to one character over the limit.
        values.last().second = fits + "x";
        QVERIFY_THROWS_EXCEPTION(dao::DaoError, addRow(*db_, source, key, values));
    }

    // The three lists and the lookups are read through indexes: History newest first
    // without sorting the table, Current from the rows still on site only.
    void listsAreServedByIndexes_data() {
        // Each row gives a statement the lists run and an index its plan must use.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("index");
        QTest::newRow("history")
            << "SELECT * FROM vwVisitsHistory ORDER BY DateIn DESC, VisitID DESC"
            << "ixVisitsDateIn";
        QTest::newRow("current") << "SELECT * FROM vwVisitsCurrent ORDER BY VisitID"
                                 << "ixVisitsArchive (Archive=?)";
        QTest::newRow("future") << "SELECT * FROM vwVisitsFuture ORDER BY BookingID"
                                << "";
        QTest::newRow("companies") << "SELECT * FROM vwCompanies ORDER BY CompanyName"
                                   << "uxCompanyName";
        QTest::newRow("company by name")
            << "SELECT * FROM vwCompanies WHERE CompanyName = 'acme' COLLATE JETTEXT"
            << "uxCompanyName (CompanyName=?)";
        QTest::newRow("visitors of a company")
            << "SELECT * FROM vwVisitorsByCompany WHERE CompanyID = 3 ORDER BY VisitorName"
            << "ixVisitorCompany (CompanyID=?)";
        QTest::newRow("hosts") << "SELECT * FROM vwHosts ORDER BY HostName"
                               << "ixHostName";
    }
    void listsAreServedByIndexes() {
        QFETCH(QString, sql);
        QFETCH(QString, index);
        const QString plan = planOf(sql);
        // A temporary B-tree in the plan means the rows were sorted after reading, not read in
        // index order.
        QVERIFY2(!plan.contains("TEMP B-TREE"), qPrintable(plan));
        QVERIFY2(plan.contains(index), qPrintable(plan));
        // Steps are joined with newlines and the last has none, so a plain scan of Visits is
        // matched both in the middle and at the end, while a scan of Visits followed by "USING
        // INDEX" passes.
        QVERIFY2(!plan.contains("SCAN TABLE Visits AS v\n") &&
                     !plan.endsWith("SCAN TABLE Visits AS v"),
                 qPrintable(plan));
    }
};

// Runs the slots in declaration order under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TstSchema)
#include "tst_schema.moc"

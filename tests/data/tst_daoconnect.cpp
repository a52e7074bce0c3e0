// Connection records, kind names, the ODBC connect strings and how an open that the engine
// refuses is reported.
#include "ScriptedPrompter.h"
#include "mdlKvLDAOUtils.h"

#include <QtTest>

using namespace kv;

namespace {

// Arguments of a test row: "-" leaves an argument out, "<null>" gives it as Null.
std::optional<Value> arg(const QString& s) {
    // "-" gives nullopt, so the field is absent from the arguments. "<null>" gives a present Null
    // instead.
    if (s == QLatin1String("-"))
        return std::nullopt;
    if (s == QLatin1String("<null>"))
        return Value::null();
    return Value(s);
}

// Workspace is not part of this check; newConnectionIsEmpty tests it separately.
bool isEmptyRecord(const KvDAOConnection& c) {
    return !c.Database && c.Kind == 0 && c.DatabaseFile.isNull() && c.JetPassword.isNull() &&
           c.DSN.isNull() && c.Server.isNull() && c.DatabaseName.isNull() && c.UserID.isNull() &&
           c.Password.isNull() && !c.Trusted && c.RecordsetCount == 0;
}

} // namespace

// init runs before every test function and installs the scripted prompter again. Each test queues
// its answers with answer() before the call that shows a box, and reads back what was shown
// through messages() or calls().
class TstDaoConnect : public QObject {
    Q_OBJECT
    std::shared_ptr<ScriptedPrompter> prompter_;

private slots:
    void init() { prompter_ = ScriptedPrompter::install(); }

    void newConnectionIsEmpty() {
        const KvDAOConnection c = KvDAONewConnection();
        QVERIFY(isEmptyRecord(c));
        QVERIFY(!c.Workspace);
        QVERIFY(!KvDAOIsConnected(c));
        QVERIFY(!KvDAOGetDatabase(c));
    }

    void kindNames_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("longName");
        QTest::addColumn<QString>("shortName");
        QTest::newRow("none") << 0 << "None"
                              << "N/A";
        QTest::newRow("jet") << 1 << "Jet via DAO"
                             << "JET";
        QTest::newRow("odbc") << 2 << "ODBC (with DSN) via DAO"
                              << "ODBC";
        QTest::newRow("sqlserver") << 3 << "ODBC for SQLServer via DAO"
                                   << "SQLServer";
        // A kind with no name of its own gets the same names as kind 0.
        QTest::newRow("unknown") << 7 << "None"
                                 << "N/A";
    }
    void kindNames() {
        QFETCH(int, kind);
        QFETCH(QString, longName);
        QFETCH(QString, shortName);
        QCOMPARE(KvDAOConnectionKindName(kind), longName);
        QCOMPARE(KvDAOConnectionKindName(kind, true), shortName);
    }

    void connectStrings_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("trusted");
        QTest::addColumn<QString>("computer");
        QTest::addColumn<QString>("dsnString");
        QTest::addColumn<QString>("sqlServerString");
        // With neither UID nor PWD given, both are left out. The computer name becomes WSID, and
        // the SQL Server string always ends with DSN=''.
        QTest::newRow("no login") << "-"
                                  << "-" << false << "DESK1"
                                  << "ODBC;DSN=Visitors;"
                                  << "ODBC;Driver={SQL Server};Server=SRV\\SQL;Database=Kestal;"
                                     "WSID=DESK1;DSN='';";
        QTest::newRow("user and password")
            << "rita"
            << "s3cret" << false << "DESK1"
            << "ODBC;DSN=Visitors;UID=rita;PWD=s3cret;"
            << "ODBC;Driver={SQL Server};Server=SRV\\SQL;Database=Kestal;WSID=DESK1;UID=rita;"
               "PWD=s3cret;DSN='';";
        // The password loses its surrounding spaces, but the user ID keeps them in the UID part.
        QTest::newRow("password trimmed, user not")
            << " rita "
            << "  s3cret " << false << "DESK1"
            << "ODBC;DSN=Visitors;UID= rita ;PWD=s3cret;"
            << "ODBC;Driver={SQL Server};Server=SRV\\SQL;Database=Kestal;WSID=DESK1;UID= rita ;"
               "PWD=s3cret;DSN='';";
        // A trusted login still writes UID= and PWD=, but empty, and drops the user and password
        // that were given.
        QTest::newRow("trusted ignores the user")
            << "rita"
            << "s3cret" << true << "DESK1"
            << "ODBC;DSN=Visitors;UID=;PWD=;"
            << "ODBC;Driver={SQL Server};Server=SRV\\SQL;Database=Kestal;WSID=DESK1;UID=;PWD=;"
               "DSN='';";
        // A Null user drops UID entirely. An empty computer name drops WSID.
        QTest::newRow("null user, password only")
            << "<null>"
            << "pw" << false << ""
            << "ODBC;DSN=Visitors;PWD=pw;"
            << "ODBC;Driver={SQL Server};Server=SRV\\SQL;Database=Kestal;PWD=pw;DSN='';";
        // An empty password is still written as PWD=, unlike a missing one.
        QTest::newRow("empty password still given")
            << "sa"
            << "" << false << ""
            << "ODBC;DSN=Visitors;UID=sa;PWD=;"
            << "ODBC;Driver={SQL Server};Server=SRV\\SQL;Database=Kestal;UID=sa;PWD=;DSN='';";
    }
    void connectStrings() {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(bool, trusted);
        QFETCH(QString, computer);
        QFETCH(QString, dsnString);
        QFETCH(QString, sqlServerString);
        // DSN, server and database are fixed for every row, so only the login parts and the
        // computer vary.
        const KvDAOOpenArgs args{.DSN = Value("Visitors"),
                                 .Server = Value("SRV\\SQL"),
                                 .DatabaseName = Value("Kestal"),
                                 .UserID = arg(user),
                                 .Password = arg(password),
                                 .Trusted = trusted};
        QCOMPARE(KvDAOConnectStringDSN(args), dsnString);
        QCOMPARE(KvDAOConnectStringSQLServer(args, computer), sqlServerString);
    }

    // A kind whose name argument is missing gives the empty record and no box at all.
    void missingNameGivesEmptyRecord_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("jetFile");
        QTest::addColumn<QString>("dsn");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("database");
        QTest::newRow("jet without file") << 1 << "-"
                                          << "Visitors"
                                          << "SRV"
                                          << "Kestal";
        QTest::newRow("jet with null file") << 1 << "<null>"
                                            << "-"
                                            << "-"
                                            << "-";
        QTest::newRow("odbc without dsn") << 2 << "/tmp/x.mdb"
                                          << "-"
                                          << "SRV"
                                          << "Kestal";
        QTest::newRow("sqlserver without database") << 3 << "-"
                                                    << "Visitors"
                                                    << "SRV"
                                                    << "-";
        QTest::newRow("sqlserver without server") << 3 << "-"
                                                  << "-"
                                                  << "-"
                                                  << "Kestal";
        // Kinds 0 and 4 give the empty record even with every name argument present.
        QTest::newRow("kind 0") << 0 << "/tmp/x.mdb"
                                << "Visitors"
                                << "SRV"
                                << "Kestal";
        QTest::newRow("kind 4") << 4 << "/tmp/x.mdb"
                                << "Visitors"
                                << "SRV"
                                << "Kestal";
    }
    void missingNameGivesEmptyRecord() {
        QFETCH(int, kind);
        QFETCH(QString, jetFile);
        QFETCH(QString, dsn);
        QFETCH(QString, server);
        QFETCH(QString, database);
        // Only a UserID is added beyond the row's names, so a user on its own never makes the
        // record non-empty.
        const KvDAOConnection c = KvDAOOpenConnection(qint16(kind), {.JetFile = arg(jetFile),
                                                                     .DSN = arg(dsn),
                                                                     .Server = arg(server),
                                                                     .DatabaseName = arg(database),
                                                                     .UserID = Value("rita")});
        QVERIFY(isEmptyRecord(c));
        QVERIFY(prompter_->calls().isEmpty());
    }

    // The ODBC kinds try once and show the engine's box with their own caption.
    void odbcRefusedShowsOneBox_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::newRow("dsn") << 2 << "Open DAO Connection To ODBC";
        QTest::newRow("sqlserver") << 3 << "Open DAO Connection To SQLServer";
    }
    void odbcRefusedShowsOneBox() {
        QFETCH(int, kind);
        QFETCH(QString, caption);
        // One No is queued for the single box the failed open is expected to show.
        prompter_->answer(MsgResult::No);
        // The data source and host are names that cannot resolve, so the engine refuses the open.
        const KvDAOConnection c =
            KvDAOOpenConnection(qint16(kind), {.DSN = Value("NoSuchSource"),
                                               .Server = Value("nohost.invalid"),
                                               .DatabaseName = Value("Kestal"),
                                               .UserID = Value("rita"),
                                               .Password = Value("pw")});
        QVERIFY(!KvDAOIsConnected(c));
        // After a refused open, Kind goes back to 0, just as in the empty record.
        QCOMPARE(c.Kind, 0);
        const QList<MessageRequest> boxes = prompter_->messages();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].caption, caption);
        QCOMPARE(boxes[0].icon, MsgIcon::Critical);
        QCOMPARE(boxes[0].buttons, MsgButtons::YesNo);
        // Button 2 is the default, which is No in the YesNo pair.
        QCOMPARE(boxes[0].defaultButton, 2);
        QVERIFY2(boxes[0].text.startsWith("Error '"), qPrintable(boxes[0].text));
        QVERIFY(boxes[0].text.contains("'\r\nDesc:\r\n"));
        QVERIFY(boxes[0].text.endsWith("\r\n\r\n[Press 'Yes' to view more details]"));
    }

    // Yes in the engine's box lists the engine's errors in an information box.
    void yesListsTheEngineErrors() {
        // Yes answers the engine's box, and OK answers the information box that Yes brings up.
        prompter_->answer(MsgResult::Yes);
        prompter_->answer(MsgResult::OK);
        KvDAOOpenConnection(2, {.DSN = Value("NoSuchSource")});
        const QList<MessageRequest> boxes = prompter_->messages();
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes[1].caption, "@KvDAODebugListErrors");
        QCOMPARE(boxes[1].icon, MsgIcon::Information);
        QCOMPARE(boxes[1].buttons, MsgButtons::OK);
        const QList<dao::EngineError>& errors = dao::Engine::instance().Errors();
        QVERIFY(!errors.isEmpty());
        QString list;
        for (const dao::EngineError& e : errors)
            list += QString::number(e.number) + "::" + e.description + " (" + e.source + ")\r\n";
        QCOMPARE(boxes[1].text,
                 "Err.Count=<" + QString::number(errors.size()) + ">\r\nMessages::\r\n" + list);
    }

    void emptyErrorListReadsNA() {
        // With the list cleared, the count reads 0 and the messages part reads N/A.
        dao::Engine::instance().clearErrors();
        KvDAODebugListErrors();
        QCOMPARE(prompter_->messages().size(), 1);
        QCOMPARE(prompter_->messages()[0].text, "Err.Count=<0>\r\nMessages::\r\nN/A");
    }

    // The login timeout reaches the engine with every ODBC open; 5 until set.
    void loginTimeout() {
        // Reads the default of 5 before any SetLoginTimeout. The engine must receive it with the
        // ODBC open.
        QCOMPARE(LoginTimeout().toInt32(), 5);
        prompter_->answer(MsgResult::No);
        KvDAOOpenConnection(2, {.DSN = Value("NoSuchSource")});
        QCOMPARE(dao::Engine::instance().LoginTimeout(), 5);
        SetLoginTimeout(Value(12));
        prompter_->answer(MsgResult::No);
        // The new timeout of 12 must reach the engine on the next ODBC open, here of the SQL
        // Server kind.
        KvDAOOpenConnection(3, {.Server = Value("nohost.invalid"), .DatabaseName = Value("K")});
        QCOMPARE(dao::Engine::instance().LoginTimeout(), 12);
        QCOMPARE(LoginTimeout().toInt32(), 12);
    }
};

QTEST_GUILESS_MAIN(TstDaoConnect)
#include "tst_daoconnect.moc"

// The server kinds as the program opens them: a data source, a server without one, the
// boxes of a refused login and of a refused statement, and a server that goes away during
// use and comes back.

#include "ScriptedPrompter.h"
#include "TestServer.h"
#include "mdlKvLDAOUtils.h"

#include <QProcess>
#include <QTest>

using namespace kv;
using namespace testsupport;

namespace {

// Runs the cluster script PG_TEST_CLUSTER with an action and a folder. It answers true only when
// the script ends normally with exit code 0 within 120 seconds; a timeout gives false.
bool runCluster(const QString& action, const QString& folder) {
    QProcess p;
    p.start(QStringLiteral(PG_TEST_CLUSTER), {action, folder});
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Counts the rows of a statement. -1 means no recordset came back, which keeps a failure apart
// from an empty result of 0.
int rowCount(KvDAOConnection& c, const QString& sql) {
    auto rs = KvDAOGetRecordsetRO(c, sql);
    int n = 0;
    for (; rs && !rs->EOF(); rs->MoveNext())
        ++n;
    return rs ? n : -1;
}

} // namespace

class TestStoresConnections : public QObject {
    Q_OBJECT
    std::shared_ptr<ScriptedPrompter> prompter_;

private slots:
    // A new prompter for each test, so boxes from one test are not counted in the next.
    void init() {
        if (!haveServer())
            QSKIP("no test server: run the test through ctest");
        prompter_ = ScriptedPrompter::install();
    }

    // Kind 2 names the data source; kind 3 names the server (with its port) and the
    // database, and logs in as the driver's credential store says (PGUSER here).
    void kinds_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("trusted");
        QTest::newRow("data source") << 2 << false;
        QTest::newRow("server, trusted") << 3 << true;
        QTest::newRow("server, user") << 3 << false;
    }
    void kinds() {
        QFETCH(int, kind);
        QFETCH(bool, trusted);
        // Set so the trusted server row, which gives no user of its own, logs in as kvtest.
        qputenv("PGUSER", "kvtest");
        KvDAOOpenArgs args;
        if (kind == 2) {
            args.DSN = Value(QStringLiteral("kestaltest"));
        } else {
            args.Server = Value(QStringLiteral("127.0.0.1:") + serverPort());
            args.DatabaseName = Value(QStringLiteral("kestal_test"));
            if (!trusted)
                args.UserID = Value(QStringLiteral("kvtest"));
        }
        args.Trusted = trusted;
        KvDAOConnection c = KvDAOOpenConnection(qint16(kind), args);
        QVERIFY(KvDAOIsConnected(c));
        QCOMPARE(c.Kind, kind);
        // "SELECT 1" must give exactly one row, showing that statements run on the new connection.
        QCOMPARE(rowCount(c, QStringLiteral("SELECT 1 AS One")), 1);
        QVERIFY(prompter_->calls().isEmpty());
        KvDAOCloseConnection(c);
    }

    // A refused login: the kind's box with 3151, the driver's reason in the error list,
    // and never the password.
    void refusedLogin_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::newRow("unknown data source") << 2 << "Open DAO Connection To ODBC";
        QTest::newRow("no server there") << 3 << "Open DAO Connection To SQLServer";
    }
    void refusedLogin() {
        QFETCH(int, kind);
        QFETCH(QString, caption);
        KvDAOOpenArgs args;
        args.UserID = Value(QStringLiteral("kvtest"));
        args.Password = Value(QStringLiteral("hunter2"));
        if (kind == 2) {
            args.DSN = Value(QStringLiteral("nowhere"));
        } else {
            // A local port the test expects no server on, so the login is refused.
            args.Server = Value(QStringLiteral("127.0.0.1:9"));
            args.DatabaseName = Value(QStringLiteral("kestal_test"));
        }
        // Two answers are queued in box order: Yes for the kind's box, then OK for the error list.
        prompter_->answer(MsgResult::Yes);
        prompter_->answer(MsgResult::OK);
        KvDAOConnection c = KvDAOOpenConnection(qint16(kind), args);
        QVERIFY(!KvDAOIsConnected(c));
        const QList<MessageRequest> boxes = prompter_->messages();
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes[0].caption, caption);
        QVERIFY2(boxes[0].text.startsWith(QStringLiteral("Error '3151'")),
                 qPrintable(boxes[0].text));
        QVERIFY(boxes[1].text.contains(QStringLiteral("3151::")));
        // At least two "::" separators are required, so the list carries more than the number
        // alone.
        QVERIFY2(boxes[1].text.count(QStringLiteral("::")) >= 2, qPrintable(boxes[1].text));
        // The password must appear in neither box.
        for (const MessageRequest& b : boxes)
            QVERIFY2(!b.text.contains(QStringLiteral("hunter2")), qPrintable(b.text));
    }

    // The statement box's groups, reached on the server.
    void statementBoxes_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("line");
        QTest::newRow("wrong type") << "UPDATE Visits SET DateIn = \"someday\""
                                    << "Desc:  [Wrong Parameter Datatype]";
        QTest::newRow("unknown column") << "UPDATE Visits SET Nothing = 1"
                                        << "Desc:  [Unknown Parameter]";
        // A syntax error and adding a date to a number both fall under the Query Problem group.
        QTest::newRow("syntax") << "UPDATE Visits SET = 1"
                                << "Desc:  [Query Problem]";
        QTest::newRow("no such operator") << "UPDATE Visits SET VisitorID = VisitorID + DateIn"
                                          << "Desc:  [Query Problem]";
    }
    void statementBoxes() {
        QFETCH(QString, sql);
        QFETCH(QString, line);
        // A fresh server database for each row, brought to the program's schema and closed, so the
        // program's connection is the only one open.
        ServerDatabase server;
        {
            auto db = server.open();
            kestal::schema::upgrade(*db);
            db->Close();
        }
        // Database= is appended to the data source name so the data source reaches this row's
        // database.
        KvDAOConnection c = KvDAOOpenConnection(
            2, {.DSN = Value(QStringLiteral("kestaltest;Database=") + server.name())});
        QVERIFY(KvDAOIsConnected(c));
        prompter_->answer(MsgResult::OK);
        QVERIFY(!KvDAOExecuteSQL(c, sql));
        const QList<MessageRequest> boxes = prompter_->messages();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].caption, QStringLiteral("Get QueryDef Results Via DAO"));
        QVERIFY2(boxes[0].text.contains(line), qPrintable(boxes[0].text));
        KvDAOCloseConnection(c);
    }

    // The server stops: the list's box tells 3146 once its retries are spent, nothing
    // crashes, and the same connection works again once the server is back.
    void serverStopsAndReturns() {
        QTemporaryDir dir;
        // The server runs as postgres when the tests run as root, and must reach its folder.
        QFile::setPermissions(dir.path(),
                              QFile::permissions(dir.path()) | QFile::ExeOther | QFile::ExeGroup);
        const QString folder = dir.filePath(QStringLiteral("cluster"));
        QVERIFY(runCluster(QStringLiteral("start"), folder));
        QFile portFile(folder + QStringLiteral("/port"));
        QVERIFY(portFile.open(QIODevice::ReadOnly));
        // The port is read from the file the start action leaves in the folder.
        const QString port = QString::fromLatin1(portFile.readAll()).trimmed();
        KvDAOConnection c =
            KvDAOOpenConnection(3, {.Server = Value(QStringLiteral("127.0.0.1:") + port),
                                    .DatabaseName = Value(QStringLiteral("kestal_test")),
                                    .UserID = Value(QStringLiteral("kvtest"))});
        QVERIFY(KvDAOIsConnected(c));
        QCOMPARE(rowCount(c, QStringLiteral("SELECT 1 AS One")), 1);

        QVERIFY(runCluster(QStringLiteral("halt"), folder));
        // No is queued for the read-only list's box. rowCount then gives -1, because no recordset
        // came back.
        prompter_->answer(MsgResult::No);
        QCOMPARE(rowCount(c, QStringLiteral("SELECT 1 AS One")), -1);
        const QList<MessageRequest> boxes = prompter_->messages();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].caption, QStringLiteral("Get Record Set Via DAO ( Read Only)"));
        QVERIFY2(boxes[0].text.startsWith(QStringLiteral("Error '3146'")),
                 qPrintable(boxes[0].text));

        // After resume, the same connection c works without being reopened, and no further box
        // appears.
        QVERIFY(runCluster(QStringLiteral("resume"), folder));
        QCOMPARE(rowCount(c, QStringLiteral("SELECT 1 AS One")), 1);
        QCOMPARE(prompter_->messages().size(), 1);
        KvDAOCloseConnection(c);
        // The cluster is stopped at the end, before the temporary directory is removed.
        QVERIFY(runCluster(QStringLiteral("stop"), folder));
    }
};

QTEST_GUILESS_MAIN(TestStoresConnections)
#include "tst_stores_connections.moc"

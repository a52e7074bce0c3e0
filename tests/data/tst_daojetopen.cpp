// Opening and closing a Jet-kind connection on a real encrypted file: the record it fills,
// the ten silent attempts before the one box, and a file that turns up while retrying.
#include "ScriptedPrompter.h"
#include "WidgetsFile.h"
#include "mdlKvLDAOUtils.h"

#include <QElapsedTimer>
#include <QtTest>
#include <thread>

using namespace kv;

class TstDaoJetOpen : public QObject {
    Q_OBJECT
    std::shared_ptr<ScriptedPrompter> prompter_;

private slots:
    void init() { prompter_ = ScriptedPrompter::install(); }

    void opensAndFillsTheRecord_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("withUser");
        QTest::newRow("plain") << "s3cret" << false;
        // Spaces around a Jet password belong to it: they are not trimmed.
        QTest::newRow("spaces kept") << "  padded pw " << true;
    }
    void opensAndFillsTheRecord() {
        QFETCH(QString, password);
        QFETCH(bool, withUser);
        QTemporaryDir dir;
        const QString path = dir.filePath("f.mdb");
        dao::Engine::instance().workspace(0).CreateDatabase(path, ";pwd=" + password)->Close();

        KvDAOOpenArgs args{.JetFile = Value(path), .JetPassword = Value(password)};
        if (withUser) {
            args.UserID = Value("rita");
            args.Password = Value("pw");
        }
        KvDAOConnection c = KvDAOOpenConnection(1, args);
        QVERIFY(prompter_->calls().isEmpty());
        QVERIFY(KvDAOIsConnected(c));
        QCOMPARE(KvDAOGetDatabase(c), c.Database);
        QCOMPARE(c.Workspace, &dao::Engine::instance().workspace(0));
        QCOMPARE(c.Kind, 1);
        QCOMPARE(c.DatabaseFile.toText(), c.Database->Name());
        QCOMPARE(QFileInfo(c.DatabaseFile.toText()).canonicalFilePath(),
                 QFileInfo(path).canonicalFilePath());
        QCOMPARE(c.JetPassword, Value(password));
        QVERIFY(c.DSN.isNull() && c.Server.isNull() && c.DatabaseName.isNull());
        QCOMPARE(c.UserID, withUser ? Value("rita") : Value::null());
        QCOMPARE(c.Password, withUser ? Value("pw") : Value::null());
        QVERIFY(!c.Trusted);
        QCOMPARE(c.RecordsetCount, 0);
        KvDAOCloseConnection(c);
    }

    // Nine silent failures 333 ms apart, the tenth shown once, and an unconnected record.
    void wrongPasswordTriesTenTimesThenOneBox() {
        QTemporaryDir dir;
        const QString path = testdata::makeWidgetsFile(dir);
        prompter_->answer(MsgResult::No);
        QElapsedTimer t;
        t.start();
        const KvDAOConnection c = KvDAOOpenConnection(
            1, {.JetFile = Value(path), .JetPassword = Value("not the password")});
        QVERIFY2(t.elapsed() >= 9 * 333 - 50, qPrintable(QString::number(t.elapsed())));
        QVERIFY(!KvDAOIsConnected(c));
        QCOMPARE(c.Kind, 0);
        const QList<MessageRequest> boxes = prompter_->messages();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].caption, "Open DAO Connection To JET");
        QCOMPARE(boxes[0].text, "Error '3031'\r\nDesc:\r\nNot a valid password.\r\n\r\n"
                                "[Press 'Yes' to view more details]");
        QCOMPARE(boxes[0].icon, MsgIcon::Critical);
        QCOMPARE(boxes[0].buttons, MsgButtons::YesNo);
        QCOMPARE(boxes[0].defaultButton, 2);
    }

    // A file the engine cannot open yet is opened as soon as it can be, without a box.
    void fileThatTurnsUpWhileRetryingOpensSilently() {
        QTemporaryDir dir;
        const QString ready = testdata::makeWidgetsFile(dir);
        const QString path = dir.filePath("late.mdb");
        std::thread mover([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(800));
            QFile::rename(ready, path);
        });
        QElapsedTimer t;
        t.start();
        KvDAOConnection c = testdata::openWidgets(path);
        mover.join();
        QVERIFY(t.elapsed() >= 800);
        QVERIFY(KvDAOIsConnected(c));
        QVERIFY(prompter_->calls().isEmpty());
        KvDAOCloseConnection(c);
    }

    void closeConnection_data() {
        QTest::addColumn<bool>("keepRecord");
        QTest::newRow("replace by empty") << false;
        QTest::newRow("keep the record") << true;
    }
    void closeConnection() {
        QFETCH(bool, keepRecord);
        QTemporaryDir dir;
        const QString path = testdata::makeWidgetsFile(dir);
        KvDAOConnection c = testdata::openWidgets(path);
        const std::shared_ptr<dao::Database> db = c.Database;
        QVERIFY(db && db->isOpen());
        KvDAOCloseConnection(c, keepRecord);
        QVERIFY(!db->isOpen());
        // A closed database is never reported as connected, record kept or not.
        QVERIFY(!KvDAOIsConnected(c));
        QCOMPARE(c.Kind, keepRecord ? 1 : 0);
        QCOMPARE(c.JetPassword, keepRecord ? Value(testdata::Password) : Value::null());
        QCOMPARE(c.DatabaseFile.isNull(), !keepRecord);
        KvDAOCloseConnection(c); // closing again is harmless
        QVERIFY(prompter_->calls().isEmpty());
        // The file is free again: another connection opens it at once.
        KvDAOConnection again = testdata::openWidgets(path);
        QVERIFY(KvDAOIsConnected(again));
        KvDAOCloseConnection(again);
    }
};

QTEST_GUILESS_MAIN(TstDaoJetOpen)
#include "tst_daojetopen.moc"

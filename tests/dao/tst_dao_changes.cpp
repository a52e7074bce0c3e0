// The change counter: the cheap question a window asks to learn whether another connection
// changed the file since it last looked. Other connections are real processes here, and
// one second connection in this process.
#include "DaoTestFile.h"

#include <QCoreApplication>
#include <QProcess>

using namespace daotest;

namespace {

const QString kPwd = QStringLiteral(";pwd=") + kPassword;

std::shared_ptr<dao::Database> openFile(const QString& path) {
    return dao::Engine::instance().workspace().OpenDatabase(path, 0, false, kPwd);
}

// Child mode: what another copy of the program does to the file.
int actOnFile(const QString& action, const QString& path) {
    auto db = openFile(path);
    dao::Workspace& ws = dao::Engine::instance().workspace();
    if (action == QLatin1String("insert")) {
        db->Execute(QStringLiteral("INSERT INTO Note (Body) VALUES (\"other copy\")"));
    } else if (action == QLatin1String("rollback")) {
        ws.BeginTrans();
        db->Execute(QStringLiteral("INSERT INTO Note (Body) VALUES (\"never kept\")"));
        ws.Rollback();
    } else if (action == QLatin1String("read")) {
        auto rs = db->OpenRecordset(QStringLiteral("SELECT Body FROM Note"));
        rs->MoveLast();
    } else if (action.startsWith(QLatin1String("count="))) {
        auto rs = db->OpenRecordset(QStringLiteral("SELECT count(*) AS N FROM Note"));
        return rs->value(QStringLiteral("N")).toInt32() == action.mid(6).toInt() ? 0 : 1;
    } else {
        return 2;
    }
    return 0;
}

bool runOtherProcess(const QString& action, const QString& path) {
    QProcess other;
    other.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--act"), action, path});
    return other.waitForFinished(30000) && other.exitStatus() == QProcess::NormalExit &&
           other.exitCode() == 0;
}

} // namespace

class TestChanges : public QObject {
    Q_OBJECT

private slots:
    void counter_data() {
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("moves");
        QTest::newRow("another process commits") << "process"
                                                 << "insert" << true;
        QTest::newRow("another process only reads") << "process"
                                                    << "read" << false;
        QTest::newRow("another process rolls back") << "process"
                                                    << "rollback" << false;
        QTest::newRow("a second connection here commits") << "second"
                                                          << "insert" << true;
        QTest::newRow("this connection's own change") << "self"
                                                      << "insert" << false;
    }
    void counter() {
        QFETCH(QString, who);
        QFETCH(QString, action);
        QFETCH(bool, moves);
        File f;
        auto db = openFile(f.path);
        const quint64 before = db->ChangeCounter();
        QCOMPARE(db->ChangeCounter(), before); // asking changes nothing

        const QString insert = QStringLiteral("INSERT INTO Note (Body) VALUES (\"here\")");
        if (who == QLatin1String("process"))
            QVERIFY(runOtherProcess(action, f.path));
        else if (who == QLatin1String("second"))
            f.reopen()->Execute(insert);
        else
            db->Execute(insert);

        QCOMPARE(db->ChangeCounter() != before, moves);
    }

    // A second open of the file in this process must not cost the first connection its
    // hold on the file: another copy would then take the file for unused when it closes,
    // fold the log in and delete the shared index, and the first connection would go on
    // reading a log that nobody writes, and writing one that nobody reads.
    void aSecondOpenKeepsTheFileShared() {
        File f; // the first connection
        auto second = openFile(f.path);
        const auto notes = [&] {
            return f.db->OpenRecordset(QStringLiteral("SELECT count(*) AS N FROM Note"))
                ->value(QStringLiteral("N"))
                .toInt32();
        };
        quint64 last = f.db->ChangeCounter();
        for (int round = 1; round <= 2; ++round) {
            QVERIFY(runOtherProcess(QStringLiteral("insert"), f.path));
            const quint64 now = f.db->ChangeCounter();
            QVERIFY2(now != last, qPrintable(QString::number(round)));
            QCOMPARE(notes(), 2 + round);
            last = now;
        }
        f.db->Execute(QStringLiteral("INSERT INTO Note (Body) VALUES (\"here\")"));
        QVERIFY(runOtherProcess(QStringLiteral("count=5"), f.path));
    }

    // A closed database answers what it last knew instead of raising: the question is asked
    // from window events, where a failure has nowhere to go.
    void closedDatabaseAnswersItsLastValue() {
        File f;
        auto db = openFile(f.path);
        QVERIFY(runOtherProcess(QStringLiteral("insert"), f.path));
        const quint64 last = db->ChangeCounter();
        db->Close();
        QCOMPARE(db->ChangeCounter(), last);
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--act")
        return actOnFile(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    TestChanges t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_dao_changes.moc"

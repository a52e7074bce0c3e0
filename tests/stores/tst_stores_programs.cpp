// Two desks on one server database, each a real copy of the program: both sign their
// visitors in at the same time through the main window and the visit window. Every visit
// arrives with a key of its own and no box is shown; afterwards each desk's Panic List,
// printed at once, names every visitor on site, and its Current list shows them all once
// the window is activated again.

#include "HiveFolders.h"
#include "RegistryUtils.h"
#include "TestServer.h"
#include "WindowGestures.h"

#include <QProcess>
#include <QSet>
#include <QTest>

using namespace testsupport;

namespace {

// Each desk signs in 500 visitors, so 1000 visits are expected in all.
constexpr int kVisitorsPerDesk = 500;
const QString kCompanies[] = {QStringLiteral("Desk One Ltd"), QStringLiteral("Desk Two Ltd")};

// The names look like "Visitor 1-007". The three-digit padding makes a plain sort put them in
// number order, which the sorted Current list is compared with.
QString visitorName(int desk, int i) {
    return QStringLiteral("Visitor %1-%2").arg(desk + 1).arg(i, 3, 10, QLatin1Char('0'));
}

// A missing file yields one line naming the path, so the comparison that fails shows which file
// was absent. An empty file yields no lines.
QStringList readLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {QStringLiteral("(no file %1)").arg(path)};
    const QString text = QString::fromUtf8(f.readAll());
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// Waits until the desk's program says `line`; false when it ended or took too long.
bool waitForLine(QProcess& desk, const QByteArray& line, QByteArray& said) {
    // The output read so far is kept in said across calls, so a line printed before this call
    // still counts. Each wait for more output lasts up to ten minutes.
    while (!said.contains(line + '\n')) {
        if (desk.state() != QProcess::Running || !desk.waitForReadyRead(600000))
            return false;
        said += desk.readAllStandardOutput();
    }
    return true;
}

} // namespace

class TestStoresPrograms : public QObject {
    Q_OBJECT

private slots:
    void twoProgramsSignInAtOnce() {
        if (!haveServer())
            QSKIP("no test server: run the test through ctest");
        StoreDatabase stores;
        auto db = stores.open(QStringLiteral("server"));
        for (int desk = 0; desk < 2; ++desk) {
            const qint32 company =
                addRow(*db, QStringLiteral("vwCompanies"), QStringLiteral("CompanyID"),
                       {{QStringLiteral("CompanyName"), kCompanies[desk]}});
            for (int i = 1; i <= kVisitorsPerDesk; ++i)
                addRow(*db, QStringLiteral("vwVisitorsByCompany"), QStringLiteral("VisitorID"),
                       {{QStringLiteral("VisitorName"), visitorName(desk, i)},
                        {QStringLiteral("CompanyID"), company}});
        }
        addRow(*db, QStringLiteral("vwHosts"), QStringLiteral("HostID"),
               {{QStringLiteral("HostName"), QStringLiteral("Hana Host")}});
        addRow(*db, QStringLiteral("vwVisitTypes"), QStringLiteral("VTID"),
               {{QStringLiteral("VTIndicator"), QStringLiteral("V")},
                {QStringLiteral("VTName"), QStringLiteral("Visitor")}});
        // The database name is the text after "Database=" and before the next ';' in the connect
        // string.
        const QString database =
            db->Connect().section(QStringLiteral("Database="), 1).section(';', 0, 0);

        // Both desks open the server database named in the machine's settings, logging in
        // as the driver's credential store says.
        HiveFolders hives;
        brindle::RegistryUtils reg;
        // The settings are written under the local machine hive, which both desk programs read to
        // find the server.
        const auto set = [&](const QString& key, const QString& value) {
            QVERIFY(reg.SetREGSetting(QStringLiteral("Kestal"), QStringLiteral("Database"), key,
                                      value, brindle::kvlRegHiveLocalMachine));
        };
        set(QStringLiteral("Kind"), QStringLiteral("3"));
        set(QStringLiteral("Server"), QStringLiteral("127.0.0.1:") + serverPort());
        set(QStringLiteral("Database"), database);

        QTemporaryDir work;
        const QString go = work.filePath(QStringLiteral("go"));
        const QString check = work.filePath(QStringLiteral("check"));
        // Each desk gets its own data and user-settings folders and its company name. Both share
        // the go and check files, which release them at the same moments.
        QProcess desks[2];
        QByteArray said[2];
        QString outs[2];
        for (int d = 0; d < 2; ++d) {
            outs[d] = work.filePath(QStringLiteral("desk%1").arg(d + 1));
            QVERIFY(QDir().mkpath(outs[d] + QStringLiteral("/user")));
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("KESTAL_DATA_DIR"), outs[d]);
            env.insert(QStringLiteral("KESTAL_USER_SETTINGS_DIR"),
                       outs[d] + QStringLiteral("/user"));
            env.insert(QStringLiteral("PGUSER"), QStringLiteral("kvtest"));
            env.insert(QStringLiteral("KESTAL_TEST_DRIVER"), QStringLiteral(DESK_DRIVER));
            env.insert(QStringLiteral("KESTAL_DESK_COMPANY"), kCompanies[d]);
            env.insert(QStringLiteral("KESTAL_DESK_GO"), go);
            env.insert(QStringLiteral("KESTAL_DESK_CHECK"), check);
            env.insert(QStringLiteral("KESTAL_DESK_OUT"), outs[d]);
            desks[d].setProcessEnvironment(env);
            desks[d].setProcessChannelMode(QProcess::ForwardedErrorChannel);
            desks[d].start(QStringLiteral(KESTAL_PROGRAM), {});
            QVERIFY(desks[d].waitForStarted());
        }
        const auto touch = [](const QString& path) {
            return QFile(path).open(QIODevice::WriteOnly);
        };
        // Creating the go file only after both desks say "ready" lets them start signing in at the
        // same time.
        for (int d = 0; d < 2; ++d)
            QVERIFY2(waitForLine(desks[d], "ready", said[d]), said[d].constData());
        QVERIFY(touch(go));
        for (int d = 0; d < 2; ++d)
            QVERIFY2(waitForLine(desks[d], "signed", said[d]), said[d].constData());

        // Every visit is there once, with a key of its own.
        QCOMPARE(rowsOf(*db, "SELECT count(*) FROM Visits"), QStringList{"1000"});
        const QStringList keys = rowsOf(*db, "SELECT VisitID FROM Visits");
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), 2 * kVisitorsPerDesk);
        QCOMPARE(rowsOf(*db, "SELECT count(*) FROM (SELECT DISTINCT VisitorID FROM Visits) AS v"),
                 QStringList{"1000"});

        // Creating the check file lets each desk write its boxes, Current list and Panic List,
        // then say "done" and exit.
        QVERIFY(touch(check));
        QStringList everyone;
        for (int d = 0; d < 2; ++d)
            for (int i = 1; i <= kVisitorsPerDesk; ++i)
                everyone << visitorName(d, i);
        for (int d = 0; d < 2; ++d) {
            QVERIFY2(waitForLine(desks[d], "done", said[d]), said[d].constData());
            QVERIFY(desks[d].waitForFinished(60000));
            QCOMPARE(desks[d].exitCode(), 0);
            qInfo("desk %d: %s", d + 1, said[d].simplified().constData());
            // The expected box file holds one "Print Badge?" line for each of the desk's 500
            // visitors.
            QCOMPARE(readLines(outs[d] + QStringLiteral("/boxes.txt")),
                     QStringList(kVisitorsPerDesk, QStringLiteral("Print Badge?")));
            QStringList current = readLines(outs[d] + QStringLiteral("/current.txt"));
            current.sort();
            // Each desk's Current list, once sorted, must name the visitors of both desks.
            QCOMPARE(current, everyone);
            const QString panic = pdfText(outs[d] + QStringLiteral("/panic.pdf"));
            for (const QString& name : everyone)
                QVERIFY2(panic.contains(name), qPrintable(name));
            // Any Err-*.log file left in a desk's folder fails the test.
            QVERIFY(!QDir(outs[d]).entryList({QStringLiteral("Err-*.log")}).size());
        }
    }
};

QTEST_MAIN(TestStoresPrograms)
#include "tst_stores_programs.moc"

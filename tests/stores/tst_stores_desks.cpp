// Two desks at once on one server database: two processes sign visitors in, each in its
// own transactions as the visit window saves them; every visit arrives, with keys of its
// own, and each desk hears of the other's work.

#include "TestServer.h"

#include <QProcess>
#include <QSet>
#include <QTest>

using namespace testsupport;

namespace {

constexpr int kVisitsPerDesk = 500;

// One desk: signs in kVisitsPerDesk visits; prints how many changes of the other desk it
// heard of on the way, and exits non-zero at the first error.
int desk(const QString& connect, int visitor) {
    try {
        auto db = dao::Engine::instance().workspace(0).OpenDatabase(
            QString(), dao::dbDriverNoPrompt, false, connect);
        dao::Workspace& ws = dao::Engine::instance().workspace(0);
        const quint64 start = db->ChangeCounter();
        for (int i = 0; i < kVisitsPerDesk; ++i) {
            ws.BeginTrans();
            auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM Visits WHERE VisitID = 0"));
            rs->AddNew();
            rs->setValue(QStringLiteral("VisitorID"), visitor);
            rs->setValue(QStringLiteral("VTID"), 1);
            rs->setValue(QStringLiteral("DateIn"), QDate(2026, 12, 12));
            rs->setValue(QStringLiteral("TimeIn"),
                         QDateTime(QDate(1899, 12, 30), QTime(8, 0).addSecs(i)));
            rs->setValue(QStringLiteral("Archive"), false);
            rs->Update();
            rs->Close();
            ws.CommitTrans();
        }
        // The other desk may still be at work: wait a little for its news.
        for (int i = 0; i < 50 && db->ChangeCounter() == start; ++i)
            QThread::msleep(100);
        std::printf("heard %llu\n", static_cast<unsigned long long>(db->ChangeCounter() - start));
        db->Close();
        return 0;
    } catch (const dao::DaoError& e) {
        std::fprintf(stderr, "error %d: %s\n", e.number(), qPrintable(e.description()));
        return 1;
    }
}

} // namespace

class TestStoresDesks : public QObject {
    Q_OBJECT

private slots:
    void twoDesksSignInAtOnce() {
        if (!haveServer())
            QSKIP("no test server: run the test through ctest");
        StoreDatabase stores;
        auto db = stores.open(QStringLiteral("server"));
        const qint32 company =
            addRow(*db, QStringLiteral("vwCompanies"), QStringLiteral("CompanyID"),
                   {{QStringLiteral("CompanyName"), QStringLiteral("Acme")}});
        for (const char* name : {"Ann", "Bob"})
            addRow(*db, QStringLiteral("vwVisitorsByCompany"), QStringLiteral("VisitorID"),
                   {{QStringLiteral("VisitorName"), QString::fromLatin1(name)},
                    {QStringLiteral("CompanyID"), company}});
        addRow(*db, QStringLiteral("vwVisitTypes"), QStringLiteral("VTID"),
               {{QStringLiteral("VTIndicator"), QStringLiteral("C")},
                {QStringLiteral("VTName"), QStringLiteral("Contractor")}});
        const QString connect = db->Connect();

        QProcess desks[2];
        for (int i = 0; i < 2; ++i)
            desks[i].start(QCoreApplication::applicationFilePath(),
                           {QStringLiteral("--desk"), connect, QString::number(i + 1)});
        for (QProcess& d : desks) {
            QVERIFY(d.waitForFinished(240000));
            QVERIFY2(d.exitCode() == 0, d.readAllStandardError().constData());
            const QByteArray out = d.readAllStandardOutput().trimmed();
            QVERIFY2(out.startsWith("heard ") && out.mid(6).toInt() > 0, out.constData());
        }
        QCOMPARE(rowsOf(*db, "SELECT count(*) FROM Visits"), QStringList{"1000"});
        QCOMPARE(rowsOf(*db, "SELECT count(*) FROM vwVisitsCurrent"), QStringList{"1000"});
        const QStringList keys = rowsOf(*db, "SELECT VisitID FROM Visits");
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), 1000);
        for (int visitor = 1; visitor <= 2; ++visitor)
            QCOMPARE(rowsOf(*db, QStringLiteral("SELECT count(*) FROM Visits WHERE VisitorID = %1")
                                     .arg(visitor)),
                     QStringList{QString::number(kVisitsPerDesk)});
    }
};

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--desk")
        return desk(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
    TestStoresDesks t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_stores_desks.moc"

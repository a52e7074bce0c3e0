// Writers killed at random moments and writers racing each other on one real data file:
// after every kill the file is sound, every operation a writer reported as committed is
// there, and no sign-in is half-done (a visit beside the booking it came from, or the
// booking gone without its visit).
//
// KV_CRASH_KILLS and KV_CRASH_SECONDS set the length of the kill run (the first reached
// ends it); `make crash` runs it long.
#include "TestDataFile.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

namespace {

QString child() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/crash_child");
}

std::shared_ptr<dao::Database> openFile(const QString& path) {
    return dao::Engine::instance().workspace(0).OpenDatabase(
        path, 0, false, QStringLiteral(";pwd=") + kestal::DataFilePassword());
}

// A data file in its own folder with one company, two visitors (one per writer), a host and
// a visit type; its path.
QString createFile(const QString& folder) {
    QDir().mkpath(folder);
    auto db = testsupport::makeDataFile(folder);
    for (const char* sql :
         {"INSERT INTO Company (CompanyName) VALUES ('Acme')",
          "INSERT INTO Visitor (VisitorName, CompanyID) VALUES ('Ann Archer', 1)",
          "INSERT INTO Visitor (VisitorName, CompanyID) VALUES ('Bob Brown', 1)",
          "INSERT INTO Host (HostName) VALUES ('Harry')",
          "INSERT INTO VisitType (VTIndicator, VTName) VALUES ('XV', 'Crash visitor')"})
        db->Execute(QString::fromLatin1(sql), dao::dbFailOnError);
    db->Close();
    return QDir(folder).filePath(kestal::DataFileName());
}

QSet<qint32> keys(dao::Database& db, const QString& sql) {
    QSet<qint32> out;
    auto rs = db.OpenRecordset(sql, dao::dbOpenSnapshot);
    for (; !rs->EOF(); rs->MoveNext())
        out.insert(rs->field(0).value().toInt32());
    rs->Close();
    return out;
}

struct Verdict {
    qint64 committed = 0;
    QStringList lost;      // committed operations whose effect is missing
    QStringList halfDone;  // sign-ins seen in part
    QStringList integrity; // what the engine's own check says, when not "ok"
};

// What the file holds against what the journal says was committed. An operation begun but
// not reported may have committed or not, and may have undone an earlier one (a booking
// signed in or deleted): it is allowed either way, but never half.
Verdict verify(const QString& path, const QString& journalPath) {
    Verdict v;
    auto db = openFile(path);
    auto rs = db->OpenRecordset(QStringLiteral("PRAGMA integrity_check"), dao::dbOpenForwardOnly,
                                dao::dbSQLPassThrough);
    for (; !rs->EOF(); rs->MoveNext())
        if (rs->field(0).value().toText() != QLatin1String("ok"))
            v.integrity << rs->field(0).value().toText();
    rs->Close();
    const QSet<qint32> bookings = keys(*db, QStringLiteral("SELECT BookingID FROM Bookings"));
    const QSet<qint32> archived =
        keys(*db, QStringLiteral("SELECT VisitID FROM Visits WHERE Archive=True"));
    QSet<qint32> signedIn;
    auto visits =
        db->OpenRecordset(QStringLiteral("SELECT VehicleReg FROM Visits"), dao::dbOpenSnapshot);
    for (; !visits->EOF(); visits->MoveNext())
        signedIn.insert(visits->field(0).value().toText().mid(1).toInt());
    visits->Close();
    db->Close();

    QFile file(journalPath);
    if (!file.open(QIODevice::ReadOnly))
        return v;
    QSet<qint32> gone; // bookings signed in or deleted, or maybe so by an unreported op
    QList<QPair<QString, qint32>> done;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QStringList f = QString::fromUtf8(raw).split(QLatin1Char(' '));
        if (f.first() == QLatin1String("?")) {
            if (f.size() == 3 && f[1] != QLatin1String("O"))
                gone.insert(f[2].toInt());
        } else if (f.size() == 2) {
            done.append({f[0], f[1].toInt()});
        }
    }
    v.committed = done.size();
    for (const auto& [op, key] : done) {
        const QString what = op + QLatin1Char(' ') + QString::number(key);
        if (op == QLatin1String("B") && !bookings.contains(key) && !gone.contains(key))
            v.lost << what;
        else if (op == QLatin1String("S") && !signedIn.contains(key))
            v.lost << what;
        else if ((op == QLatin1String("S") || op == QLatin1String("D")) && bookings.contains(key))
            v.lost << what;
        else if (op == QLatin1String("O") && !archived.contains(key))
            v.lost << what;
    }
    for (const qint32 key : signedIn)
        if (bookings.contains(key))
            v.halfDone << QStringLiteral("visit B%1 beside its booking").arg(key);
    return v;
}

int setting(const char* name, int fallback) {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue(name, &ok);
    return ok ? n : fallback;
}

} // namespace

class TstCrash : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

private slots:
    void killedWritersLoseNothing() {
        const QString path = createFile(dir_.filePath(QStringLiteral("kill")));
        const QString journal = dir_.filePath(QStringLiteral("kill.journal"));
        const int kills = setting("KV_CRASH_KILLS", 1000);
        QDeadlineTimer deadline(qint64(setting("KV_CRASH_SECONDS", 25)) * 1000);
        QRandomGenerator random(20261212);
        int killed = 0;
        Verdict v;
        while (killed < kills && !deadline.hasExpired()) {
            QProcess writer;
            writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            writer.start(child(),
                         {path, journal, QString::number(random.generate()), QStringLiteral("1")});
            QVERIFY2(writer.waitForStarted(), qPrintable(writer.errorString()));
            // From before the file is open (the key derivation alone takes a while) to deep
            // in its work.
            QTest::qSleep(int(random.bounded(20u, 700u)));
            if (writer.state() == QProcess::NotRunning)
                QFAIL(qPrintable(
                    QStringLiteral("the writer ended by itself with %1").arg(writer.exitCode())));
            ::kill(pid_t(writer.processId()), SIGKILL);
            QVERIFY(writer.waitForFinished());
            ++killed;
            v = verify(path, journal);
            QVERIFY2(v.integrity.isEmpty(), qPrintable(v.integrity.join(QLatin1Char('\n'))));
            QVERIFY2(v.halfDone.isEmpty(), qPrintable(v.halfDone.join(QLatin1Char('\n'))));
            QVERIFY2(v.lost.isEmpty(), qPrintable(v.lost.join(QLatin1Char('\n'))));
        }
        qInfo("crash run: %d kills, %lld operations committed, %lld lost", killed, v.committed,
              qint64(v.lost.size()));
        QVERIFY(killed > 0);
        QVERIFY2(v.committed > killed / 4, "the writers hardly got any work done");
    }

    // Both write the same file at once: each waits on the other's lock as the engine does,
    // and neither sees a box nor loses an operation.
    void twoWritersKeepEverything() {
        const QString path = createFile(dir_.filePath(QStringLiteral("two")));
        QList<std::shared_ptr<QProcess>> writers;
        QStringList journals;
        for (int w = 1; w <= 2; ++w) {
            journals << dir_.filePath(QStringLiteral("two-%1.journal").arg(w));
            auto p = std::make_shared<QProcess>();
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p->start(child(), {path, journals.last(), QString::number(w * 7919), QString::number(w),
                               QStringLiteral("500")});
            writers << p;
        }
        for (const auto& p : writers) {
            QVERIFY(p->waitForFinished(180000));
            QCOMPARE(p->exitStatus(), QProcess::NormalExit);
            QCOMPARE(p->exitCode(), 0);
        }
        for (const QString& journal : journals) {
            const Verdict v = verify(path, journal);
            QVERIFY2(v.integrity.isEmpty(), qPrintable(v.integrity.join(QLatin1Char('\n'))));
            QVERIFY2(v.halfDone.isEmpty(), qPrintable(v.halfDone.join(QLatin1Char('\n'))));
            QVERIFY2(v.lost.isEmpty(), qPrintable(v.lost.join(QLatin1Char('\n'))));
            QVERIFY(v.committed > 0);
            qInfo("two writers: %lld operations committed by one, %lld lost", v.committed,
                  qint64(v.lost.size()));
        }
    }
};

QTEST_GUILESS_MAIN(TstCrash)
#include "tst_crash.moc"

// The settings store shared by real processes: simultaneous writers, a writer killed in
// the middle of its work, and a user who may not write the machine-wide settings.

#include "HiveFolders.h"
#include "RegistryStore.h"
#include "RegistryUtils.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using brindle::RegistryUtils;

namespace {
// The hive type that selects the local machine hive, the one these tests share between processes.
constexpr int kMachine = brindle::kvlRegHiveLocalMachine;

// The helper program is expected beside the test executable.
QString helper() {
    return QCoreApplication::applicationDirPath() + "/settings_helper";
}

// Starts the helper asynchronously and hands it back in a unique_ptr, so the QProcess is
// destroyed, killing a still running helper, when the test leaves.
std::unique_ptr<QProcess> start(const QStringList& args) {
    auto p = std::make_unique<QProcess>();
    p->setProgram(helper());
    p->setArguments(args);
    p->start();
    return p;
}
} // namespace

class TestBrindleSettingsProcesses : public QObject {
    Q_OBJECT

private slots:
    void twoWritersLoseNothing();
    void killedWriterLeavesAWholeHive();
    void machineHiveNotWritable();
};

void TestBrindleSettingsProcesses::twoWritersLoseNothing() {
    HiveFolders folders;
    constexpr int kEach = 200;
    // Both helpers run at once, each writing 200 values named with its own prefix into the same
    // section.
    const auto a = start({"write", "1", "Load", "A", QString::number(kEach)});
    const auto b = start({"write", "1", "Load", "B", QString::number(kEach)});
    for (QProcess* p : {a.get(), b.get()}) {
        QVERIFY(p->waitForFinished(100000));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        // On failure the last 200 bytes of the helper's output become the message.
        QVERIFY2(p->exitCode() == 0, p->readAllStandardOutput().right(200).constData());
    }

    const std::optional<brindle::SettingsArray> all =
        RegistryUtils().GetREGSettingsAll("Kestal", "Load", kMachine);
    QVERIFY(all);
    // 400 entries in all: no write from either process was lost to the other.
    QCOMPARE(all->count(), 2 * kEach);
    RegistryUtils ru;
    for (const char* prefix : {"A", "B"}) {
        for (int i = 0; i < kEach; ++i) {
            const QString name = prefix + QString::number(i);
            QCOMPARE(ru.GetREGSetting("Kestal", "Load", name, "missing", kMachine),
                     "value " + name);
        }
    }
}

void TestBrindleSettingsProcesses::killedWriterLeavesAWholeHive() {
    HiveFolders folders;
    const auto writer = start({"write", "1", "Crash", "K", "100000"});
    // Let it get well into its work, then kill it without warning.
    int done = -1;
    // Reads "done N" progress lines until N reaches 40 or no output arrives within 20 seconds; the
    // check below fails in the latter case.
    while (done < 40 && writer->waitForReadyRead(20000)) {
        while (writer->canReadLine()) {
            const QByteArray line = writer->readLine().trimmed();
            if (line.startsWith("done ")) {
                done = line.mid(5).toInt();
            }
        }
    }
    QVERIFY(done >= 40);
    writer->kill();
    QVERIFY(writer->waitForFinished(10000));
    // Lines printed before the kill may still be buffered, so they are drained to make done the
    // last write the helper reported.
    while (writer->canReadLine()) {
        const QByteArray line = writer->readLine().trimmed();
        if (line.startsWith("done ")) {
            done = line.mid(5).toInt();
        }
    }

    // Every write it finished is there, and the file still parses.
    RegistryUtils ru;
    const std::optional<brindle::SettingsArray> all =
        ru.GetREGSettingsAll("Kestal", "Crash", kMachine);
    QVERIFY(all);
    // Indices run from 0, so done N means at least N + 1 values are present, e.g. done 40 needs
    // 41.
    QVERIFY(all->count() >= done + 1);
    for (int i = 0; i <= done; ++i) {
        QCOMPARE(ru.GetREGSetting("Kestal", "Crash", QString("K%1").arg(i), "missing", kMachine),
                 QString("value K%1").arg(i));
    }
    // A further write must succeed, no file with a .bad suffix may appear beside the hive, and the
    // folder holds only the hive and its lock.
    QVERIFY(ru.SetREGSetting("Kestal", "Crash", "After", "1", kMachine));
    QVERIFY(!QFile::exists(reg::hiveFilePath(reg::Hive::LocalMachine) + ".bad"));
    QCOMPARE(QDir(folders.machine()).entryList(QDir::Files).size(), 2); // the hive and its lock
}

void TestBrindleSettingsProcesses::machineHiveNotWritable() {
    HiveFolders folders;
    RegistryUtils ru;
    QVERIFY(ru.SetREGSetting("Kestal", "Printer", "AdjustX", "-3", kMachine));
    const QString file = reg::hiveFilePath(reg::Hive::LocalMachine);
    const QByteArray before = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    // As installed: readable by everyone, writable only by its owner. A helper started by
    // root runs as "nobody"; otherwise the folder is made read-only for this user.
    const bool root = geteuid() == 0;
    // The root folder is opened to everyone so a helper running as another user can reach the
    // machine folder.
    QVERIFY(chmod(QFile::encodeName(folders.root()).constData(), 0755) == 0);
    QVERIFY(chmod(QFile::encodeName(folders.machine()).constData(), root ? 0755 : 0555) == 0);
    QVERIFY(chmod(QFile::encodeName(file).constData(), root ? 0644 : 0444) == 0);

    const auto probe = start({"probe", "1", "Printer", "AdjustX"});
    QVERIFY(probe->waitForFinished(30000));
    const QByteArray output = probe->readAllStandardOutput();
    // Write access is given back before any skip or comparison, either of which would leave the
    // function early.
    chmod(QFile::encodeName(folders.machine()).constData(), 0755);
    if (probe->exitCode() == 3) {
        QSKIP("could not change to an ordinary user");
    }
    QCOMPARE(probe->exitCode(), 0);
    // The helper's report must match exactly, and below the hive file must be byte-for-byte what
    // it was before.
    QCOMPARE(output, QByteArray("get=DEFAULT\nset=0\nall=1\n"));

    QFile after(file);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), before);
}

QTEST_GUILESS_MAIN(TestBrindleSettingsProcesses)
#include "tst_brindle_settings_processes.moc"

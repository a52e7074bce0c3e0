// Damaged data files: random bytes over random pages, a file cut short, an empty file and
// the file of another program. The program shows its start-up boxes (or opens what can
// still be opened) and never crashes; `kestaldb check` says what is wrong and ends with a
// non-zero code.
#include "Installation.h"
#include "KestalDataFile.h"
#include "KestalMain.h"
#include "mdlKestalMain.h"

#include <QMainWindow>
#include <QPointer>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

namespace {

QString kestaldb() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/kestaldb");
}

// Writes the damage of one kind over a sound file with the tool's data in it.
bool damage(const QString& file, const QString& kind) {
    QFile f(file);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    const qint64 size = f.size();
    if (kind == QLatin1String("random pages")) {
        QRandomGenerator random(1912);
        const qint64 pages = size / 1024;
        for (int i = 0; i < 4; ++i) {
            f.seek(qint64(random.bounded(quint32(pages))) * 1024 + random.bounded(900u));
            QByteArray junk(100, Qt::Uninitialized);
            for (char& c : junk)
                c = char(random.bounded(256u));
            f.write(junk);
        }
        return true;
    }
    if (kind == QLatin1String("cut short"))
        return f.resize(size / 2);
    if (kind == QLatin1String("empty"))
        return f.resize(0);
    // Another program's file: an unencrypted database of its own.
    f.close();
    QFile::remove(file);
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlcipher"),
                 {file, QStringLiteral("CREATE TABLE notes (body TEXT); INSERT INTO notes "
                                       "VALUES ('shopping list');")});
    return sqlite.waitForFinished() && sqlite.exitCode() == 0;
}

} // namespace

class TstDamaged : public QObject {
    Q_OBJECT
private slots:
    void damagedFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("random pages") << "random pages";
        QTest::newRow("cut short") << "cut short";
        QTest::newRow("empty") << "empty";
        QTest::newRow("another program's file") << "other";
        QTest::newRow("another password") << "password";
    }
    void damagedFile() {
        QFETCH(QString, kind);
        testsupport::Installation inst;
        if (kind == QLatin1String("password"))
            inst.makeDataFile(QStringLiteral("another password"))->Close();
        else
            QCOMPARE(inst.installToolDataFile(), QString());
        QProcess demo;
        demo.start(kestaldb(), {QStringLiteral("demo"), inst.folder()});
        QVERIFY(demo.waitForFinished(60000));
        QCOMPARE(demo.exitCode(), kind == QLatin1String("password") ? 2 : 0);
        if (kind != QLatin1String("password"))
            QVERIFY(damage(inst.dataFile(), kind));

        QProcess check;
        check.start(kestaldb(), {QStringLiteral("check"), inst.folder()});
        QVERIFY(check.waitForFinished(60000));
        const QString said = QString::fromLocal8Bit(check.readAllStandardError());
        QCOMPARE(check.exitStatus(), QProcess::NormalExit);
        QVERIFY2(check.exitCode() != 0, qPrintable(said));
        QVERIFY2(said.startsWith(QLatin1String("kestaldb: ")) && said.size() > 20,
                 qPrintable(said));

        // Each refused open is retried with its box answered No; a file that still opens
        // shows the main window, whose lists report what they cannot read.
        for (int i = 0; i < 20; ++i)
            inst.prompter->answer(kv::MsgResult::No);
        kestal::Main();
        const QList<kv::MessageRequest> boxes = inst.prompter->messages();
        if (!kv::KvDAOIsConnected(kestal::SystemDB)) {
            QVERIFY(!boxes.isEmpty());
            QCOMPARE(boxes.last().text, QStringLiteral("Unable to open vital system data files!"));
        }
        // What the failures logged names no password and no connect string.
        const QStringList logs =
            QDir(inst.folder()).entryList({QStringLiteral("Err-*.log")}, QDir::Files);
        for (const QString& name : logs) {
            QFile log(QDir(inst.folder()).filePath(name));
            QVERIFY(log.open(QIODevice::ReadOnly));
            const QByteArray text = log.readAll();
            QVERIFY2(!text.contains(kestal::DataFilePassword().toUtf8()), text.constData());
            QVERIFY2(!text.toLower().contains("pwd="), text.constData());
        }
        QList<QPointer<QMainWindow>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<QMainWindow*>(w))
                windows << m;
        for (const QPointer<QMainWindow>& m : windows)
            delete m.data();
    }
};

QTEST_MAIN(TstDamaged)
#include "tst_damaged.moc"

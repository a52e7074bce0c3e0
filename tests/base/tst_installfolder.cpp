// Which data folder the program uses: a test's folder, the environment's, or the folder of
// a program run from its build. (The installed case runs in tests/package.)
#include "InstallFolder.h"

#include <QDir>
#include <QtTest>

class TstInstallFolder : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        kv::setInstallFolder(QString());
        qunsetenv("KESTAL_DATA_DIR");
    }

    void choice_data() {
        QTest::addColumn<QString>("set");      // by setInstallFolder, "" for none
        QTest::addColumn<QByteArray>("env");   // KESTAL_DATA_DIR, "" for unset or empty
        QTest::addColumn<QString>("expected"); // "<build>" for the executable's folder
        QTest::newRow("build folder") << "" << QByteArray() << "<build>";
        QTest::newRow("empty environment is unset") << "" << QByteArray("") << "<build>";
        QTest::newRow("environment") << "" << QByteArray("/srv/desk") << "/srv/desk/";
        QTest::newRow("environment with separator")
            << "" << QByteArray("/srv/desk/") << "/srv/desk/";
        QTest::newRow("test folder wins") << "/tmp/t" << QByteArray("/srv/desk") << "/tmp/t/";
    }
    void choice() {
        QFETCH(QString, set);
        QFETCH(QByteArray, env);
        QFETCH(QString, expected);
        kv::setInstallFolder(set);
        qputenv("KESTAL_DATA_DIR", env);
        if (expected == "<build>")
            expected = QCoreApplication::applicationDirPath() + QDir::separator();
        QCOMPARE(kv::installFolder(), expected);
    }
};

QTEST_GUILESS_MAIN(TstInstallFolder)
#include "tst_installfolder.moc"

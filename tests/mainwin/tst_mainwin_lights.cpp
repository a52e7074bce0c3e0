// The keyboard lights behind the status bar's CAPS and NUM panels, read from a folder laid
// out as the kernel lays out /sys/class/leds.
#include "KeyboardLights.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Builds a throwaway LED folder tree for each case and asks KeyboardLightOn whether the caps lock
// light is lit.
class TstMainWinLights : public QObject {
    Q_OBJECT

private slots:
    void lights_data() {
        QTest::addColumn<QStringList>("present"); // "folder=brightness"
        QTest::addColumn<bool>("capsOn");
        QTest::newRow("no keyboard lights") << QStringList{} << false;
        QTest::newRow("off") << QStringList{"input3::capslock=0"} << false;
        QTest::newRow("on") << QStringList{"input3::capslock=1"} << true;
        // A lit num lock does not count as caps lock.
        QTest::newRow("another light on")
            << QStringList{"input3::capslock=0", "input3::numlock=1"} << false;
        // When two keyboards have a caps lock light, one lit light is enough, and brightness 255
        // counts as on just as 1 does.
        QTest::newRow("a second keyboard on")
            << QStringList{"input3::capslock=0", "input9::capslock=255"} << true;
        // An empty brightness file reads as off.
        QTest::newRow("unreadable brightness") << QStringList{"input3::capslock="} << false;
    }
    void lights() {
        QFETCH(QStringList, present);
        QFETCH(bool, capsOn);
        QTemporaryDir leds;
        // Each entry becomes a folder holding a brightness file with the value and a newline.
        for (const QString& entry : present) {
            const QString folder = entry.section(QLatin1Char('='), 0, 0);
            QVERIFY(QDir(leds.path()).mkdir(folder));
            QFile f(leds.filePath(folder + QStringLiteral("/brightness")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(entry.section(QLatin1Char('='), 1).toUtf8() + "\n");
        }
        // The temporary folder is passed as the root instead of /sys/class/leds.
        QCOMPARE(kestal::KeyboardLightOn(QStringLiteral("capslock"), leds.path()), capsOn);
    }
};

QTEST_GUILESS_MAIN(TstMainWinLights)
#include "tst_mainwin_lights.moc"

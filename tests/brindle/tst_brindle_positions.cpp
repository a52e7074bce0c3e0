// Positions of a real window saved to the settings store and restored on another: the
// place, the size and the maximised or minimised state come back as they were.
#include "HiveFolders.h"
#include "RegistryUtils.h"

#include <QApplication>
#include <QWidget>
#include <QtTest>

using brindle::RegistryUtils;

class TestBrindlePositions : public QObject {
    Q_OBJECT
private slots:
    void realWindowRoundTrip_data() {
        QTest::addColumn<int>("state"); // as stored: 0 normal, 1 minimised, 2 maximised
        QTest::newRow("normal") << 0;
        QTest::newRow("minimised") << 1;
        QTest::newRow("maximised") << 2;
    }
    void realWindowRoundTrip() {
        QFETCH(int, state);
        HiveFolders folders;
        RegistryUtils ru;
        QWidget saved;
        saved.move(40, 30);
        saved.resize(320, 240);
        saved.show();
        if (state == 1)
            saved.showMinimized();
        else if (state == 2)
            saved.showMaximized();
        QVERIFY(ru.SavePositions("Kestal", "frmKestalMain", &saved));
        const QString text = ru.GetREGSetting("Kestal", "Forms", "frmKestalMain");
        // A real widget must supply every field, so no '@' placeholder for an unreadable property
        // may appear.
        QVERIFY2(!text.contains(QLatin1Char('@')), qPrintable(text));
        // section(',', 4) takes the fifth field to the end, e.g. "2;" for a maximised window, so
        // the state is stored last and followed by ';'.
        QCOMPARE(text.section(QLatin1Char(','), 4), QString::number(state) + QLatin1Char(';'));
        // In the normal state the exact text is fixed: top 30 is the y, left 40 the x, then height
        // 240 and width 320.
        if (state == 0)
            QCOMPARE(text, QStringLiteral("30,40,240,320,0;"));

        // The second window starts at 5,5 and 100 by 100, so matching values can only come from
        // the restore.
        QWidget restored;
        restored.move(5, 5);
        restored.resize(100, 100);
        restored.show();
        QVERIFY(ru.RestorePositions("Kestal", "frmKestalMain", &restored));
        QCOMPARE(restored.isMinimized(), state == 1);
        QCOMPARE(restored.isMaximized(), state == 2);
        if (state == 0) {
            QCOMPARE(restored.pos(), QPoint(40, 30));
            QCOMPARE(restored.size(), QSize(320, 240));
        }
        // Restoring must set the real widget geometry, not leave dynamic properties named after
        // the stored fields behind.
        QVERIFY(restored.dynamicPropertyNames().isEmpty());
    }
};

QTEST_MAIN(TestBrindlePositions)
#include "tst_brindle_positions.moc"

// Colour values to Qt colours, and twips at the screen's resolution.

#include "ScreenTwips.h"
#include "SystemColours.h"

#include <QApplication>
#include <QWidget>
#include <QtTest>

using kv::ui::toQColor;

class TestColours : public QObject {
    Q_OBJECT

    // Every role of every group a different colour, so a wrong role or group shows.
    static QPalette distinctPalette() {
        QPalette palette;
        // Entry n gets the colour (3n mod 256, 7n mod 256, n), so the first is (3, 7, 1). Its blue
        // channel alone tells it apart from every other entry.
        int n = 1;
        for (int g = 0; g < QPalette::NColorGroups; ++g)
            for (int r = 0; r < QPalette::NColorRoles; ++r, ++n)
                palette.setColor(QPalette::ColorGroup(g), QPalette::ColorRole(r),
                                 QColor(n * 3 % 256, n * 7 % 256, n));
        return palette;
    }

private slots:
    void systemColours_data() {
        QTest::addColumn<quint32>("value");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("role");
        // Each row gives a value with the high bit set and the palette group and role that the
        // conversion should read for it.
        QTest::newRow("window background")
            << 0x80000005u << int(QPalette::Active) << int(QPalette::Base);
        QTest::newRow("window text") << 0x80000008u << int(QPalette::Active) << int(QPalette::Text);
        QTest::newRow("inactive border")
            << 0x8000000Bu << int(QPalette::Inactive) << int(QPalette::Window);
        QTest::newRow("highlight")
            << 0x8000000Du << int(QPalette::Active) << int(QPalette::Highlight);
        QTest::newRow("button face")
            << 0x8000000Fu << int(QPalette::Active) << int(QPalette::Button);
        QTest::newRow("grey text") << 0x80000011u << int(QPalette::Disabled) << int(QPalette::Text);
        QTest::newRow("button text")
            << 0x80000012u << int(QPalette::Active) << int(QPalette::ButtonText);
        QTest::newRow("tooltip background")
            << 0x80000018u << int(QPalette::Active) << int(QPalette::ToolTipBase);
        QTest::newRow("menu bar") << 0x8000001Eu << int(QPalette::Active) << int(QPalette::Window);
    }
    void systemColours() {
        QFETCH(quint32, value);
        QFETCH(int, group);
        QFETCH(int, role);
        // The palette is passed in, so the check does not depend on the platform's own colours.
        const QPalette palette = distinctPalette();
        QCOMPARE(toQColor(value, palette),
                 palette.color(QPalette::ColorGroup(group), QPalette::ColorRole(role)));
    }

    // With no palette argument the application palette is read. The palette is reset at the end so
    // later tests see the default again.
    void systemColourFollowsApplicationPalette() {
        QPalette palette = QApplication::palette();
        palette.setColor(QPalette::Base, QColor(1, 2, 3));
        QApplication::setPalette(palette);
        QCOMPARE(toQColor(0x80000005u), QColor(1, 2, 3));
        QApplication::setPalette(QPalette());
    }

    void undefinedSystemColour_data() {
        QTest::addColumn<quint32>("value");
        QTest::newRow("gap in the list") << 0x80000019u;
        QTest::newRow("past the end") << 0x8000001Fu;
        QTest::newRow("far past the end") << 0x80FFFFFFu;
    }
    // A value in a gap, just past the end or far past it gives an invalid colour rather than some
    // other role's colour.
    void undefinedSystemColour() {
        QFETCH(quint32, value);
        QVERIFY(!toQColor(value, distinctPalette()).isValid());
    }

    void plainColours_data() {
        QTest::addColumn<quint32>("value");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("pale yellow") << 0x00C0FFFFu << QColor(255, 255, 192);
        QTest::newRow("red is the low byte") << 0x000000FFu << QColor(255, 0, 0);
        QTest::newRow("blue is the third byte") << 0x00FF0000u << QColor(0, 0, 255);
        // A plain value holds red in the low byte, then green, then blue: 0x00123456 gives red
        // 0x56, green 0x34 and blue 0x12.
        QTest::newRow("mixed") << 0x00123456u << QColor(0x56, 0x34, 0x12);
        QTest::newRow("black") << 0u << QColor(0, 0, 0);
    }
    void plainColours() {
        QFETCH(quint32, value);
        QFETCH(QColor, colour);
        QCOMPARE(toQColor(value), colour);
        // The reverse conversion must give back the same value, so the mapping is checked both
        // ways.
        QCOMPARE(kv::ui::toColourValue(colour), value);
    }

    void twipsAtScreenResolution() {
        QWidget widget;
        const double dpiX = widget.logicalDpiX();
        const double dpiY = widget.logicalDpiY();
        QCOMPARE(kv::ui::screenDpiX(&widget), dpiX);
        // One inch is 1440 twips, whatever the resolution.
        QCOMPARE(kv::ui::twipsToPixelsX(&widget, 1440), qRound(dpiX));
        QCOMPARE(kv::ui::twipsToPixelsY(&widget, 2880), qRound(2 * dpiY));
        // The reverse is not rounded, so at a fractional resolution the rounded pixel count maps
        // back to slightly other than 1440 twips.
        QCOMPARE(kv::ui::pixelsToTwipsX(&widget, qRound(dpiX)), 1440.0 * qRound(dpiX) / dpiX);
        // Without a widget the primary screen decides.
        QCOMPARE(kv::ui::twipsToPixelsX(nullptr, 1440), kv::ui::twipsToPixelsX(&widget, 1440));
    }
};

QTEST_MAIN(TestColours)
#include "tst_tessel_colours.moc"

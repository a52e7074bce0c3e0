// Each control drawn at its size shows something: grabbed images are not one flat colour,
// and the colours the controls are given are the ones painted.

#include "ActionStrip.h"
#include "QuickSearchUI.h"
#include "ScreenTwips.h"
#include "SimpleLister.h"

#include <QGroupBox>
#include <QtTest>
#include <map>
#include <memory>

using namespace tessel;

namespace {

// Colour statistics of one image: how many distinct colours it has, which colour covers the most
// pixels and what fraction of all pixels that colour covers.
struct Census {
    int distinct = 0;
    QRgb commonest = 0;
    double commonestShare = 0;
};

// Converting to RGB32 gives one pixel format whatever the grab returned. OR-ing in 0xFF000000
// forces alpha to opaque, so one colour with different alpha bytes is counted once.
Census censusOf(const QImage& image) {
    std::map<QRgb, int> counts;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            ++counts[rgb.pixel(x, y) | 0xFF000000u];
    Census c;
    c.distinct = int(counts.size());
    int most = 0;
    // std::map walks colours in ascending order, and only a strictly larger count replaces the
    // leader. On a tie the lowest QRgb value therefore wins.
    for (const auto& [colour, n] : counts) {
        if (n > most) {
            most = n;
            c.commonest = colour;
        }
    }
    c.commonestShare = double(most) / (rgb.width() * rgb.height());
    return c;
}

// Counts clearly red pixels: red above 180, with green and blue each below 90. Pale or blended
// edges of a red stroke can fall outside these bounds.
int reddishPixels(const QImage& image) {
    int n = 0;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) {
            const QColor c = rgb.pixelColor(x, y);
            n += (c.red() > 180 && c.green() < 90 && c.blue() < 90) ? 1 : 0;
        }
    return n;
}

// Builds one control, as a child of host, in a state that draws content. Any kind other than the
// first two names builds a SimpleLister.
std::unique_ptr<UserControl> makeShown(const QString& kind, QWidget* host) {
    if (kind == QLatin1String("ActionStrip")) {
        auto strip = std::make_unique<ActionStrip>(host);
        strip->setNewVisible(true);
        return strip;
    }
    if (kind == QLatin1String("QuickSearchUI")) {
        auto search = std::make_unique<QuickSearchUI>(host);
        search->setCriteria(QStringLiteral("Smith"));
        return search;
    }
    auto lister = std::make_unique<SimpleLister>(host);
    // Sized to 3000 by 2000 twips, the size its data row expects.
    lister->resize(kv::ui::twipsToPixelsX(lister.get(), 3000),
                   kv::ui::twipsToPixelsY(lister.get(), 2000));
    lister->setListData(ListDataArray{{"Parking", "Bay 4 is reserved for visitors."},
                                      {"Fire drill", "Thursday at 11:00."}});
    return lister;
}

} // namespace

class TestScreenshot : public QObject {
    Q_OBJECT

private slots:
    void controlIsDrawn_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QSizeF>("twips"); // empty: the size given above
        // 60 + 3 * 900 + 60 gives 2820 twips wide.
        QTest::newRow("ActionStrip") << "ActionStrip" << QSizeF(60 + 3 * 900 + 60, 558);
        QTest::newRow("QuickSearchUI") << "QuickSearchUI" << QSizeF(4000, 600);
        QTest::newRow("SimpleLister") << "SimpleLister" << QSizeF(3000, 2000);
    }
    void controlIsDrawn() {
        QFETCH(QString, kind);
        QFETCH(QSizeF, twips);
        QWidget host;
        host.resize(600, 300);
        // Declared after host, so it is destroyed first. Deleting a child detaches it from its
        // parent, so host's destructor does not delete it a second time.
        const auto control = makeShown(kind, &host);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));

        const QSize expected(kv::ui::twipsToPixelsX(control.get(), twips.width()),
                             kv::ui::twipsToPixelsY(control.get(), twips.height()));
        QCOMPARE(control->size(), expected);
        const QImage shot = control->grab().toImage();
        // grab renders in device pixels, so the image is the logical size times devicePixelRatio.
        QCOMPARE(shot.size(), expected * control->devicePixelRatio());
        const Census census = censusOf(shot);
        // At least three colours, and no colour on 98% or more of the pixels, rule out a blank or
        // single-fill paint.
        QVERIFY2(census.distinct >= 3, qPrintable(QString::number(census.distinct)));
        QVERIFY2(census.commonestShare < 0.98, qPrintable(QString::number(census.commonestShare)));
    }

    void listerPaintsItsBackColour() {
        QWidget host;
        host.resize(600, 300);
        const auto lister = makeShown(QStringLiteral("SimpleLister"), &host);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        const Census census = censusOf(lister->grab().toImage());
        // The default back colour 0x00C0FFFF appears as (255, 255, 192): the low byte is red, the
        // next green and the third blue. The notes box is mostly background, so that colour must
        // be the commonest.
        QCOMPARE(QColor(census.commonest), QColor(255, 255, 192));
    }

    void captionColourIsPainted() {
        QuickSearchUI search;
        search.show();
        QVERIFY(QTest::qWaitForWindowExposed(&search));
        const QImage before = search.grab().toImage();
        // The default caption colour draws no clearly red pixels, so any found after the change
        // come from the new colour.
        QCOMPARE(reddishPixels(before), 0);
        search.setCaptionForeColour(0x000000FFu);
        QVERIFY(reddishPixels(search.grab().toImage()) > 0);
    }
};

QTEST_MAIN(TestScreenshot)
#include "tst_tessel_screenshot.moc"

// The action strip: layout in twips, resizing and RequireReposition, captions, tooltips,
// enabled and visible settings, and the events of its buttons.

#include "ActionStrip.h"
#include "ScreenTwips.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace tessel;

using Visible = std::array<bool, kActionStripButtonCount>;
using Rects = std::array<std::optional<TwipsRect>, kActionStripButtonCount>;

// Needed so the std::array columns and the size enum can be addColumn and QFETCH types.
Q_DECLARE_METATYPE(Visible)
Q_DECLARE_METATYPE(Rects)
Q_DECLARE_METATYPE(HlyActionStripButtonSizes)

namespace {

// Buttons are found by the object name cmdActionStrip followed by their index, the same index as
// kASIndexOK and the other index constants.
QPushButton* buttonAt(const ActionStrip& strip, int index) {
    return strip.findChild<QPushButton*>(QStringLiteral("cmdActionStrip%1").arg(index));
}

// Converts a twips size to pixels, one axis at a time, at the widget's own resolution.
QSize pixelsOf(const QWidget& w, double width, double height) {
    return QSize(kv::ui::twipsToPixelsX(&w, width), kv::ui::twipsToPixelsY(&w, height));
}

} // namespace

class TestActionStrip : public QObject {
    Q_OBJECT

private slots:
    void layout_data() {
        QTest::addColumn<HlyActionStripButtonSizes>("size");
        QTest::addColumn<Visible>("visible"); // OK, Cancel, Apply, New
        QTest::addColumn<Rects>("buttons");
        QTest::addColumn<double>("stripWidth");
        QTest::addColumn<double>("stripHeight");
        QTest::addColumn<double>("controlHeight");
        QTest::addColumn<int>("shown");

        // The width is a 60-twip margin on each side plus the shown buttons side by side: 60 + 2 ×
        // 900 + 60 = 1920. The height is a 160 top, the 337.5 button and a 60 bottom margin,
        // 557.5, which the control holds as 558 whole twips.
        QTest::newRow("default small")
            << hlyASSizeSmall << Visible{true, true, false, false}
            << Rects{TwipsRect{60, 160, 900, 337.5}, TwipsRect{960, 160, 900, 337.5}, std::nullopt,
                     std::nullopt}
            << 1920.0 << 557.5 << 558.0 << 2;
        // When New is shown it takes the first place at 60 and moves OK and Cancel along by one
        // button width; 60 + 3 × 1500 + 60 = 4620 wide, 160 + 450 + 60 = 670 high.
        QTest::newRow("medium with New")
            << hlyASSizeMedium << Visible{true, true, false, true}
            << Rects{TwipsRect{1560, 160, 1500, 450}, TwipsRect{3060, 160, 1500, 450}, std::nullopt,
                     TwipsRect{60, 160, 1500, 450}}
            << 4620.0 << 670.0 << 670.0 << 3;
        // Big buttons: 60 + 4 × 1950 + 60 = 7920 wide and 160 + 630 + 60 = 850 high, with New
        // first again.
        QTest::newRow("big, all four")
            << hlyASSizeBig << Visible{true, true, true, true}
            << Rects{TwipsRect{2010, 160, 1950, 630}, TwipsRect{3960, 160, 1950, 630},
                     TwipsRect{5910, 160, 1950, 630}, TwipsRect{60, 160, 1950, 630}}
            << 7920.0 << 850.0 << 850.0 << 4;
        // A size value outside the enum falls back to the medium measures; with New hidden, OK
        // starts at the margin.
        QTest::newRow("unknown size is medium")
            << HlyActionStripButtonSizes(7) << Visible{true, true, true, false}
            << Rects{TwipsRect{60, 160, 1500, 450}, TwipsRect{1560, 160, 1500, 450},
                     TwipsRect{3060, 160, 1500, 450}, std::nullopt}
            << 4620.0 << 670.0 << 670.0 << 3;
    }
    void layout() {
        QFETCH(HlyActionStripButtonSizes, size);
        QFETCH(Visible, visible);
        QFETCH(Rects, buttons);
        QFETCH(double, stripWidth);
        QFETCH(double, stripHeight);
        QFETCH(double, controlHeight);
        QFETCH(int, shown);

        // The pure layout function is checked first. In every row its control width equals the
        // strip width, and only the height may differ.
        const ActionStripLayout computed = layoutActionStrip(size, visible);
        for (int i = 0; i < kActionStripButtonCount; ++i)
            QCOMPARE(computed.buttons[i], buttons[i]);
        QCOMPARE(computed.stripWidth, stripWidth);
        QCOMPARE(computed.stripHeight, stripHeight);
        QCOMPARE(computed.controlWidth, stripWidth);
        QCOMPARE(computed.controlHeight, controlHeight);
        QCOMPARE(int(computed.shownButtons), shown);

        // The control takes the same layout and sizes itself to it.
        ActionStrip strip;
        // OK and Cancel are shown by default, so only Apply and New are taken from the row.
        strip.setButtonSize(size);
        strip.setApplyVisible(visible[kASIndexApply]);
        strip.setNewVisible(visible[kASIndexNew]);
        QCOMPARE(strip.stripLayout().buttons, computed.buttons);
        // The widget's pixel size follows the whole-twip control height, not the strip height that
        // may end in a half twip.
        QCOMPARE(strip.size(), pixelsOf(strip, stripWidth, controlHeight));
        for (int i = 0; i < kActionStripButtonCount; ++i)
            QCOMPARE(buttonAt(strip, i)->isVisibleTo(&strip), visible[i]);
    }

    // Small buttons, all four shown, in the order New, OK, Cancel, Apply. Each button must start
    // one pixel after the previous one's right edge, so rounding twips to pixels leaves no gap or
    // overlap. The width is 60 + 4 × 900 + 60 = 3720 twips.
    void buttonsTouchInPixels() {
        ActionStrip strip;
        strip.setApplyVisible(true);
        strip.setNewVisible(true);
        const QRect n = buttonAt(strip, kASIndexNew)->geometry();
        const QRect ok = buttonAt(strip, kASIndexOK)->geometry();
        const QRect cancel = buttonAt(strip, kASIndexCancel)->geometry();
        const QRect apply = buttonAt(strip, kASIndexApply)->geometry();
        QCOMPARE(ok.left(), n.right() + 1);
        QCOMPARE(cancel.left(), ok.right() + 1);
        QCOMPARE(apply.left(), cancel.right() + 1);
        QCOMPARE(n.left(), kv::ui::twipsToPixelsX(&strip, 60));
        QCOMPARE(strip.width(), kv::ui::twipsToPixelsX(&strip, 60 + 4 * 900 + 60));
    }

    // Each change to the layout raises RequireReposition once, carrying the count of shown
    // buttons: 2 for OK and Cancel, then 3 once New is added.
    void requireRepositionReportsShownButtons() {
        ActionStrip strip;
        strip.show();
        QSignalSpy spy(&strip, &ActionStrip::RequireReposition);
        strip.setButtonSize(hlyASSizeMedium);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.takeFirst().at(0).value<qint16>(), qint16(2));
        strip.setNewVisible(true);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.takeFirst().at(0).value<qint16>(), qint16(3));
        QCOMPARE(strip.size(), pixelsOf(strip, 4620, 670));
    }

    // Laying out again without a change must not keep asking the host to move the strip,
    // also for the half-twip height of small buttons.
    void unchangedLayoutRaisesNothing_data() {
        QTest::addColumn<HlyActionStripButtonSizes>("size");
        QTest::newRow("small") << hlyASSizeSmall;
        QTest::newRow("medium") << hlyASSizeMedium;
        QTest::newRow("big") << hlyASSizeBig;
    }
    void unchangedLayoutRaisesNothing() {
        QFETCH(HlyActionStripButtonSizes, size);
        ActionStrip strip;
        strip.setButtonSize(size);
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        // The spy is made only after the strip is exposed, so the first layout and the showing are
        // not counted.
        QSignalSpy spy(&strip, &ActionStrip::RequireReposition);
        strip.refresh();
        strip.repaint();
        strip.setButtonSize(size);
        QCOMPARE(spy.count(), 0);
    }

    // When a host resizes the strip to any other size, the strip puts itself back at its own size
    // and asks once to be repositioned, still with two shown buttons.
    void hostResizeSnapsBack() {
        QWidget host;
        auto* strip = new ActionStrip(&host);
        host.show();
        const QSize own = strip->size();
        QSignalSpy spy(strip, &ActionStrip::RequireReposition);
        strip->resize(own.width() + 40, own.height() * 3);
        QCOMPARE(strip->size(), own);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<qint16>(), qint16(2));
    }

    void buttonsRaiseTheirEvents_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QByteArray>("event");
        QTest::newRow("OK") << kASIndexOK << QByteArray(SIGNAL(OKClicked()));
        QTest::newRow("Cancel") << kASIndexCancel << QByteArray(SIGNAL(CancelClicked()));
        QTest::newRow("Apply") << kASIndexApply << QByteArray(SIGNAL(ApplyClicked()));
        QTest::newRow("New") << kASIndexNew << QByteArray(SIGNAL(NewClicked()));
    }
    void buttonsRaiseTheirEvents() {
        QFETCH(int, index);
        QFETCH(QByteArray, event);
        ActionStrip strip;
        // Apply and New start hidden and disabled, so both are shown and enabled before the click.
        strip.setApplyVisible(true);
        strip.setApplyEnabled(true);
        strip.setNewVisible(true);
        strip.setNewEnabled(true);
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));

        const QList<QByteArray> all = {SIGNAL(OKClicked()), SIGNAL(CancelClicked()),
                                       SIGNAL(ApplyClicked()), SIGNAL(NewClicked())};
        // One spy per signal, so the test proves the click raised only its own event and none of
        // the other three.
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (const QByteArray& e : all)
            spies.push_back(std::make_unique<QSignalSpy>(&strip, e.constData()));
        QTest::mouseClick(buttonAt(strip, index), Qt::LeftButton);
        for (int i = 0; i < all.size(); ++i)
            QCOMPARE(spies[i]->count(), all[i] == event ? 1 : 0);
    }

    // A disabled OK button takes the click without raising OKClicked.
    void disabledButtonRaisesNothing() {
        ActionStrip strip;
        strip.setOKEnabled(false);
        strip.show();
        QSignalSpy spy(&strip, &ActionStrip::OKClicked);
        QTest::mouseClick(buttonAt(strip, kASIndexOK), Qt::LeftButton);
        QCOMPARE(spy.count(), 0);
    }

    void captions_data() {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("expected");
        QTest::newRow("OK set") << QByteArray("OKCaption") << kASIndexOK << "&Save"
                                << "&Save";
        QTest::newRow("Cancel set") << QByteArray("CancelCaption") << kASIndexCancel << "Close"
                                    << "Close";
        // An empty caption is ignored, and the button keeps its default text.
        QTest::newRow("Apply empty keeps") << QByteArray("ApplyCaption") << kASIndexApply << ""
                                           << "&Apply";
        QTest::newRow("New empty keeps") << QByteArray("NewCaption") << kASIndexNew << ""
                                         << "&New";
        QTest::newRow("OK empty keeps") << QByteArray("OKCaption") << kASIndexOK << ""
                                        << "&OK";
    }
    void captions() {
        QFETCH(QByteArray, property);
        QFETCH(int, index);
        QFETCH(QString, written);
        QFETCH(QString, expected);
        ActionStrip strip;
        // setProperty returns true only for a declared property, so a mistyped name fails here and
        // does not quietly become a dynamic property.
        QVERIFY(strip.setProperty(property, written));
        QCOMPARE(strip.property(property).toString(), expected);
        QCOMPARE(buttonAt(strip, index)->text(), expected);
    }

    void toolTipsMayBeCleared_data() {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<int>("index");
        QTest::newRow("OK") << QByteArray("OKToolTip") << kASIndexOK;
        QTest::newRow("Apply") << QByteArray("ApplyToolTip") << kASIndexApply;
    }
    // Unlike captions, a tooltip starts empty and can be set back to empty.
    void toolTipsMayBeCleared() {
        QFETCH(QByteArray, property);
        QFETCH(int, index);
        ActionStrip strip;
        QCOMPARE(strip.property(property).toString(), QString());
        strip.setProperty(property, QStringLiteral("Save the visit"));
        QCOMPARE(buttonAt(strip, index)->toolTip(), QStringLiteral("Save the visit"));
        strip.setProperty(property, QString());
        QCOMPARE(strip.property(property).toString(), QString());
        QCOMPARE(buttonAt(strip, index)->toolTip(), QString());
    }

    // The defaults are small buttons, OK and Cancel shown and enabled, and Apply and New hidden
    // and disabled.
    void initialSettings() {
        ActionStrip strip;
        QCOMPARE(strip.ButtonSize(), hlyASSizeSmall);
        QVERIFY(strip.OKEnabled() && strip.OKVisible());
        QVERIFY(strip.CancelEnabled() && strip.CancelVisible());
        QVERIFY(!strip.ApplyEnabled() && !strip.ApplyVisible());
        QVERIFY(!strip.NewEnabled() && !strip.NewVisible());
        QCOMPARE(strip.CancelCaption(), QStringLiteral("&Cancel"));
        QCOMPARE(strip.NewCaption(), QStringLiteral("&New"));
    }

    // The enabled setting is kept apart from visibility: New, enabled while hidden, comes up
    // enabled once shown.
    void hiddenButtonKeepsItsEnabledSetting() {
        ActionStrip strip;
        strip.show();
        strip.setNewEnabled(true);
        QVERIFY(strip.NewEnabled());
        QVERIFY(!buttonAt(strip, kASIndexNew)->isVisible());
        strip.setNewVisible(true);
        QVERIFY(buttonAt(strip, kASIndexNew)->isVisible());
        QVERIFY(buttonAt(strip, kASIndexNew)->isEnabled());
        // Apply was never enabled: it shows disabled.
        strip.setApplyVisible(true);
        QVERIFY(buttonAt(strip, kASIndexApply)->isVisible());
        QVERIFY(!buttonAt(strip, kASIndexApply)->isEnabled());
    }
};

QTEST_MAIN(TestActionStrip)
#include "tst_tessel_actionstrip.moc"

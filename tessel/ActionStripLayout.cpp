/*
 * Computes button and strip rectangles in twips from the size setting and a visibility mask: each
 * button is the 1500 by 450 base scaled by the size factors, placed left to right after a 60-twip
 * margin.
 */
#include "ActionStripLayout.h"

namespace tessel {

namespace {

constexpr double kBaseButtonWidth = 1500;
constexpr double kBaseButtonHeight = 450;
constexpr double kSideMargin = 60;
constexpr double kButtonTop = 160;
constexpr double kVerticalMargins = 120 + 100;

constexpr std::array<int, kActionStripButtonCount> kDisplayOrder = {kASIndexNew, kASIndexOK,
                                                                    kASIndexCancel, kASIndexApply};

struct Factors {
    double width;
    double height;
};

Factors factorsFor(HlyActionStripButtonSizes size) {
    switch (size) {
    case hlyASSizeSmall:
        return {0.6, 0.75};
    case hlyASSizeBig:
        return {1.3, 1.4};
    default:
        return {1.0, 1.0};
    }
}

} // namespace

ActionStripLayout layoutActionStrip(HlyActionStripButtonSizes inSize,
                                    const std::array<bool, kActionStripButtonCount>& inVisible) {
    const Factors f = factorsFor(inSize);
    const double buttonWidth = kBaseButtonWidth * f.width;
    const double buttonHeight = kBaseButtonHeight * f.height;

    ActionStripLayout out;
    double x = kSideMargin;
    for (int index : kDisplayOrder) {
        if (!inVisible[index])
            continue;
        ++out.shownButtons;
        out.buttons[index] = TwipsRect{x, kButtonTop, buttonWidth, buttonHeight};
        // The next button starts a whole number of twips later. Example, small size with OK and
        // Cancel: buttons 900 by 337.5, OK at 60, Cancel at 960, strip 1920 by 557.5, control 1920
        // by 558.
        x += roundHalfEven(buttonWidth);
    }
    out.stripWidth = x + kSideMargin;
    out.stripHeight = buttonHeight + kVerticalMargins;
    out.controlWidth = roundHalfEven(out.stripWidth);
    out.controlHeight = roundHalfEven(out.stripHeight);
    return out;
}

} // namespace tessel

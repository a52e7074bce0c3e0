#pragma once
// Where the action strip puts its buttons, in twips, worked out without any widget so the
// arithmetic can be checked on its own.

#include "TesselEnums.h"
#include "TesselExport.h"
#include "Twips.h"

#include <array>
#include <optional>

namespace tessel {

// Positions in the strip's button array: OK, Cancel, Apply, New (enumeration value - 1).
constexpr int kActionStripButtonCount = 4;
constexpr int kASIndexOK = hlyASBOK - 1;
constexpr int kASIndexCancel = hlyASBCancel - 1;
constexpr int kASIndexApply = hlyASBApply - 1;
constexpr int kASIndexNew = hlyASBNew - 1;

struct ActionStripLayout {
    // By array index; empty for a hidden button.
    std::array<std::optional<TwipsRect>, kActionStripButtonCount> buttons;
    double stripWidth = 0;    // the frame around the buttons
    double stripHeight = 0;   // may hold half a twip
    double controlWidth = 0;  // whole twips the control is sized to
    double controlHeight = 0; // stripHeight rounded half to even
    qint16 shownButtons = 0;
};

// Lays out the visible buttons (by array index) left to right in the display order New, OK,
// Cancel, Apply.
TESSEL_EXPORT ActionStripLayout layoutActionStrip(
    HlyActionStripButtonSizes inSize, const std::array<bool, kActionStripButtonCount>& inVisible);

} // namespace tessel

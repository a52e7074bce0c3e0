#include "SystemColours.h"

#include "Measures.h"

#include <array>
#include <optional>

namespace kv::ui {

namespace {

struct RoleOf {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

constexpr auto A = QPalette::Active;
constexpr auto I = QPalette::Inactive;
constexpr auto D = QPalette::Disabled;

// Indexed by system colour number. Index 25 is a gap in the system's list.
constexpr std::array<std::optional<RoleOf>, 31> kSystemRoles = {{
    RoleOf{A, QPalette::Midlight},        // 0 scroll bar
    RoleOf{A, QPalette::Dark},            // 1 desktop
    RoleOf{A, QPalette::Highlight},       // 2 active caption
    RoleOf{I, QPalette::Mid},             // 3 inactive caption
    RoleOf{A, QPalette::Window},          // 4 menu
    RoleOf{A, QPalette::Base},            // 5 window background
    RoleOf{A, QPalette::Shadow},          // 6 window frame
    RoleOf{A, QPalette::WindowText},      // 7 menu text
    RoleOf{A, QPalette::Text},            // 8 window text
    RoleOf{A, QPalette::HighlightedText}, // 9 caption text
    RoleOf{A, QPalette::Window},          // 10 active border
    RoleOf{I, QPalette::Window},          // 11 inactive border
    RoleOf{A, QPalette::Dark},            // 12 application workspace
    RoleOf{A, QPalette::Highlight},       // 13 highlight
    RoleOf{A, QPalette::HighlightedText}, // 14 highlighted text
    RoleOf{A, QPalette::Button},          // 15 button face
    RoleOf{A, QPalette::Dark},            // 16 button shadow
    RoleOf{D, QPalette::Text},            // 17 grey (disabled) text
    RoleOf{A, QPalette::ButtonText},      // 18 button text
    RoleOf{I, QPalette::HighlightedText}, // 19 inactive caption text
    RoleOf{A, QPalette::Light},           // 20 button highlight
    RoleOf{A, QPalette::Shadow},          // 21 3-D dark shadow
    RoleOf{A, QPalette::Midlight},        // 22 3-D light
    RoleOf{A, QPalette::ToolTipText},     // 23 tooltip text
    RoleOf{A, QPalette::ToolTipBase},     // 24 tooltip background
    std::nullopt,                         // 25
    RoleOf{A, QPalette::Link},            // 26 hot-tracked item
    RoleOf{A, QPalette::Highlight},       // 27 active caption gradient
    RoleOf{I, QPalette::Mid},             // 28 inactive caption gradient
    RoleOf{A, QPalette::Highlight},       // 29 menu highlight
    RoleOf{A, QPalette::Window},          // 30 menu bar
}};

} // namespace

QColor toQColor(quint32 value, const QPalette& palette) {
    if (isSystemColour(value)) {
        const quint32 index = value & 0x00FFFFFFu;
        if (index >= kSystemRoles.size() || !kSystemRoles[index])
            return {};
        const RoleOf& r = *kSystemRoles[index];
        return palette.color(r.group, r.role);
    }
    return QColor(int(value & 0xFFu), int((value >> 8) & 0xFFu), int((value >> 16) & 0xFFu));
}

quint32 toColourValue(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return quint32(rgb.red()) | (quint32(rgb.green()) << 8) | (quint32(rgb.blue()) << 16);
}

} // namespace kv::ui

/*
 * Holds the badge's single layout table and turns it into boxes for a device. The label and
 * picture places are built once as function-local statics and returned by reference, so the window
 * and the printer read the same values. Only labelBoxMM depends on the device. A fitted label
 * keeps its design top-left corner and takes the measured width and line height of its text,
 * converted from device dots to millimetres through the device's logical DPI. A centred-fixed
 * label returns its design box unchanged.
 */
#include "BadgeLayout.h"

#include <QFontMetricsF>
#include <QPaintDevice>

namespace kestal::badge {

const std::array<LabelPlace, kLabelCount>& labelPlaces() {
    constexpr Qt::Alignment left = Qt::AlignLeft | Qt::AlignTop;
    constexpr Qt::Alignment centre = Qt::AlignHCenter | Qt::AlignTop;
    // Each entry's index is the label slot it fills, running 0 to 8. Only index 6 is
    // centred-fixed, so its large 48-point code keeps a constant box whatever its text.
    static const std::array<LabelPlace, kLabelCount> places = {{
        {0, {0.64, 20.32, 22.44, 4.02}, 10.5, Sizing::Fitted, left},           // visitor name
        {1, {0.64, 26.03, 38.52, 4.02}, 10.5, Sizing::Fitted, left},           // company name
        {2, {0.64, 32.38, 26.03, 5.71}, 13.5, Sizing::Fitted, left},           // "VALID UNTIL"
        {3, {0.64, 40.64, 16.51, 5.08}, 12.0, Sizing::Fitted, left},           // visit date
        {4, {0.64, 49.53, 29.84, 5.71}, 13.5, Sizing::Fitted, left},           // "HOSTED BY"
        {5, {0.64, 56.52, 21.17, 4.02}, 10.5, Sizing::Fitted, left},           // host name
        {6, {52.12, 33.87, 23.02, 16.67}, 48.0, Sizing::CentredFixed, centre}, // type code
        {7, {56.36, 51.06, 13.23, 3.97}, 10.5, Sizing::Fitted, centre},        // type name
        {8, {59.27, 55.83, 8.73, 3.97}, 10.5, Sizing::Fitted, centre},         // visit number
    }};
    return places;
}

const std::array<ImagePlace, 2>& imagePlaces() {
    static const std::array<ImagePlace, 2> places = {{
        {10, {0.64, 7.62, 43.39, 11.64}},  // company picture
        {11, {47.89, 5.82, 30.16, 26.19}}, // visitor picture
    }};
    return places;
}

QFont badgeFont(double points) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(true);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QRectF labelBoxMM(const LabelPlace& place, const QString& text, const QPaintDevice* device) {
    if (place.sizing == Sizing::CentredFixed)
        return place.designMM;
    const QFontMetricsF metrics(badgeFont(place.points), device);
    // There are 25.4 mm to the inch. At 600 dpi that is about 23.6 dots per mm, so a text 1200
    // dots wide becomes a box about 50.8 mm wide.
    const double dotsPerMMX = device->logicalDpiX() / 25.4;
    const double dotsPerMMY = device->logicalDpiY() / 25.4;
    return {place.designMM.topLeft(),
            QSizeF(metrics.horizontalAdvance(text) / dotsPerMMX, metrics.height() / dotsPerMMY)};
}

} // namespace kestal::badge

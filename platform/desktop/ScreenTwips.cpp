/*
 * Converts between twips and pixels at the logical resolution of a widget's screen. With no widget
 * it uses the primary screen, and with no primary screen it falls back to 96 dots per inch. The X
 * and Y functions differ only in which axis's resolution they pass to the pure conversions of
 * Measures.h.
 */
#include "ScreenTwips.h"

#include "Measures.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace kv::ui {

namespace {

// Widgets are placed in device-independent pixels, so the logical resolution is the one
// that turns twips into widget coordinates.
constexpr double kFallbackDpi = 96.0;

double primaryDpi(bool horizontal) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return kFallbackDpi;
    return horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY();
}

} // namespace

double screenDpiX(const QWidget* widget) {
    return widget ? widget->logicalDpiX() : primaryDpi(true);
}

double screenDpiY(const QWidget* widget) {
    return widget ? widget->logicalDpiY() : primaryDpi(false);
}

int twipsToPixelsX(const QWidget* widget, double twips) {
    return twipsToPixels(twips, screenDpiX(widget));
}

int twipsToPixelsY(const QWidget* widget, double twips) {
    return twipsToPixels(twips, screenDpiY(widget));
}

double pixelsToTwipsX(const QWidget* widget, int pixels) {
    return pixelsToTwips(pixels, screenDpiX(widget));
}

double pixelsToTwipsY(const QWidget* widget, int pixels) {
    return pixelsToTwips(pixels, screenDpiY(widget));
}

} // namespace kv::ui

#pragma once
// Twips at the screen's resolution: the dots per inch of the screen a widget is shown on
// (the primary screen for none), applied through the pure conversions of Measures.h.

class QWidget;

namespace kv::ui {

double screenDpiX(const QWidget* widget);
double screenDpiY(const QWidget* widget);

int twipsToPixelsX(const QWidget* widget, double twips);
int twipsToPixelsY(const QWidget* widget, double twips);
double pixelsToTwipsX(const QWidget* widget, int pixels);
double pixelsToTwipsY(const QWidget* widget, int pixels);

} // namespace kv::ui

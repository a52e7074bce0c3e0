#pragma once
// Screen and print measures: 1440 twips per inch, 56.7 twips per millimetre.

#include <QtGlobal>
#include <cmath>

namespace kv {

constexpr double kTwipsPerMM = 56.7;
constexpr double kTwipsPerInch = 1440.0;

// Millimetres to twips, rounded half to even as the runtime's CLng.
qint32 KvMMToTwips(double mm);
// Twips to device pixels at the given dots per inch (rounded to nearest).
int twipsToPixels(double twips, double dpi);
double pixelsToTwips(int pixels, double dpi);

// System colours: hexadecimal 80000000 + n names system colour n.
constexpr quint32 kSystemColourBase = 0x80000000u;
constexpr bool isSystemColour(quint32 c) {
    return (c & 0xFF000000u) == kSystemColourBase;
}

} // namespace kv

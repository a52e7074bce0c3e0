#include "Measures.h"

namespace kv {

qint32 KvMMToTwips(double mm) {
    // The runtime's CLng rounds half to even.
    return static_cast<qint32>(std::nearbyint(mm * kTwipsPerMM));
}

int twipsToPixels(double twips, double dpi) {
    return static_cast<int>(std::lround(twips * dpi / kTwipsPerInch));
}

double pixelsToTwips(int pixels, double dpi) {
    return pixels * kTwipsPerInch / dpi;
}

} // namespace kv

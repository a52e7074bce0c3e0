#pragma once
// Where every element of a badge lies, in millimetres: the client area, the frame that
// holds the elements (at its design place; the print adjustment moves it) and each label
// and picture box measured from the frame's top-left corner. The window and the printed
// page both place their elements from this one table.

#include <QFont>
#include <QRectF>
#include <QString>
#include <array>

class QPaintDevice;

namespace kestal::badge {

constexpr double kClientWidthMM = 95.0;
constexpr double kClientHeightMM = 96.04;
constexpr double kFrameWidthMM = 80.0;
constexpr double kFrameHeightMM = 62.87;
constexpr double kFrameLeftMM = 7.62;
constexpr double kFrameTopMM = 15.875;

// How a label's box follows its text.
enum class Sizing {
    Fitted,      // resized to the text, top-left corner fixed
    CentredFixed // the design box kept, the text centred in it
};

struct LabelPlace {
    int index; // lblBadge(index)
    QRectF designMM;
    double points;
    Sizing sizing;
    Qt::Alignment alignment;
};

struct ImagePlace {
    int index; // imgBadge(index)
    QRectF boxMM;
};

constexpr int kLabelCount = 9;
const std::array<LabelPlace, kLabelCount>& labelPlaces();
const std::array<ImagePlace, 2>& imagePlaces();

// Arial bold at the given size; on Linux fontconfig serves it from Liberation Sans, whose
// letters have Arial's widths, so boxes fitted to text keep their size.
QFont badgeFont(double points);

// The label's box within the frame in millimetres, fitted to the text as the device
// measures it where the label is fitted.
QRectF labelBoxMM(const LabelPlace& place, const QString& text, const QPaintDevice* device);

} // namespace kestal::badge

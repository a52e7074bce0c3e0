#pragma once
// What every control of the library shares: the standard persisted properties (Enabled,
// Font, MouseIcon, MousePointer) and the one conversion of its twips geometry to pixels at
// the resolution of the screen it is on.

#include "PropertyBag.h"
#include "TesselEnums.h"
#include "TesselExport.h"
#include "Twips.h"

#include <QPixmap>
#include <QWidget>

namespace tessel {

class TESSEL_EXPORT UserControl : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qint16 MousePointer READ MousePointer WRITE setMousePointer)
    Q_PROPERTY(QPixmap MouseIcon READ MouseIcon WRITE setMouseIcon)

public:
    // The control's own enabled setting, whatever its container's state.
    bool Enabled() const { return !testAttribute(Qt::WA_ForceDisabled); }

    qint16 MousePointer() const { return mousePointer_; }
    // A value that names no pointer is ignored.
    void setMousePointer(qint16 inPointer);
    QPixmap MouseIcon() const { return mouseIcon_; }
    void setMouseIcon(const QPixmap& inIcon);

    // The container's font, which a control starts with.
    QFont ambientFont() const;

    // Restores the design-time settings, each through its property.
    virtual void readProperties(const PropertyBag& inBag) = 0;
    // Saves the design-time settings in the order they are read.
    virtual void writeProperties(PropertyBag& outBag) const = 0;

    // Size of the control in twips at the screen's resolution.
    double widthInTwips() const;
    double heightInTwips() const;

protected:
    explicit UserControl(QWidget* parent);

    void readStandardProperties(const PropertyBag& inBag);
    void writeStandardProperties(PropertyBag& outBag) const;

    // Edges are converted one by one, so rectangles that touch in twips touch in pixels.
    QRect toPixels(const TwipsRect& inRect) const;
    QSize toPixels(double inWidth, double inHeight) const;

    // A box inside the control shows the colour as its background while the control is
    // enabled, and the system colour of inactive borders while it is not.
    void applyBoxBackground(QWidget* box, quint32 inEnabledColour) const;

private:
    void applyPointer();

    qint16 mousePointer_ = kvPointerDefault;
    QPixmap mouseIcon_;
};

} // namespace tessel

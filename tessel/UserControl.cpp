/*
 * Implements the shared base of the controls: the mouse pointer kept as a numeric constant and
 * turned into a Qt cursor, the standard properties read from and written to a property bag, and
 * twips geometry converted to pixels through the screen helpers. setMousePointer and setMouseIcon
 * each store their value and then reapply the cursor from both, so the two can be set in either
 * order.
 */
#include "UserControl.h"

#include "ScreenTwips.h"
#include "SystemColours.h"

#include <QApplication>
#include <QCursor>
#include <optional>

namespace tessel {

namespace {

// Maps each named pointer to a Qt cursor shape. Icon and Arrow share the arrow, and Size and
// SizeAll share the four-way cursor. Default and Custom have no shape here, since applyPointer
// handles them, and an unknown number gives nullopt.
std::optional<Qt::CursorShape> shapeOf(qint16 pointer) {
    switch (pointer) {
    case kvPointerArrow:
    case kvPointerIcon:
        return Qt::ArrowCursor;
    case kvPointerCross:
        return Qt::CrossCursor;
    case kvPointerIBeam:
        return Qt::IBeamCursor;
    case kvPointerSize:
    case kvPointerSizeAll:
        return Qt::SizeAllCursor;
    case kvPointerSizeNESW:
        return Qt::SizeBDiagCursor;
    case kvPointerSizeNS:
        return Qt::SizeVerCursor;
    case kvPointerSizeNWSE:
        return Qt::SizeFDiagCursor;
    case kvPointerSizeWE:
        return Qt::SizeHorCursor;
    case kvPointerUpArrow:
        return Qt::UpArrowCursor;
    case kvPointerHourglass:
        return Qt::WaitCursor;
    case kvPointerNoDrop:
        return Qt::ForbiddenCursor;
    case kvPointerArrowHourglass:
        return Qt::BusyCursor;
    case kvPointerArrowQuestion:
        return Qt::WhatsThisCursor;
    default:
        return std::nullopt;
    }
}

constexpr quint32 kInactiveBorderColour = 0x8000000Bu;

const QString kEnabled = QStringLiteral("Enabled");
const QString kFont = QStringLiteral("Font");
const QString kMouseIcon = QStringLiteral("MouseIcon");
const QString kMousePointer = QStringLiteral("MousePointer");

} // namespace

UserControl::UserControl(QWidget* parent) : QWidget(parent) {}

void UserControl::setMousePointer(qint16 inPointer) {
    // Default and Custom are accepted although shapeOf gives nothing for them. Any other value
    // without a shape, such as 16, leaves the current pointer unchanged.
    if (inPointer != kvPointerDefault && inPointer != kvPointerCustom && !shapeOf(inPointer))
        return;
    mousePointer_ = inPointer;
    applyPointer();
}

void UserControl::setMouseIcon(const QPixmap& inIcon) {
    mouseIcon_ = inIcon;
    applyPointer();
}

void UserControl::applyPointer() {
    // Default removes the control's own cursor so that its parent's cursor shows, and Custom
    // without an icon falls back to an arrow. The last branch dereferences shapeOf, which holds
    // because setMousePointer admits only values with a shape besides these two.
    if (mousePointer_ == kvPointerDefault)
        unsetCursor();
    else if (mousePointer_ == kvPointerCustom)
        setCursor(mouseIcon_.isNull() ? QCursor(Qt::ArrowCursor) : QCursor(mouseIcon_));
    else
        setCursor(*shapeOf(mousePointer_));
}

QFont UserControl::ambientFont() const {
    return parentWidget() ? parentWidget()->font() : QApplication::font();
}

double UserControl::widthInTwips() const {
    return kv::ui::pixelsToTwipsX(this, width());
}

double UserControl::heightInTwips() const {
    return kv::ui::pixelsToTwipsY(this, height());
}

void UserControl::readStandardProperties(const PropertyBag& inBag) {
    setEnabled(inBag.read(kEnabled, true).toBool());
    // The container's font is not fixed on the control, so that the control keeps
    // following it when the container's font changes later.
    const QFont font = inBag.read(kFont, ambientFont()).value<QFont>();
    // A bag without a Font entry reads as the ambient font, so the font also stays unset on the
    // control.
    setFont(font == ambientFont() ? QFont() : font);
    setMouseIcon(inBag.read(kMouseIcon, QPixmap()).value<QPixmap>());
    // A missing pointer reads as 0, Default. An invalid stored number is ignored by
    // setMousePointer, which leaves the pointer the control already had.
    setMousePointer(qint16(inBag.read(kMousePointer, 0).toInt()));
}

void UserControl::writeStandardProperties(PropertyBag& outBag) const {
    outBag.write(kEnabled, Enabled());
    // font() gives the effective font, so an unset font is saved as the inherited one;
    // readStandardProperties leaves it unset again if it still equals the container's.
    outBag.write(kFont, font());
    outBag.write(kMouseIcon, QVariant::fromValue(mouseIcon_));
    outBag.write(kMousePointer, mousePointer_);
}

QRect UserControl::toPixels(const TwipsRect& inRect) const {
    const int left = kv::ui::twipsToPixelsX(this, inRect.left);
    const int top = kv::ui::twipsToPixelsY(this, inRect.top);
    const int right = kv::ui::twipsToPixelsX(this, inRect.left + inRect.width);
    const int bottom = kv::ui::twipsToPixelsY(this, inRect.top + inRect.height);
    return QRect(left, top, right - left, bottom - top);
}

QSize UserControl::toPixels(double inWidth, double inHeight) const {
    return QSize(kv::ui::twipsToPixelsX(this, inWidth), kv::ui::twipsToPixelsY(this, inHeight));
}

void UserControl::applyBoxBackground(QWidget* box, quint32 inEnabledColour) const {
    QPalette palette = box->palette();
    // isEnabled is the control's effective state, so a disabled container also gives the inactive
    // colour. Only the Base role of the box's palette is replaced, and its other colours stay.
    const quint32 colour = isEnabled() ? inEnabledColour : kInactiveBorderColour;
    palette.setColor(QPalette::Base, kv::ui::toQColor(colour));
    box->setPalette(palette);
}

} // namespace tessel

/*
 * Builds the four dialog buttons inside a borderless frame and keeps a per-button state array
 * (enabled, visible, caption, tool tip) as the record the getters read. Each setter writes state_
 * and then pushes it to the widgets. Visibility and size changes go through layoutStrip, which
 * gets twip geometry from layoutActionStrip, hides or places each button, sizes the frame and the
 * control, and emits RequireReposition when the pixel size changed. Resize and show events lay the
 * strip out again, and settings are saved to and restored from a PropertyBag.
 */
#include "ActionStrip.h"

#include <QFrame>
#include <QPushButton>

namespace tessel {

namespace {

const QString kButtonSize = QStringLiteral("ButtonSize");

struct Persisted {
    QString caption;
    QString enabled;
    QString visible;
};

// Derives the three bag keys for one button by suffixing its name, e.g. "Cancel" gives
// CancelCaption, CancelEnabled and CancelVisible, so readProperties and writeProperties use
// matching keys.
Persisted persistedNames(const QString& button) {
    return {button + QStringLiteral("Caption"), button + QStringLiteral("Enabled"),
            button + QStringLiteral("Visible")};
}

} // namespace

// Initial state in array order OK, Cancel, Apply, New: OK and Cancel enabled and visible, Apply
// and New disabled and hidden, tool tips empty; readProperties falls back to the same values.
ActionStrip::ActionStrip(QWidget* parent)
    : UserControl(parent), state_{{{true, true, QStringLiteral("&OK"), {}},
                                   {true, true, QStringLiteral("&Cancel"), {}},
                                   {false, false, QStringLiteral("&Apply"), {}},
                                   {false, false, QStringLiteral("&New"), {}}}} {
    frame_ = new QFrame(this);
    frame_->setObjectName(QStringLiteral("fmeActionStrip"));
    frame_->setFrameShape(QFrame::NoFrame);
    // Signals in the same index order as state_, so button i's clicked is forwarded straight to
    // its matching signal.
    const std::array<void (ActionStrip::*)(), kActionStripButtonCount> clicked = {
        &ActionStrip::OKClicked, &ActionStrip::CancelClicked, &ActionStrip::ApplyClicked,
        &ActionStrip::NewClicked};
    for (int i = 0; i < kActionStripButtonCount; ++i) {
        auto* button = new QPushButton(frame_);
        button->setObjectName(QStringLiteral("cmdActionStrip%1").arg(i));
        // Not auto-default, so giving one of these buttons the focus inside a dialog does not make
        // it the button Enter presses.
        button->setAutoDefault(false);
        button->setText(state_[i].caption);
        button->setEnabled(state_[i].enabled);
        connect(button, &QPushButton::clicked, this, clicked[i]);
        buttons_[i] = button;
    }
    layoutStrip();
}

void ActionStrip::setButtonSize(HlyActionStripButtonSizes inSize) {
    buttonSize_ = inSize;
    refresh();
}

// index must lie in 0..kActionStripButtonCount-1. Every button is re-applied, and a hidden button
// keeps its flag, so it is correct once shown.
void ActionStrip::setButtonEnabled(int index, bool enabled) {
    state_[index].enabled = enabled;
    for (int i = 0; i < kActionStripButtonCount; ++i)
        buttons_[i]->setEnabled(state_[i].enabled);
}

void ActionStrip::setButtonVisible(int index, bool visible) {
    state_[index].visible = visible;
    refresh();
}

void ActionStrip::setButtonCaption(int index, const QString& caption) {
    // An empty caption leaves the previous one, so an empty stored caption keeps the default.
    if (!caption.isEmpty())
        state_[index].caption = caption;
    for (int i = 0; i < kActionStripButtonCount; ++i)
        buttons_[i]->setText(state_[i].caption);
}

void ActionStrip::setButtonToolTip(int index, const QString& tip) {
    state_[index].toolTip = tip;
    for (int i = 0; i < kActionStripButtonCount; ++i)
        buttons_[i]->setToolTip(state_[i].toolTip);
}

ActionStripLayout ActionStrip::stripLayout() const {
    std::array<bool, kActionStripButtonCount> visible{};
    for (int i = 0; i < kActionStripButtonCount; ++i)
        visible[i] = state_[i].visible;
    return layoutActionStrip(buttonSize_, visible);
}

void ActionStrip::refresh() {
    layoutStrip();
    update();
}

void ActionStrip::layoutStrip() {
    // resize() below sends a resize event that calls back here; the flag makes that nested call
    // return instead of laying out twice.
    if (inLayout_)
        return;
    inLayout_ = true;
    const ActionStripLayout layout = stripLayout();
    for (int i = 0; i < kActionStripButtonCount; ++i) {
        QPushButton* button = buttons_[i];
        // Visibility comes only from the layout: a button with no rectangle is hidden and keeps
        // its old geometry.
        button->setVisible(layout.buttons[i].has_value());
        if (!layout.buttons[i])
            continue;
        button->setEnabled(state_[i].enabled);
        button->setGeometry(toPixels(*layout.buttons[i]));
    }
    // The frame spans the unrounded strip, which can be half a twip taller than the rounded
    // control size.
    frame_->setGeometry(toPixels(TwipsRect{0, 0, layout.stripWidth, layout.stripHeight}));

    // Sizes are compared in whole pixels: a half-twip height can never match exactly,
    // and comparing it unrounded would report a change on every repaint.
    const QSize wanted = toPixels(layout.controlWidth, layout.controlHeight);
    const bool resized = size() != wanted;
    if (resized)
        resize(wanted);
    // Cleared before emitting, so a handler that moves or changes the strip can start a fresh
    // layout.
    inLayout_ = false;
    if (resized)
        emit RequireReposition(layout.shownButtons);
}

void ActionStrip::resizeEvent(QResizeEvent* event) {
    UserControl::resizeEvent(event);
    // A resize from outside is followed by a layout that resizes the control back to its laid-out
    // size.
    layoutStrip();
}

void ActionStrip::showEvent(QShowEvent* event) {
    UserControl::showEvent(event);
    layoutStrip();
}

void ActionStrip::readProperties(const PropertyBag& inBag) {
    readStandardProperties(inBag);
    // Button size is restored first, so each visibility change below lays out at the restored
    // size.
    setButtonSize(HlyActionStripButtonSizes(inBag.read(kButtonSize, hlyASSizeSmall).toInt()));
    const Persisted apply = persistedNames(QStringLiteral("Apply"));
    setApplyCaption(inBag.read(apply.caption, QStringLiteral("&Apply")).toString());
    setApplyEnabled(inBag.read(apply.enabled, false).toBool());
    setApplyVisible(inBag.read(apply.visible, false).toBool());
    const Persisted cancel = persistedNames(QStringLiteral("Cancel"));
    setCancelCaption(inBag.read(cancel.caption, QStringLiteral("&Cancel")).toString());
    setCancelEnabled(inBag.read(cancel.enabled, true).toBool());
    const Persisted neu = persistedNames(QStringLiteral("New"));
    setNewCaption(inBag.read(neu.caption, QStringLiteral("&New")).toString());
    setNewEnabled(inBag.read(neu.enabled, false).toBool());
    setNewVisible(inBag.read(neu.visible, false).toBool());
    const Persisted ok = persistedNames(QStringLiteral("OK"));
    setOKCaption(inBag.read(ok.caption, QStringLiteral("&OK")).toString());
    setOKEnabled(inBag.read(ok.enabled, true).toBool());
}

void ActionStrip::writeProperties(PropertyBag& outBag) const {
    writeStandardProperties(outBag);
    // Stored as a plain integer; readProperties turns it back into the enumeration with toInt.
    outBag.write(kButtonSize, qint32(buttonSize_));
    const Persisted apply = persistedNames(QStringLiteral("Apply"));
    outBag.write(apply.caption, ApplyCaption());
    outBag.write(apply.enabled, ApplyEnabled());
    outBag.write(apply.visible, ApplyVisible());
    const Persisted cancel = persistedNames(QStringLiteral("Cancel"));
    outBag.write(cancel.caption, CancelCaption());
    outBag.write(cancel.enabled, CancelEnabled());
    // OK and Cancel are always visible: their visibility is saved but never restored.
    outBag.write(cancel.visible, CancelVisible());
    const Persisted neu = persistedNames(QStringLiteral("New"));
    outBag.write(neu.caption, NewCaption());
    outBag.write(neu.enabled, NewEnabled());
    outBag.write(neu.visible, NewVisible());
    const Persisted ok = persistedNames(QStringLiteral("OK"));
    outBag.write(ok.caption, OKCaption());
    outBag.write(ok.enabled, OKEnabled());
    outBag.write(ok.visible, OKVisible());
}

} // namespace tessel

/*
 * Each Q_PROPERTY maps to an inline accessor that reads one slot of state_ or forwards to a
 * private per-index setter, so all four buttons share one code path. The index constants from
 * ActionStripLayout.h pick the slot, and placement goes through stripLayout and layoutStrip. OK
 * and Cancel offer their visibility for reading only.
 */
#pragma once
// A row of the standard dialog buttons New, OK, Cancel and Apply, always in that order and
// of one size. The strip sizes itself to its visible buttons and raises RequireReposition
// when its size changed, so that the host can move it; it never positions itself.

#include "ActionStripLayout.h"
#include "UserControl.h"

#include <QString>
#include <array>

class QFrame;
class QPushButton;

namespace tessel {

// Derives from UserControl and overrides its property read and write.
class TESSEL_EXPORT ActionStrip : public UserControl {
    Q_OBJECT
    Q_PROPERTY(tessel::HlyActionStripButtonSizes ButtonSize READ ButtonSize WRITE setButtonSize)
    Q_PROPERTY(bool OKEnabled READ OKEnabled WRITE setOKEnabled)
    Q_PROPERTY(bool OKVisible READ OKVisible)
    Q_PROPERTY(QString OKCaption READ OKCaption WRITE setOKCaption)
    Q_PROPERTY(QString OKToolTip READ OKToolTip WRITE setOKToolTip)
    Q_PROPERTY(bool CancelEnabled READ CancelEnabled WRITE setCancelEnabled)
    Q_PROPERTY(bool CancelVisible READ CancelVisible)
    Q_PROPERTY(QString CancelCaption READ CancelCaption WRITE setCancelCaption)
    Q_PROPERTY(QString CancelToolTip READ CancelToolTip WRITE setCancelToolTip)
    Q_PROPERTY(bool ApplyEnabled READ ApplyEnabled WRITE setApplyEnabled)
    Q_PROPERTY(bool ApplyVisible READ ApplyVisible WRITE setApplyVisible)
    Q_PROPERTY(QString ApplyCaption READ ApplyCaption WRITE setApplyCaption)
    Q_PROPERTY(QString ApplyToolTip READ ApplyToolTip WRITE setApplyToolTip)
    Q_PROPERTY(bool NewEnabled READ NewEnabled WRITE setNewEnabled)
    Q_PROPERTY(bool NewVisible READ NewVisible WRITE setNewVisible)
    Q_PROPERTY(QString NewCaption READ NewCaption WRITE setNewCaption)
    Q_PROPERTY(QString NewToolTip READ NewToolTip WRITE setNewToolTip)

public:
    explicit ActionStrip(QWidget* parent = nullptr);

    // Changing the size lays the strip out at once, which may resize the control and raise
    // RequireReposition.
    HlyActionStripButtonSizes ButtonSize() const { return buttonSize_; }
    void setButtonSize(HlyActionStripButtonSizes inSize);

    bool OKEnabled() const { return state_[kASIndexOK].enabled; }
    void setOKEnabled(bool inEnabled) { setButtonEnabled(kASIndexOK, inEnabled); }
    // No setter exists, so this stays at the constructor's true.
    bool OKVisible() const { return state_[kASIndexOK].visible; }
    QString OKCaption() const { return state_[kASIndexOK].caption; }
    // An empty caption is ignored and the old caption kept.
    void setOKCaption(const QString& inCaption) { setButtonCaption(kASIndexOK, inCaption); }
    QString OKToolTip() const { return state_[kASIndexOK].toolTip; }
    // Tool tips are not written to or read from the property bag.
    void setOKToolTip(const QString& inTip) { setButtonToolTip(kASIndexOK, inTip); }

    bool CancelEnabled() const { return state_[kASIndexCancel].enabled; }
    void setCancelEnabled(bool inEnabled) { setButtonEnabled(kASIndexCancel, inEnabled); }
    // Read-only, like OKVisible.
    bool CancelVisible() const { return state_[kASIndexCancel].visible; }
    QString CancelCaption() const { return state_[kASIndexCancel].caption; }
    void setCancelCaption(const QString& inCaption) { setButtonCaption(kASIndexCancel, inCaption); }
    QString CancelToolTip() const { return state_[kASIndexCancel].toolTip; }
    void setCancelToolTip(const QString& inTip) { setButtonToolTip(kASIndexCancel, inTip); }

    bool ApplyEnabled() const { return state_[kASIndexApply].enabled; }
    void setApplyEnabled(bool inEnabled) { setButtonEnabled(kASIndexApply, inEnabled); }
    bool ApplyVisible() const { return state_[kASIndexApply].visible; }
    // Showing or hiding lays the strip out again; the control's width follows the number of
    // buttons shown.
    void setApplyVisible(bool inVisible) { setButtonVisible(kASIndexApply, inVisible); }
    QString ApplyCaption() const { return state_[kASIndexApply].caption; }
    void setApplyCaption(const QString& inCaption) { setButtonCaption(kASIndexApply, inCaption); }
    QString ApplyToolTip() const { return state_[kASIndexApply].toolTip; }
    void setApplyToolTip(const QString& inTip) { setButtonToolTip(kASIndexApply, inTip); }

    bool NewEnabled() const { return state_[kASIndexNew].enabled; }
    void setNewEnabled(bool inEnabled) { setButtonEnabled(kASIndexNew, inEnabled); }
    bool NewVisible() const { return state_[kASIndexNew].visible; }
    void setNewVisible(bool inVisible) { setButtonVisible(kASIndexNew, inVisible); }
    QString NewCaption() const { return state_[kASIndexNew].caption; }
    void setNewCaption(const QString& inCaption) { setButtonCaption(kASIndexNew, inCaption); }
    QString NewToolTip() const { return state_[kASIndexNew].toolTip; }
    void setNewToolTip(const QString& inTip) { setButtonToolTip(kASIndexNew, inTip); }

    // The layout for the current settings, in twips.
    ActionStripLayout stripLayout() const;
    // Lays the strip out again (as a repaint does).
    void refresh();

    // Reads ButtonSize and each button's caption and enabled flag, plus visibility for Apply and
    // New, falling back to the constructor's values.
    void readProperties(const PropertyBag& inBag) override;
    // Writes every key, including visibility for all four buttons.
    void writeProperties(PropertyBag& outBag) const override;

signals:
    // Raised directly from the matching button's clicked signal.
    void OKClicked();
    void CancelClicked();
    void ApplyClicked();
    void NewClicked();
    // Raised after a layout that changed the control's pixel size; inShownButtons is the number of
    // visible buttons.
    void RequireReposition(qint16 inShownButtons);

protected:
    // Both events lay the strip out again.
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Per-button settings kept apart from the widgets, so they survive hiding and are what the
    // property getters return.
    struct ButtonState {
        bool enabled;
        bool visible;
        QString caption;
        QString toolTip;
    };

    void setButtonEnabled(int index, bool enabled);
    void setButtonVisible(int index, bool visible);
    void setButtonCaption(int index, const QString& caption);
    void setButtonToolTip(int index, const QString& tip);
    // Reentry-guarded: places the buttons, sizes the frame and the control, then signals.
    void layoutStrip();

    // Indexed by the kASIndex constants, in array order OK, Cancel, Apply, New.
    std::array<ButtonState, kActionStripButtonCount> state_;
    HlyActionStripButtonSizes buttonSize_ = hlyASSizeSmall;
    // Borderless frame that parents all four buttons.
    QFrame* frame_ = nullptr;
    // Same indexing as state_; filled in the constructor and owned by frame_ through Qt parenting.
    std::array<QPushButton*, kActionStripButtonCount> buttons_{};
    // Set while layoutStrip runs, so the resize it causes does not start another layout.
    bool inLayout_ = false;
};

} // namespace tessel

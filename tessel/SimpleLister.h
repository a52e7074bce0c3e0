#pragma once
// A read-only list of notes, each a header line and a body, in one scrolling rich-text box:
// headers in bold, notes separated by a gap of blank lines.

#include "SimpleListerText.h"
#include "UserControl.h"

#include <optional>

class QTextEdit;

namespace tessel {

class TESSEL_EXPORT SimpleLister : public UserControl {
    Q_OBJECT
    Q_CLASSINFO("Enabled", "Standard 'enabled' property")
    Q_CLASSINFO("BackColour", "Sets/Returns the background colour of the notes area.")
    Q_CLASSINFO("GapSize", "Set/Returns the size of gap between the displayed items.")
    Q_CLASSINFO("ListData",
                "Sets/Returns the data shown. Takes the form of a variant array, with each "
                "element being itself variant array of two elements. The first element is the "
                "item header, and the second is the item  body.")
    Q_CLASSINFO("Redraw", "Forces a redraw.")
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
    Q_PROPERTY(quint32 BackColour READ BackColour WRITE setBackColour)
    Q_PROPERTY(tessel::HlySimpleListerGapSizeConstants GapSize READ GapSize WRITE setGapSize)

public:
    // The control is never smaller than this in either direction, in twips.
    static constexpr double kMinimumSize = 1000;

    explicit SimpleLister(QWidget* parent = nullptr);

    quint32 BackColour() const { return backColour_; }
    void setBackColour(quint32 inColour);

    HlySimpleListerGapSizeConstants GapSize() const { return gapSize_; }
    void setGapSize(HlySimpleListerGapSizeConstants inGapSize);

    // The array last accepted, or none (Null).
    std::optional<ListDataArray> ListData() const;
    // Accepts an array with at least one usable item; otherwise throws kv::AutomationError
    // (0x8004000D, "Illegal 'ListData' value", "SimpleLister") and keeps the shown list.
    void setListData(const ListDataArray& inData);
    // Any single value (Null or not) empties the list, which then reads as Null.
    void setListData(const kv::Value& inValue);

    // Draws the notes again; always returns Empty.
    kv::Value Redraw();

    // The text and header ranges shown for the current list and gap.
    ListerText shownText() const;

    void readProperties(const PropertyBag& inBag) override;
    void writeProperties(PropertyBag& outBag) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyEnabledState();

    quint32 backColour_ = 0x00C0FFFFu;
    HlySimpleListerGapSizeConstants gapSize_ = hlySLGapSizeStandard;
    std::optional<ListDataArray> data_;
    QList<ListerItem> items_;
    QTextEdit* notes_ = nullptr;
};

} // namespace tessel

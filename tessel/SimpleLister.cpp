/*
 * Shows list data as read-only text in a text box that fills the control, with header ranges in
 * bold. setListData keeps the raw array for the ListData getter and the usable items for display;
 * shownText composes them with the gap size, and Redraw rebuilds the box from that. Gap size and
 * data changes redraw, while colour, enabled and palette changes only reapply the background.
 */
#include "SimpleLister.h"

#include "AutomationError.h"

#include <QEvent>
#include <QTextCursor>
#include <QTextEdit>

namespace tessel {

namespace {

constexpr qint32 kIllegalListData = qint32(0x8004000Du);

const QString kBackColour = QStringLiteral("BackColour");
const QString kGapSize = QStringLiteral("GapSize");

// The document counts a CR LF pair as one paragraph break; positions in the composed text
// are mapped to document positions as the text goes in.
void showText(QTextEdit* box, const ListerText& shown) {
    QString plain;
    // Example: "A\r\nB" becomes "A\nB" with positions 0,1,1,2,3, so a header at 3 of length 1 maps
    // to 2..3. A lone CR also becomes a break.
    QList<int> position(shown.text.size() + 1);
    for (qsizetype i = 0; i < shown.text.size(); ++i) {
        position[i] = int(plain.size());
        const QChar c = shown.text.at(i);
        if (c == u'\r' && i + 1 < shown.text.size() && shown.text.at(i + 1) == u'\n')
            continue;
        plain += (c == u'\r') ? QChar(u'\n') : c;
    }
    position[shown.text.size()] = int(plain.size());

    box->clear();
    QTextCursor cursor(box->document());
    QTextCharFormat normal;
    normal.setFontWeight(QFont::Normal);
    // Every character starts at normal weight; only the header ranges are then made bold.
    cursor.setCharFormat(normal);
    cursor.insertText(plain);

    QTextCharFormat emphasis;
    emphasis.setFontWeight(QFont::Bold);
    for (const ListerRange& header : shown.headers) {
        cursor.setPosition(position[header.start]);
        cursor.setPosition(position[header.start + header.length], QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(emphasis);
    }
    // Leaves the caret, and so the view, at the start.
    box->moveCursor(QTextCursor::Start);
}

} // namespace

SimpleLister::SimpleLister(QWidget* parent) : UserControl(parent) {
    notes_ = new QTextEdit(this);
    notes_->setObjectName(QStringLiteral("rtbNotesText"));
    notes_->setReadOnly(true);
    setMinimumSize(toPixels(kMinimumSize, kMinimumSize));
    resize(minimumSize());
    notes_->setGeometry(rect());
    applyEnabledState();
}

void SimpleLister::setBackColour(quint32 inColour) {
    backColour_ = inColour;
    applyEnabledState();
}

void SimpleLister::setGapSize(HlySimpleListerGapSizeConstants inGapSize) {
    gapSize_ = inGapSize;
    Redraw();
}

std::optional<ListDataArray> SimpleLister::ListData() const {
    return data_;
}

void SimpleLister::setListData(const ListDataArray& inData) {
    // Items are worked out before any member changes, so a rejected array leaves the previous data
    // shown.
    QList<ListerItem> items = usableListerItems(inData);
    if (items.isEmpty())
        throw kv::AutomationError(kIllegalListData, QStringLiteral("SimpleLister"),
                                  QStringLiteral("Illegal 'ListData' value"));
    data_ = inData;
    items_ = std::move(items);
    Redraw();
}

// This overload ignores its value and clears the list; ListData then returns nullopt.
void SimpleLister::setListData(const kv::Value&) {
    data_.reset();
    items_.clear();
    Redraw();
}

ListerText SimpleLister::shownText() const {
    return composeListerText(items_, gapSize_);
}

kv::Value SimpleLister::Redraw() {
    // Updates are off while the text is replaced and formatted, so the box repaints once.
    notes_->setUpdatesEnabled(false);
    showText(notes_, shownText());
    notes_->setUpdatesEnabled(true);
    return {};
}

void SimpleLister::resizeEvent(QResizeEvent* event) {
    UserControl::resizeEvent(event);
    notes_->setGeometry(rect());
}

void SimpleLister::changeEvent(QEvent* event) {
    UserControl::changeEvent(event);
    // System colours are looked up again when the palette they come from changes.
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange)
        applyEnabledState();
}

void SimpleLister::applyEnabledState() {
    applyBoxBackground(notes_, backColour_);
}

void SimpleLister::readProperties(const PropertyBag& inBag) {
    readStandardProperties(inBag);
    setBackColour(quint32(inBag.read(kBackColour, 0x00C0FFFFu).toLongLong()));
    // Gap size is stored as qint32 and read back with toInt.
    setGapSize(HlySimpleListerGapSizeConstants(inBag.read(kGapSize, 1).toInt()));
}

void SimpleLister::writeProperties(PropertyBag& outBag) const {
    writeStandardProperties(outBag);
    outBag.write(kBackColour, backColour_);
    outBag.write(kGapSize, qint32(gapSize_));
}

} // namespace tessel

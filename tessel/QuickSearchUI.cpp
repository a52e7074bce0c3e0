/*
 * Builds a group box holding an editable combo box and a tool button at fixed twip rectangles, and
 * turns user input into committed searches. Enter in the box is caught by an event filter, and the
 * combo's activated signal covers picking an entry. Both go through commit, which remembers the
 * text and raises CriteriaChanged. Focus tracking in the filter stops an activation that follows
 * focus moving away from counting as a pick, and suppress_ blocks commits while setCriteria writes
 * the text. Colour and enablement are reapplied when the enabled state or palette changes.
 */
#include "QuickSearchUI.h"

#include "SystemColours.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>
#include <limits>

namespace tessel {

namespace {

const QString kCaption = QStringLiteral("Caption");
const QString kRuzidIdazorEnabled = QStringLiteral("RuzidIdazorEnabled");
const QString kCaptionForeColour = QStringLiteral("CaptionForeColour");
const QString kCriteriaBackColour = QStringLiteral("CriteriaBackColour");

// A small magnifying glass for the search button.
QPixmap searchGlyph() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 128), 2));
    p.drawEllipse(QRectF(2, 2, 8, 8));
    p.setPen(QPen(QColor(0, 0, 0), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 10), QPointF(14, 14));
    return pixmap;
}

// True only for a key press of the main Return key or the keypad Enter key.
bool isEnterKey(const QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

QuickSearchUI::QuickSearchUI(QWidget* parent) : UserControl(parent) {
    frame_ = new QGroupBox(caption_, this);
    frame_->setObjectName(QStringLiteral("fmeQuickSearch"));
    list_ = new QComboBox(frame_);
    list_->setObjectName(QStringLiteral("cboQuickSearch"));
    list_->setEditable(true);
    // The control keeps its own list; the box must not add entries by itself.
    list_->setInsertPolicy(QComboBox::NoInsert);
    // What is typed is the pattern searched for: completing it from the list would search
    // for another entry.
    list_->setCompleter(nullptr);
    // Filtered both on the line edit, which takes the keys and focus while typing, and on the
    // combo itself.
    list_->lineEdit()->installEventFilter(this);
    list_->installEventFilter(this);
    button_ = new QToolButton(frame_);
    button_->setObjectName(QStringLiteral("cmdQuickSearch"));
    button_->setIcon(QIcon(searchGlyph()));
    button_->setToolTip(QStringLiteral("Quick Search"));

    // Skipped when the activation comes after the box lost focus to another widget.
    connect(list_, &QComboBox::activated, this, [this] {
        if (!focusAway_)
            commit();
    });
    connect(button_, &QToolButton::clicked, this, &QuickSearchUI::RuzidIdazorClicked);

    // Fixed at 4000 by 600 twips; the children are placed at the rectangles declared in the
    // header.
    setFixedSize(toPixels(kWidth, kHeight));
    frame_->setGeometry(toPixels(kFrameRect));
    list_->setGeometry(toPixels(kListRect));
    button_->setGeometry(toPixels(kButtonRect));
    applyCaptionColour();
    applyEnabledState();
}

QuickSearchUI::~QuickSearchUI() {
    // The box loses the focus as it goes; nothing of that may reach this half-destroyed
    // control.
    list_->lineEdit()->removeEventFilter(this);
    list_->removeEventFilter(this);
    // Also drops the activated connection, so the lambda cannot call commit during teardown.
    list_->disconnect(this);
}

void QuickSearchUI::setCaption(const QString& inCaption) {
    if (inCaption.isEmpty())
        return;
    caption_ = inCaption;
    frame_->setTitle(caption_);
}

QString QuickSearchUI::Criteria() const {
    return list_->currentText();
}

void QuickSearchUI::setCriteria(const QString& inCriteria) {
    // Saved and restored rather than cleared, so a call made while already suppressed stays
    // suppressed.
    const bool wasSuppressed = suppress_;
    suppress_ = true;
    // An exact match selects its entry, as a list box does when its text is written.
    const int match = list_->findText(inCriteria, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // No exact match gives -1, which clears the selection before the text is written.
    list_->setCurrentIndex(match);
    list_->setEditText(inCriteria);
    suppress_ = wasSuppressed;
}

void QuickSearchUI::setCaptionForeColour(quint32 inColour) {
    captionForeColour_ = inColour;
    applyCaptionColour();
}

void QuickSearchUI::setCriteriaBackColour(quint32 inColour) {
    criteriaBackColour_ = inColour;
    applyEnabledState();
}

void QuickSearchUI::setRuzidIdazorEnabled(bool inEnabled) {
    ruzidIdazorEnabled_ = inEnabled;
    applyEnabledState();
}

std::optional<QStringList> QuickSearchUI::ListValues() const {
    if (list_->count() == 0)
        return std::nullopt;
    QStringList values;
    for (int i = 0; i < list_->count(); ++i)
        values.append(list_->itemText(i));
    return values;
}

template <typename Change> void QuickSearchUI::keepingText(Change change) {
    const QString text = list_->currentText();
    change();
    // Example: with "abc" typed and an empty list, adding an entry can make the box select it and
    // show it; the typed text is then put back with no entry selected.
    if (list_->currentText() != text) {
        list_->setCurrentIndex(-1);
        list_->setEditText(text);
    }
}

void QuickSearchUI::ListClear() {
    keepingText([this] { list_->clear(); });
}

void QuickSearchUI::ListAdd(const QString& inNewItem) {
    if (inNewItem.isEmpty())
        return;
    // A case-insensitive duplicate is dropped: with "Foo" listed, adding "foo" changes nothing.
    for (int i = 0; i < list_->count(); ++i) {
        if (list_->itemText(i).compare(inNewItem, Qt::CaseInsensitive) == 0)
            return;
    }
    keepingText([&] { list_->addItem(inNewItem); });
}

qint16 QuickSearchUI::ListCount() const {
    // Clamped to the qint16 range, so more than 32767 entries report 32767.
    return qint16(qMin(list_->count(), int(std::numeric_limits<qint16>::max())));
}

void QuickSearchUI::commit() {
    if (suppress_)
        return;
    // The committed text is what is in the box, so it is emitted even when a listed entry differs
    // from it only in case.
    const QString text = list_->currentText();
    if (text.isEmpty())
        return;
    ListAdd(text);
    emit CriteriaChanged(text);
}

bool QuickSearchUI::eventFilter(QObject* watched, QEvent* event) {
    // Enter commits and goes no further: in a dialog it would also press the default button.
    if ((watched == list_ || watched == list_->lineEdit()) && isEnterKey(event)) {
        // Returning true stops the line edit and the combo from handling Enter themselves.
        commit();
        return true;
    }
    if (watched == list_ || watched == list_->lineEdit()) {
        // Focus passing to the drop-down popup is not counted as leaving, so choosing from the
        // open list still commits.
        if (event->type() == QEvent::FocusIn)
            focusAway_ = false;
        else if (event->type() == QEvent::FocusOut &&
                 static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            focusAway_ = true;
    }
    return UserControl::eventFilter(watched, event);
}

void QuickSearchUI::changeEvent(QEvent* event) {
    UserControl::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        applyEnabledState();
    // System colours are looked up again when the palette they come from changes.
    if (event->type() == QEvent::PaletteChange) {
        applyCaptionColour();
        applyEnabledState();
    }
}

void QuickSearchUI::applyEnabledState() {
    // The button needs both its own flag and the control being enabled.
    button_->setEnabled(ruzidIdazorEnabled_ && isEnabled());
    applyBoxBackground(list_, criteriaBackColour_);
}

void QuickSearchUI::applyCaptionColour() {
    QPalette palette = frame_->palette();
    palette.setColor(QPalette::WindowText, kv::ui::toQColor(captionForeColour_));
    frame_->setPalette(palette);
}

void QuickSearchUI::readProperties(const PropertyBag& inBag) {
    readStandardProperties(inBag);
    setCaption(inBag.read(kCaption, QStringLiteral("Quick Search")).toString());
    setRuzidIdazorEnabled(inBag.read(kRuzidIdazorEnabled, true).toBool());
    // Colours are read with toLongLong because a bag loaded from JSON holds them as 64-bit
    // integers; the defaults match the member initializers.
    setCriteriaBackColour(quint32(inBag.read(kCriteriaBackColour, 0x80000005u).toLongLong()));
    setCaptionForeColour(quint32(inBag.read(kCaptionForeColour, 0x80000012u).toLongLong()));
}

void QuickSearchUI::writeProperties(PropertyBag& outBag) const {
    writeStandardProperties(outBag);
    outBag.write(kCaption, caption_);
    outBag.write(kRuzidIdazorEnabled, ruzidIdazorEnabled_);
    outBag.write(kCaptionForeColour, captionForeColour_);
    outBag.write(kCriteriaBackColour, criteriaBackColour_);
}

} // namespace tessel

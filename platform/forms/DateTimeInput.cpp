/*
 * Wraps a line edit, and an optional column of up and down buttons, around one UTC date-time
 * value. A date box keeps the value as that day at midnight and a time box as the time on
 * kDayZero. The text shows the value in the display pattern, or in the input pattern while the
 * editor has focus. commitText reads typed text back when Return is pressed, when focus leaves,
 * and before each step. Typed or set values outside the limits are refused, while "now" and
 * stepped values are clamped to them. valueChanged is emitted only when the stored value really
 * differs.
 */
#include "DateTimeInput.h"

#include "Clock.h"
#include "DateTimePattern.h"
#include "Format.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace forms {

namespace {
// Every time-box value sits on this date, so times compare and limit-check by their time of day
// alone.
const QDate kDayZero(1899, 12, 30);
}

DateTimeInput::DateTimeInput(Kind kind, QWidget* parent)
    : QWidget(parent), kind_(kind), editor_(new QLineEdit(this)), layout_(new QHBoxLayout(this)),
      spin_(new QWidget(this)) {
    inputFormat_ = displayFormat_ =
        kind == Kind::Date ? QStringLiteral("dd/mm/yy") : QStringLiteral("hh:nn");
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    layout_->addWidget(editor_);

    auto* spinLayout = new QVBoxLayout(spin_);
    spinLayout->setContentsMargins(0, 0, 0, 0);
    spinLayout->setSpacing(0);
    // Each button commits typed text first, so the step starts from what the user sees;
    // auto-repeat keeps stepping while the button is held.
    for (const auto arrow : {Qt::UpArrow, Qt::DownArrow}) {
        auto* b = new QToolButton(spin_);
        b->setArrowType(arrow);
        b->setAutoRepeat(true);
        // Clicking a button leaves focus in the editor, so editing does not end and the cursor
        // that stepBy reads stays where it was.
        b->setFocusPolicy(Qt::NoFocus);
        b->setObjectName(arrow == Qt::UpArrow ? QStringLiteral("spinUp")
                                              : QStringLiteral("spinDown"));
        b->setFixedSize(16, 11);
        spinLayout->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, arrow] {
            commitText();
            stepBy(arrow == Qt::UpArrow ? 1 : -1);
        });
    }
    spin_->hide();
    layout_->addWidget(spin_);

    setFocusProxy(editor_);
    // The filter sees the editor's keys and its focus changes, which switch between the two
    // patterns.
    editor_->installEventFilter(this);
    connect(editor_, &QLineEdit::returnPressed, this, [this] { commitText(); });
}

// Drops whichever half the kind does not keep: a time box given any date at 14:30 gets kDayZero at
// 14:30.
QDateTime DateTimeInput::normalise(const QDateTime& v) const {
    if (!v.isValid())
        return {};
    if (kind_ == Kind::Date)
        return QDateTime(v.date(), QTime(0, 0), Qt::UTC);
    return QDateTime(kDayZero, v.time(), Qt::UTC);
}

kv::Value DateTimeInput::value() const {
    return value_.isValid() ? kv::Value(value_) : kv::Value::null();
}

// Blank input clears and succeeds; a value that does not convert returns false and leaves the box
// as it was.
bool DateTimeInput::setValue(const kv::Value& value) {
    if (value.isBlank()) {
        clear();
        return true;
    }
    const QDateTime v = value.toDateTime();
    if (!v.isValid())
        return false;
    return setRawValue(v);
}

// The text is rewritten even when the value is unchanged, so typed text is replaced by the
// formatted form; the signal fires only on a real change.
bool DateTimeInput::setRawValue(const QDateTime& v) {
    const QDateTime n = normalise(v);
    if (!n.isValid()) {
        clear();
        return true;
    }
    if (!inLimits(n))
        return false;
    const bool changed = n != value_;
    value_ = n;
    showText();
    if (changed)
        emit valueChanged();
    return true;
}

void DateTimeInput::clear() {
    const bool changed = value_.isValid();
    value_ = QDateTime();
    showText();
    if (changed)
        emit valueChanged();
}

// Clamped first, so a present moment outside the limits becomes the nearest limit instead of being
// refused by setRawValue.
void DateTimeInput::setNow() {
    setRawValue(clamp(normalise(kv::Clock::now())));
}

void DateTimeInput::setInputFormat(const QString& pattern) {
    inputFormat_ = pattern;
    showText();
}

void DateTimeInput::setDisplayFormat(const QString& pattern) {
    displayFormat_ = pattern;
    showText();
}

QString DateTimeInput::shownPattern() const {
    return editing_ ? inputFormat_ : displayFormat_;
}

QString DateTimeInput::text() const {
    return editor_->text();
}

void DateTimeInput::showText() {
    editor_->setText(value_.isValid() ? kv::Format(kv::Value(value_), shownPattern()) : QString());
}

kv::Value DateTimeInput::minimum() const {
    return min_.isValid() ? kv::Value(min_) : kv::Value::null();
}

void DateTimeInput::setMinimum(const kv::Value& v) {
    min_ = v.isBlank() ? QDateTime() : normalise(v.toDateTime());
}

kv::Value DateTimeInput::maximum() const {
    return max_.isValid() ? kv::Value(max_) : kv::Value::null();
}

void DateTimeInput::setMaximum(const kv::Value& v) {
    max_ = v.isBlank() ? QDateTime() : normalise(v.toDateTime());
}

// Inclusive at both ends; an invalid limit leaves that side open.
bool DateTimeInput::inLimits(const QDateTime& v) const {
    return (!min_.isValid() || v >= min_) && (!max_.isValid() || v <= max_);
}

QDateTime DateTimeInput::clamp(const QDateTime& v) const {
    if (min_.isValid() && v < min_)
        return min_;
    if (max_.isValid() && v > max_)
        return max_;
    return v;
}

void DateTimeInput::setSpinVisible(bool on) {
    spinVisible_ = on;
    spin_->setVisible(on);
}

// Example: "hh:nn" showing "09:45" has spans h at 0 and n at 3. With the cursor at 4, minutes are
// picked and Up with increment 5 gives 09:50. With the cursor at 2, hours are picked, since 3 > 2.
void DateTimeInput::stepBy(int steps) {
    if (readOnly_)
        return;
    if (!value_.isValid()) {
        setNow();
        return;
    }
    const int cursor = editor_->cursorPosition();
    const QList<TextSpan> spans = spansOf(shownPattern(), value_);
    if (spans.isEmpty())
        return;
    // The part under the cursor, or the last part the cursor has passed.
    TextSpan span = spans.first();
    for (const TextSpan& s : spans) {
        if (s.start <= cursor)
            span = s;
    }
    // Clamped, so stepping past a limit stops at that limit instead of being refused.
    setRawValue(clamp(stepUnit(value_, span.unit, steps * increment_)));
    // The new text may be shorter, so the old cursor is bounded by its length.
    editor_->setCursorPosition(std::min(cursor, static_cast<int>(editor_->text().size())));
}

void DateTimeInput::setReadOnly(bool on) {
    readOnly_ = on;
    editor_->setReadOnly(on);
    // Every QToolButton below the widget is disabled, not only the two spin buttons.
    for (QToolButton* b : findChildren<QToolButton*>())
        b->setEnabled(!on);
}

void DateTimeInput::setBackColour(const QColor& colour) {
    back_ = colour;
    QPalette p = editor_->palette();
    // An invalid colour restores the widget's own Base colour.
    p.setColor(QPalette::Base, colour.isValid() ? colour : palette().color(QPalette::Base));
    editor_->setPalette(p);
}

// Builds the same normal form as normalise, so the result compares directly with the value and the
// limits.
QDateTime DateTimeInput::parse(const QString& text) const {
    if (kind_ == Kind::Date) {
        const QDate d = parseDateText(text, inputFormat_);
        return d.isValid() ? QDateTime(d, QTime(0, 0), Qt::UTC) : QDateTime();
    }
    const QTime t = parseTimeText(text, inputFormat_);
    return t.isValid() ? QDateTime(kDayZero, t, Qt::UTC) : QDateTime();
}

bool DateTimeInput::commitText() {
    if (readOnly_)
        return true;
    const QString typed = editor_->text();
    // When the text is still what showText wrote, nothing is parsed. The value therefore keeps
    // parts the pattern hides, such as seconds under "hh:nn".
    const QString shown =
        value_.isValid() ? kv::Format(kv::Value(value_), shownPattern()) : QString();
    if (typed == shown)
        return true;
    if (typed.trimmed().isEmpty()) {
        clear();
        return true;
    }
    const QDateTime v = parse(typed);
    // Unreadable or out-of-limit text beeps, if allowed, and restores the text of the kept value.
    if (!v.isValid() || !inLimits(v)) {
        refuse();
        return false;
    }
    setRawValue(v);
    return true;
}

void DateTimeInput::refuse() {
    if (beep_)
        QApplication::beep();
    showText();
}

bool DateTimeInput::eventFilter(QObject* watched, QEvent* event) {
    if (watched != editor_)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* e = static_cast<QKeyEvent*>(event);
        const QKeySequence pressed(e->keyCombination());
        // The clear and now keys are consumed even when read-only, so the line edit never receives
        // them.
        if (!clearKey_.isEmpty() && pressed == clearKey_) {
            if (!readOnly_)
                clear();
            return true;
        }
        if (!nowKey_.isEmpty() && pressed == nowKey_) {
            if (!readOnly_)
                setNow();
            return true;
        }
        // Only unmodified arrows step; typed text is committed first so the step applies to it.
        if (spinKeys_ && e->modifiers() == Qt::NoModifier &&
            (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down)) {
            commitText();
            stepBy(e->key() == Qt::Key_Up ? 1 : -1);
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
        editing_ = true;
        showText();
        break;
    case QEvent::FocusOut:
        // Committed while editing_ is still true, so the typed text is compared with input-pattern
        // text. Otherwise it would always differ and be re-parsed, losing hidden parts.
        commitText();
        editing_ = false;
        showText();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace forms

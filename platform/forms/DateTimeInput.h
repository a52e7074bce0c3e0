#pragma once
// The common part of the date box and the time box: a value that may be empty (Null),
// typed in the input format and shown in the display format (kv::Format patterns such as
// "dd/mm/yy" and "hh:nn"), limits, spin buttons and arrow keys that step the part of the
// value under the cursor, a key that clears the value (F12) and one that sets it to the
// clock's present moment (Ctrl+N), and a read-only state with its own background colour.

#include "Value.h"

#include <QColor>
#include <QDateTime>
#include <QKeySequence>
#include <QWidget>

class QLineEdit;
class QToolButton;
class QHBoxLayout;

namespace forms {

class DateTimeInput : public QWidget {
    Q_OBJECT

public:
    enum class Kind { Date, Time };

    // Null when empty; otherwise a date-time: the date at midnight for a date box, the
    // time on 30/12/1899 (the runtime's day zero) for a time box.
    kv::Value value() const;
    // Null, Empty, "" clear the box; a date-time or text that reads as one sets it (a
    // date box keeps only the date, a time box only the time). A value outside the
    // limits is refused: the box keeps its value and false is returned.
    bool setValue(const kv::Value& value);
    bool isEmpty() const { return !value_.isValid(); }
    void clear();
    // Sets the value to the clock's present day (date box) or time (time box).
    void setNow();

    QString inputFormat() const { return inputFormat_; }
    void setInputFormat(const QString& pattern);
    QString displayFormat() const { return displayFormat_; }
    void setDisplayFormat(const QString& pattern);
    // The text shown now (display format, or input format while editing).
    QString text() const;

    // Limits, inclusive; Null for none.
    kv::Value minimum() const;
    void setMinimum(const kv::Value& v);
    kv::Value maximum() const;
    void setMaximum(const kv::Value& v);

    bool spinVisible() const { return spinVisible_; }
    void setSpinVisible(bool on);
    int spinIncrement() const { return increment_; }
    void setSpinIncrement(int step) { increment_ = step; }
    // Up and Down arrow keys step the value as the spin buttons do.
    bool spinKeys() const { return spinKeys_; }
    void setSpinKeys(bool on) { spinKeys_ = on; }
    // Steps the part of the value under the cursor by steps × increment; an empty box
    // first takes the present moment.
    void stepBy(int steps);

    QKeySequence clearKey() const { return clearKey_; }
    void setClearKey(const QKeySequence& k) { clearKey_ = k; }
    QKeySequence nowKey() const { return nowKey_; }
    void setNowKey(const QKeySequence& k) { nowKey_ = k; }
    bool beepOnError() const { return beep_; }
    void setBeepOnError(bool on) { beep_ = on; }

    bool isReadOnly() const { return readOnly_; }
    void setReadOnly(bool on);
    // Background of the edit part; invalid: the style's own.
    QColor backColour() const { return back_; }
    void setBackColour(const QColor& colour);

    // Field this box edits on a form (used by KvInputLockByField); "" when unbound.
    QString dataField() const { return dataField_; }
    void setDataField(const QString& field) { dataField_ = field; }

    QLineEdit* editor() const { return editor_; }

signals:
    void valueChanged();

protected:
    DateTimeInput(Kind kind, QWidget* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;
    QHBoxLayout* buttonRow() const { return layout_; }
    // For the calendar of the date box.
    QDateTime rawValue() const { return value_; }
    bool setRawValue(const QDateTime& v);
    QDateTime rawMinimum() const { return min_; }
    QDateTime rawMaximum() const { return max_; }

private:
    QDateTime normalise(const QDateTime& v) const;
    QDateTime parse(const QString& text) const;
    bool commitText();
    void showText();
    void refuse();
    bool inLimits(const QDateTime& v) const;
    QDateTime clamp(const QDateTime& v) const;
    QString shownPattern() const;

    Kind kind_;
    QLineEdit* editor_;
    QHBoxLayout* layout_;
    QWidget* spin_;
    QDateTime value_;
    QDateTime min_;
    QDateTime max_;
    QString inputFormat_;
    QString displayFormat_;
    bool spinVisible_ = false;
    int increment_ = 1;
    bool spinKeys_ = true;
    QKeySequence clearKey_{Qt::Key_F12};
    QKeySequence nowKey_{Qt::CTRL | Qt::Key_N};
    bool beep_ = true;
    bool readOnly_ = false;
    QColor back_;
    QString dataField_;
    bool editing_ = false;
};

} // namespace forms

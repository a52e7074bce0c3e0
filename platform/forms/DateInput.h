#pragma once
// A date box that can be empty, with an optional drop-down calendar button.

#include "DateTimeInput.h"

class QCalendarWidget;

namespace forms {

class DateInput : public DateTimeInput {
    Q_OBJECT

public:
    explicit DateInput(QWidget* parent = nullptr);
    ~DateInput() override;

    bool dropDownVisible() const { return dropDownVisible_; }
    void setDropDownVisible(bool on);
    // Opens the calendar (as its button does); choosing a day sets the value.
    void showCalendar();
    QCalendarWidget* calendar() const { return calendar_; }

private:
    QToolButton* dropButton_;
    QWidget* popup_;
    QCalendarWidget* calendar_;
    bool dropDownVisible_ = false;
};

} // namespace forms

/*
 * Adds a drop-down calendar to the date box. An arrow button in the box's button row opens a popup
 * calendar limited to the box's minimum and maximum. A day clicked or activated there closes the
 * popup and becomes the value at midnight UTC.
 */
#include "DateInput.h"

#include "Clock.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace forms {

DateInput::DateInput(QWidget* parent)
    : DateTimeInput(Kind::Date, parent), dropButton_(new QToolButton(this)),
      popup_(new QWidget(this, Qt::Popup)), calendar_(new QCalendarWidget(popup_)) {
    dropButton_->setArrowType(Qt::DownArrow);
    dropButton_->setObjectName(QStringLiteral("calendarButton"));
    // With no focus of its own, a click on the button leaves keyboard focus in the date box.
    dropButton_->setFocusPolicy(Qt::NoFocus);
    // Hidden until setDropDownVisible shows it; showCalendar works either way.
    dropButton_->hide();
    buttonRow()->addWidget(dropButton_);
    connect(dropButton_, &QToolButton::clicked, this, &DateInput::showCalendar);

    auto* popupLayout = new QVBoxLayout(popup_);
    popupLayout->setContentsMargins(0, 0, 0, 0);
    popupLayout->addWidget(calendar_);
    calendar_->setGridVisible(true);
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar_->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    connect(calendar_, &QCalendarWidget::clicked, this, [this](QDate day) {
        popup_->hide();
        setRawValue(QDateTime(day, QTime(0, 0), Qt::UTC));
    });
    connect(calendar_, &QCalendarWidget::activated, this, [this](QDate day) {
        popup_->hide();
        setRawValue(QDateTime(day, QTime(0, 0), Qt::UTC));
    });
}

DateInput::~DateInput() = default;

void DateInput::setDropDownVisible(bool on) {
    dropDownVisible_ = on;
    dropButton_->setVisible(on);
}

void DateInput::showCalendar() {
    // A read-only box never opens the calendar, so its value cannot change through it.
    if (isReadOnly())
        return;
    // An empty value opens the calendar on today.
    const QDate shown = rawValue().isValid() ? rawValue().date() : kv::Clock::today();
    // With no limit set, the calendar spans the years 100 to 9999.
    calendar_->setMinimumDate(rawMinimum().isValid() ? rawMinimum().date() : QDate(100, 1, 1));
    calendar_->setMaximumDate(rawMaximum().isValid() ? rawMaximum().date() : QDate(9999, 12, 31));
    calendar_->setSelectedDate(shown);
    popup_->adjustSize();
    // The popup opens just under the box's bottom-left corner.
    popup_->move(mapToGlobal(rect().bottomLeft()));
    popup_->show();
    calendar_->setFocus();
}

} // namespace forms

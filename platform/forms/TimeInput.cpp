/*
 * Builds the time-only input by handing the Time kind to DateTimeInput.
 */
#include "TimeInput.h"

namespace forms {

TimeInput::TimeInput(QWidget* parent) : DateTimeInput(Kind::Time, parent) {}

} // namespace forms

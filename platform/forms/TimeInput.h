#pragma once
// A time box that can be empty.

#include "DateTimeInput.h"

namespace forms {

class TimeInput : public DateTimeInput {
    Q_OBJECT

public:
    explicit TimeInput(QWidget* parent = nullptr);
};

} // namespace forms

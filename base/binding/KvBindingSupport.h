#pragma once
// What the binding routines share: the hourglass while they run, the lock colours and
// the rule that decides whether a control bound to a field must be read-only.

#include "Value.h"

#include <QColor>
#include <QString>

class QWidget;

namespace dao {
class Recordset;
}

namespace kv {

// Shows the hourglass for the application from construction to destruction.
class Hourglass {
public:
    explicit Hourglass(QWidget* window);
    ~Hourglass();
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

// The given colour when it is numeric (a runtime colour value, system colours included),
// else the default: pale yellow for locked, the window background (system colour 5) for
// editable.
QColor KvLockedColour(const Value& given);
QColor KvEditableColour(const Value& given);

// True when the control must be read-only: it is already, or it names a bound field and
// the recordset or that field cannot be updated. Engine errors propagate (callers leave
// the control unchanged).
bool KvMustLock(bool alreadyLocked, dao::Recordset* recordset, const QString& field);

} // namespace kv

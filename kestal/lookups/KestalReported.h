#pragma once
// The entry windows' rule for failures inside a routine: the failure is reported under the
// routine's name (error box and log) and goes no further, and the caller learns only that
// the step did not finish.

#include "ErrObject.h"
#include "mdlKestalMain.h"
#include "mdlKvBaseErrorUtils.h"

#include <QString>
#include <exception>

namespace kestal {

// Runs body; answers false after reporting what it threw under the title.
template <typename Body>
bool Reported(const QString& title, Body&& body, const kv::Value& doing = kv::Value::null()) {
    try {
        body();
        return true;
    } catch (const std::exception& e) {
        kv::ERRNotify(kv::ErrObject::fromException(e, AppTitle()), title, doing);
        return false;
    }
}

} // namespace kestal

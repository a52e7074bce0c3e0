#pragma once
// The engine error behind whatever a data-access call threw, for this module's boxes.

#include "Dao.h"

namespace kv {

// Call only inside a catch block: maps the exception being handled to an engine error.
dao::EngineError caughtEngineError();

} // namespace kv

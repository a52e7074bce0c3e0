#pragma once
// The box of a failed action statement, in the four groups of engine errors.

#include "Dao.h"

namespace kv {

void KvDAOShowExecuteError(const dao::EngineError& error);

} // namespace kv

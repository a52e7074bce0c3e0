#pragma once
// Jet's error numbers and texts, and the one place that raises them: every failure is
// recorded in the engine's errors collection before it is thrown.

#include "Dao.h"

namespace dao::detail {

// Jet's text for an error number; "|" in it is replaced by arg.
QString jetErrorText(int number, const QString& arg = QString());

[[noreturn]] void raise(int number, const QString& arg = QString(),
                        const QString& source = QStringLiteral("DAO.Database"));
// For failures whose text is not Jet's own (an unmapped database message).
[[noreturn]] void raiseText(int number, const QString& description,
                            const QString& source = QStringLiteral("DAO.Database"));

} // namespace dao::detail

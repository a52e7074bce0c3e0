#pragma once
// The error a procedure caught, as a plain record: what ERRNotify and ERRCapture read.

#include <QString>
#include <exception>

namespace kv {

struct ErrObject {
    qint32 Number = 0;
    qint32 LastDllError = 0;
    QString Description;
    QString Source;
    QString HelpFile;
    qint32 HelpContext = 0;

    // From whatever a procedure caught: an AutomationError keeps its number, source and
    // description; any other exception becomes a run-time error with the given source.
    static ErrObject fromException(const std::exception& e, const QString& defaultSource);
    static ErrObject make(qint32 number, const QString& description, const QString& source);
};

// KvErrorInfo is the snapshot ERRCapture takes; same fields in the same order.
using KvErrorInfo = ErrObject;

} // namespace kv

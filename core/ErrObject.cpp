#include "ErrObject.h"

#include "AutomationError.h"

namespace kv {

ErrObject ErrObject::fromException(const std::exception& e, const QString& defaultSource) {
    if (const auto* a = dynamic_cast<const AutomationError*>(&e)) {
        return make(a->number(), a->description(), a->source());
    }
    // Anything else is an internal failure; 51 is the runtime's "Internal error".
    return make(51, QString::fromLocal8Bit(e.what()), defaultSource);
}

ErrObject ErrObject::make(qint32 number, const QString& description, const QString& source) {
    ErrObject o;
    o.Number = number;
    o.Description = description;
    o.Source = source;
    return o;
}

} // namespace kv

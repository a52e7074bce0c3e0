#include "KvDAOCaught.h"

#include "ErrObject.h"

namespace kv {

dao::EngineError caughtEngineError() {
    try {
        throw;
    } catch (const std::exception& e) { // engine errors keep Jet's number, text and source
        const ErrObject o = ErrObject::fromException(e, QStringLiteral("mdlKvLDAOUtils"));
        return {o.Number, o.Description, o.Source};
    } catch (...) {
        return {51, QStringLiteral("Internal error"), QStringLiteral("mdlKvLDAOUtils")};
    }
}

} // namespace kv

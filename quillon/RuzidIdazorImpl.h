#pragma once
// The state of a RuzidIdazor, shared by the files that implement it.

#include "KvConDef.h"
#include "RuzidIdazor.h"
#include "SSCriteria.h"
#include "mdlKvLDAOUtils.h"

#include <memory>

namespace quillon {

class frmSS;

struct RuzidIdazor::Impl {
    std::unique_ptr<frmSS> window;
    std::shared_ptr<SSCriteria> criteria;
    qint32 verbose = kvVerboseOff;
    bool allowTopPredicate = false;
    bool allowMultiSelect = false;
    bool allowPrint = true;
    QString gridSQL;
    bool pinned = false;
    bool forceSelect = true;
    SSColumnList uniqueCols;
    SSColumnList hideCols;
    SSColumnPairs formatCols;
    SSColumnPairs sizeCols;
    KvConDef definition;
    kv::KvDAOConnection connection = kv::KvDAONewConnection();
};

} // namespace quillon

/*
 * Owns a popup menu window and turns a choice in it into one signal carrying an SQL fragment built
 * from the field name and cell value that ShowFilterMenu last stored. ShowFilterMenu records that
 * pair, prepares and pops up the menu, then hands the chosen index to FilterMenuChosen.
 * FilterMenuChosen builds fragments through onField and hasValue, or passes the two comparison
 * entries to runComparison and its modal dialog. The menu window is held through a guarded
 * pointer, so every entry point checks it and Shutdown can run more than once. A file-level
 * counter tracks live instances.
 */
#include "KvFilters.h"

#include "SSCondition.h"
#include "frmFLTFindFor.h"
#include "frmMenus.h"

#include <QCursor>

namespace quillon {
namespace {

// Shared by every KvFilters in the process: the constructor raises it, the destructor lowers it,
// and liveCount reads it.
int gLiveCount = 0;

} // namespace

KvFilters::KvFilters(QObject* parent) : QObject(parent), menus_(new frmMenus) {
    ++gLiveCount;
    // FilterMenuChosen returns at once while the menu window reports no Parent, so this link must
    // exist before any choice is handled; Shutdown removes it before deleting the window.
    menus_->setParentObject(this);
}

KvFilters::~KvFilters() {
    Shutdown();
    --gLiveCount;
}

frmMenus* KvFilters::menuWindow() const {
    return menus_.data();
}

int KvFilters::liveCount() {
    return gLiveCount;
}

void KvFilters::Shutdown() {
    if (!menus_) {
        return;
    }
    menus_->setParentObject(nullptr);
    delete menus_.data();
    menus_ = nullptr;
}

kv::Value KvFilters::ShowFilterMenu(const kv::Value& inFieldName, const kv::Value& inFieldValue) {
    // A Null name stays Null, so onField later yields Null fragments; any other name is kept as
    // its text.
    lastFieldName_ = inFieldName.isNull() ? kv::Value::null() : kv::Value(inFieldName.toText());
    lastFieldValue_ = inFieldValue;
    if (!menus_) {
        return {};
    }
    menus_->prepare(!lastFieldName_.isNull(), printVisible_, printEnabled_);
    const int chosen = menus_->popup(QCursor::pos());
    // A negative result means the menu was dismissed, so no signal is emitted.
    if (chosen >= 0) {
        FilterMenuChosen(chosen);
    }
    return {};
}

kv::Value KvFilters::onField(const QString& suffix) const {
    if (lastFieldName_.isNull()) {
        return kv::Value::null();
    }
    return lastFieldName_.toText() + suffix;
}

bool KvFilters::hasValue() const {
    // A host that passes nothing for a blank cell means the same as Null.
    return !lastFieldValue_.isNull() && !lastFieldValue_.isEmpty();
}

void KvFilters::FilterMenuChosen(int index) {
    if (!menus_ || !menus_->Parent()) {
        return;
    }
    switch (index) {
    case kFLTMenuFilterBySelection:
        // Example: field Surname with value Smith gives Surname="Smith" through SSLiteral, while a
        // blank cell gives Surname Is Null.
        emit FilterBySelection(hasValue() ? onField(QLatin1Char('=') + SSLiteral(lastFieldValue_))
                                          : onField(QStringLiteral(" Is Null")));
        break;
    case kFLTMenuFilterExcludingSelection: {
        kv::Value clause = onField(QStringLiteral(" Is Not Null"));
        if (hasValue()) {
            const kv::Value equals = onField(QLatin1Char('=') + SSLiteral(lastFieldValue_));
            // The clause stays Null when there is no field; otherwise it becomes, for example, NOT
            // Qty=12. Without a value the clause is field Is Not Null.
            clause = equals.isNull() ? equals : kv::Value(QStringLiteral("NOT ") + equals.toText());
        }
        emit FilterExcludingSelection(clause);
        break;
    }
    case kFLTMenuFilterFor:
    case kFLTMenuFind:
        runComparison(index);
        break;
    case kFLTMenuRemoveFilterSort:
        emit RemoveFilterSort();
        break;
    case kFLTMenuSortAscending:
        // With an empty suffix, the ORDER BY term is just the field name.
        emit SortAscending(onField(QString()));
        break;
    case kFLTMenuSortDescending:
        emit SortDescending(onField(QStringLiteral(" DESC")));
        break;
    case kFLTMenuPrint:
        emit PrintClicked();
        break;
    default:
        break;
    }
}

void KvFilters::runComparison(int index) {
    // Without a field the dialog could only build a condition on nothing.
    if (lastFieldName_.isNull()) {
        return;
    }
    const QString field = lastFieldName_.toText();
    frmFLTFindFor dialog;
    dialog.setDisplayType(index == kFLTMenuFind ? frmFLTFindFor::kFind : frmFLTFindFor::kFilterFor);
    dialog.setFieldName(field);
    dialog.setCriterionCaption(field);
    dialog.exec();
    if (dialog.WasCancelled()) {
        return;
    }
    const kv::Value clause = dialog.NewCriterion();
    if (index == kFLTMenuFind) {
        emit Find(clause);
    } else {
        emit FilterFor(clause);
    }
}

} // namespace quillon

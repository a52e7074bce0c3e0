/*
 * Builds the filter popup once, with one action per caption, and each action carries its index as
 * data so popup can report the choice as a number. prepare sets the enabled and visible states for
 * the case at hand before a popup. popup blocks until the menu closes.
 */
#include "frmMenus.h"

#include "KvFilters.h"

#include <QAction>
#include <QMenu>

namespace quillon {
namespace {

// Entry i here becomes mnuFilters(i); "-" marks a separator.
const char* const kCaptions[frmMenus::kEntries] = {
    "Filter By Selection",
    "Filter Excluding Selection",
    "Filter For...",
    "Remove Filter\\Sort",
    "-",
    "Sort Ascending",
    "Sort Descending",
    "-",
    "Find...",
    "-",
    "Print...",
};

// Entries that act on the field under the pointer.
constexpr bool kNeedsField[frmMenus::kEntries] = {true, true,  true, false, false, true,
                                                  true, false, true, false, false};
constexpr int kPrintSeparator = 9;
constexpr int kPrint = 10;

} // namespace

frmMenus::frmMenus() {
    setObjectName(QStringLiteral("frmMenus"));
    mnuFilterHeader_ = new QMenu(QStringLiteral("KvFilters"), this);
    mnuFilterHeader_->setObjectName(QStringLiteral("mnuFilterHeader"));
    for (int i = 0; i < kEntries; ++i) {
        auto* action = new QAction(QString::fromLatin1(kCaptions[i]), mnuFilterHeader_);
        action->setObjectName(QStringLiteral("mnuFilters") + QString::number(i));
        // Separators are recognised by caption alone and still take their index in the array, so
        // index 9 is the separator above Print.
        action->setSeparator(QLatin1String(kCaptions[i]) == QLatin1String("-"));
        action->setData(i);
        mnuFilterHeader_->addAction(action);
        mnuFilters_[i] = action;
    }
    prepare(false, false, false);
}

frmMenus::~frmMenus() = default;

KvFilters* frmMenus::Parent() const {
    return parent_.data();
}

void frmMenus::setParentObject(KvFilters* parentObject) {
    parent_ = parentObject;
}

// Entries that need no field keep their state; apart from the field entries, only the print
// separator and the print entry are changed.
void frmMenus::prepare(bool hasField, bool printVisible, bool printEnabled) {
    for (int i = 0; i < kEntries; ++i) {
        if (kNeedsField[i]) {
            mnuFilters_[i]->setEnabled(hasField);
        }
    }
    mnuFilters_[kPrintSeparator]->setVisible(printVisible);
    mnuFilters_[kPrint]->setVisible(printVisible);
    mnuFilters_[kPrint]->setEnabled(printEnabled);
}

int frmMenus::popup(const QPoint& at) {
    const QAction* chosen = mnuFilterHeader_->exec(at);
    // A dismissed menu returns no action, which gives -1. Otherwise the result is the index stored
    // as data in the constructor.
    return chosen ? chosen->data().toInt() : -1;
}

} // namespace quillon

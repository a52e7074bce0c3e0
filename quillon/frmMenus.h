#pragma once
// The hidden window that owns the filter popup menu of a KvFilters: the top-level menu
// "KvFilters" (used only as a popup) and its entry array mnuFilters(0-10).

#include "QuillonExport.h"

#include <QPointer>
#include <QWidget>
#include <array>

class QAction;
class QMenu;

namespace quillon {

class KvFilters;

class QUILLON_EXPORT frmMenus : public QWidget {
    Q_OBJECT
public:
    static constexpr int kEntries = 11;

    frmMenus();
    ~frmMenus() override;

    // The owning filter object; the menu does nothing without one.
    KvFilters* Parent() const;
    void setParentObject(KvFilters* parentObject);

    QMenu* mnuFilterHeader() const { return mnuFilterHeader_; }
    QAction* mnuFilters(int index) const { return mnuFilters_.at(index); }

    // Entries needing a field follow hasField; the print separator and entry follow
    // printVisible, the print entry's enabled state printEnabled.
    void prepare(bool hasField, bool printVisible, bool printEnabled);
    // Pops the menu up at a screen position and returns the chosen index, -1 for none.
    int popup(const QPoint& at);

private:
    QPointer<KvFilters> parent_;
    QMenu* mnuFilterHeader_ = nullptr;
    std::array<QAction*, kEntries> mnuFilters_{};
};

} // namespace quillon

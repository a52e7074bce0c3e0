#pragma once
// The search window of a RuzidIdazor: eight criterion slots, each a caption label, an
// entry box holding the criterion's text and a wizard button, all hidden until a
// criterion takes the slot (slot i lies in row i / 2, even slots in the left column);
// the top-N list, the Search, Clear and Select buttons, the results grid with its data
// control and the Actions menu. Closing the window hides it.

#include "QuillonExport.h"
#include "Value.h"

#include <QDialog>
#include <QPointer>
#include <array>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;

namespace dao {
class Recordset;
}
namespace forms {
class DataControl;
class DataGrid;
} // namespace forms

namespace quillon {

class KvFilters;
class RuzidIdazor;
class SSCriterion;

class QUILLON_EXPORT frmSS : public QDialog {
    Q_OBJECT
public:
    static constexpr int kSlots = 8;

    explicit frmSS(RuzidIdazor* parentObject);
    ~frmSS() override;

    RuzidIdazor* Parent() const;

    QLabel* lblCriterion(int index) const { return lblCriterion_.at(index); }
    QLineEdit* txtCriterion(int index) const { return txtCriterion_.at(index); }
    QPushButton* cmdWiz(int index) const { return cmdWiz_.at(index); }
    QComboBox* cboTop() const { return cboTop_; }
    QPushButton* cmdSearch() const { return cmdSearch_; }
    QPushButton* cmdClear() const { return cmdClear_; }
    QPushButton* cmdSelect() const { return cmdSelect_; }
    QPushButton* cmdDloadAll() const { return cmdDloadAll_; }
    forms::DataControl* datSS() const { return datSS_; }
    // The data control's caption line ("Not Loaded", "Matching=?", "Matching=1,234");
    // disabled while nothing is loaded.
    QLabel* datSSCaption() const { return datSSCaption_; }
    forms::DataGrid* dbgSS() const { return dbgSS_; }
    QMenuBar* mnuMenus() const { return menuBar_; }
    QMenu* mnuActions() const { return mnuActions_; }
    // "Search", "Clear", "Select", "-", "Page Setup...", "Print", "-", "Close".
    QAction* mnuAction(int index) const { return mnuAction_.at(index); }
    KvFilters* filters() const { return filters_.get(); }

    // Shows the slot of the criterion's Position and records it in the criterion. Raises
    // for a list-box entry type, a position outside 0-7 and a slot already in use.
    void SLOTPlace(SSCriterion& criterion);
    // Hides the criterion's slot, empties it and marks the criterion unplaced.
    void SLOTFree(SSCriterion& criterion);
    // Label caption from the criterion's Caption, entry box tooltip from its ToolTip.
    void SLOTRefresh(const SSCriterion& criterion);
    QString SLOTText(const SSCriterion& criterion) const;
    void SLOTSetText(const SSCriterion& criterion, const QString& text);

    // Shows a recordset in the grid (nullptr: nothing, "Not Loaded") and forgets the sort.
    void GRIDLoad(std::shared_ptr<dao::Recordset> rs);
    bool GRIDLoaded() const;
    // Apply a column list to the grid; raise with the grid's failure (an unknown column
    // is 3265) plus the automation base, leaving the columns named before it changed.
    void GRIDHideColumns(const QList<kv::Value>& columns);
    void GRIDSizeColumns(const QList<QPair<kv::Value, kv::Value>>& pairs);
    void GRIDFormatColumns(const QList<QPair<kv::Value, kv::Value>>& pairs);
    // "Page Setup..." and "Print" follow AllowPrint.
    void setAllowPrint(bool on);

    // Sorts by the column's field: descending on the first click on a column, then
    // ascending and descending in turn; a click during a sort is ignored.
    void GRIDHeadClick(int column);
    // Reads every row and shows the count.
    void cmdDloadAll_Click();
    // Opens the wizard of the criterion in the slot; its text goes into the slot's box.
    void cmdWiz_Click(int index);
    // The filter menu on the results: over a data cell (made current) with its field and
    // value; with Null for both elsewhere.
    void GRIDRightClick(int row, int column);
    // The results as a list on the printer chosen with Page Setup, or asked for now.
    void PrintResults();
    void PageSetup();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void buildControls();
    void buildMenu();
    void placeControls();
    int slotOf(const SSCriterion& criterion) const;
    SSCriterion* criterionInSlot(int index) const;
    void connectFilters();
    void refreshCount(int row);
    void showCount();

    QPointer<RuzidIdazor> parent_;
    std::array<QLabel*, kSlots> lblCriterion_{};
    std::array<QLineEdit*, kSlots> txtCriterion_{};
    std::array<QPushButton*, kSlots> cmdWiz_{};
    QComboBox* cboTop_ = nullptr;
    QPushButton* cmdSearch_ = nullptr;
    QPushButton* cmdClear_ = nullptr;
    QPushButton* cmdSelect_ = nullptr;
    QPushButton* cmdDloadAll_ = nullptr;
    forms::DataControl* datSS_ = nullptr;
    QLabel* datSSCaption_ = nullptr;
    forms::DataGrid* dbgSS_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    QMenu* mnuActions_ = nullptr;
    std::array<QAction*, 8> mnuAction_{};
    std::unique_ptr<KvFilters> filters_;
    int sortColumn_ = -1;
    bool sortDescending_ = false;
    bool sorting_ = false;
    // The printer chosen with Page Setup; empty until then.
    QString printerName_;
    QString printFile_;
    bool printerChosen_ = false;
};

} // namespace quillon

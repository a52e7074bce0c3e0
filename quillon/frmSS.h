#pragma once
// The search window of a RuzidIdazor: eight criterion slots, each a caption label, an
// entry box holding the criterion's text and a wizard button, all hidden until a
// criterion takes the slot. Slot i lies in row i / 2, even slots in the left column.

#include "QuillonExport.h"

#include <QDialog>
#include <QPointer>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quillon {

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

    // Shows the slot of the criterion's Position and records it in the criterion. Raises
    // for a list-box entry type, a position outside 0-7 and a slot already in use.
    void SLOTPlace(SSCriterion& criterion);
    // Hides the criterion's slot, empties it and marks the criterion unplaced.
    void SLOTFree(SSCriterion& criterion);
    // Label caption from the criterion's Caption, entry box tooltip from its ToolTip.
    void SLOTRefresh(const SSCriterion& criterion);
    QString SLOTText(const SSCriterion& criterion) const;
    void SLOTSetText(const SSCriterion& criterion, const QString& text);

private:
    void placeControls();
    int slotOf(const SSCriterion& criterion) const;

    QPointer<RuzidIdazor> parent_;
    std::array<QLabel*, kSlots> lblCriterion_{};
    std::array<QLineEdit*, kSlots> txtCriterion_{};
    std::array<QPushButton*, kSlots> cmdWiz_{};
};

} // namespace quillon

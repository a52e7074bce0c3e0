#pragma once
// The body the comparison dialogs share, the filter menu's "Filter For..." / "Find..." and
// the criterion wizards: a hint, the list of comparison types, the row the values are
// typed in, and Accept / Cancel.

#include "FLTCondition.h"

#include <QList>
#include <functional>

class QComboBox;
class QDialog;
class QLabel;
class QLayout;
class QPushButton;

namespace quillon {

struct ComparisonDialogParts {
    QLabel* lblInfo = nullptr;
    QComboBox* cboType = nullptr;
    QPushButton* cmdAccept = nullptr;
    QPushButton* cmdCancel = nullptr;
};

// Lays the body out on the dialog. `values` makes the value row in between, so that the
// keyboard passes from the list to the values and on to the buttons. The list offers the
// comparisons, the first chosen; Accept is the default button.
ComparisonDialogParts BuildComparisonDialog(QDialog& dialog,
                                            const QList<FLTComparison>& comparisons,
                                            const std::function<QLayout*()>& values);

} // namespace quillon

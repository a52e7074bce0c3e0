/*
 * Creates the shared widgets of a comparison dialog as children of the dialog and stacks them
 * vertically: the hint label, the comparison list, the caller's value row, then a right-aligned
 * button row. The returned struct hands the widget pointers back to the caller, while the dialog
 * owns the widgets.
 */
#include "ComparisonDialog.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillon {

ComparisonDialogParts BuildComparisonDialog(QDialog& dialog,
                                            const QList<FLTComparison>& comparisons,
                                            const std::function<QLayout*()>& values) {
    ComparisonDialogParts parts;
    parts.lblInfo = new QLabel(&dialog);
    parts.lblInfo->setObjectName(QStringLiteral("lblInfo"));
    parts.lblInfo->setText(QStringLiteral("Select the type of comparison you want to achieve,\r\n"
                                          "then enter the actual comparison value.\r\n"));
    parts.cboType = new QComboBox(&dialog);
    parts.cboType->setObjectName(QStringLiteral("cboType"));
    for (const FLTComparison& c : comparisons)
        parts.cboType->addItem(QString::fromLatin1(c.caption), c.code);
    parts.cboType->setCurrentIndex(0);
    // values runs after the list is made and before the buttons, so any widgets it creates fall
    // between them in creation order.
    QLayout* valueRow = values();
    parts.cmdAccept = new QPushButton(QStringLiteral("&Accept"), &dialog);
    parts.cmdAccept->setObjectName(QStringLiteral("cmdAccept"));
    parts.cmdAccept->setDefault(true);
    parts.cmdCancel = new QPushButton(QStringLiteral("&Cancel"), &dialog);
    parts.cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(parts.cmdAccept);
    buttons->addWidget(parts.cmdCancel);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(parts.lblInfo);
    layout->addWidget(parts.cboType);
    layout->addLayout(valueRow);
    layout->addLayout(buttons);
    return parts;
}

} // namespace quillon

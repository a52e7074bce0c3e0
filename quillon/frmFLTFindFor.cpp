/*
 * Builds the Filter For / Find comparison dialog from the shared comparison layout, with a single
 * line edit as the value row, and tracks whether the user accepted. Accept requires a typed value
 * unless the chosen comparison needs none. The buttons, Escape and the close box all set
 * accepted_, and NewCriterion reads it before building the condition with FLTConditionSQL.
 */
#include "frmFLTFindFor.h"

#include "ComparisonDialog.h"
#include "Prompter.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace quillon {

frmFLTFindFor::frmFLTFindFor(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmFLTFindFor"));
    setWindowTitle(QStringLiteral("Filter - Find"));
    setModal(true);

    // The lambda runs inside the layout builder, so txtCriteria_ is set before the builder
    // returns; the returned parts fill the other control pointers.
    const ComparisonDialogParts parts = BuildComparisonDialog(*this, FLTComparisons(), [this] {
        txtCriteria_ = new QLineEdit(this);
        txtCriteria_->setObjectName(QStringLiteral("txtCriteria"));
        auto* row = new QHBoxLayout;
        row->addWidget(txtCriteria_);
        return row;
    });
    lblInfo_ = parts.lblInfo;
    cboType_ = parts.cboType;
    cmdAccept_ = parts.cmdAccept;
    cmdCancel_ = parts.cmdCancel;

    connect(cmdAccept_, &QPushButton::clicked, this, &frmFLTFindFor::cmdAccept_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &frmFLTFindFor::cmdCancel_Click);

    // The setters run once so that the caption starts as "Filter For" with no criterion suffix.
    setFieldName(QString());
    setCriterionCaption(QString());
    setDisplayType(kFilterFor);
    // Typing goes to the value: in the comparison list the first key typed would pick
    // another comparison instead.
    txtCriteria_->setFocus();
}

frmFLTFindFor::~frmFLTFindFor() = default;

void frmFLTFindFor::setCriterionCaption(const QString& caption) {
    criterionCaption_ = caption;
    refreshCaption();
}

void frmFLTFindFor::setDisplayType(qint32 displayType) {
    displayType_ = displayType;
    if (displayType == kFilterFor) {
        titleWord_ = QStringLiteral("Filter For");
    } else if (displayType == kFind) {
        titleWord_ = QStringLiteral("Find");
    }
    refreshCaption();
}

void frmFLTFindFor::refreshCaption() {
    QString caption = titleWord_;
    // A caption of spaces only adds no suffix: "Find" stays "Find", while "Name" gives "Find -
    // Name".
    if (!criterionCaption_.trimmed().isEmpty()) {
        caption += QStringLiteral(" - ") + criterionCaption_;
    }
    setWindowTitle(caption);
}

QString frmFLTFindFor::NewCriterion() const {
    // With no comparison selected there is no condition, even after acceptance.
    if (!accepted_ || cboType_->currentIndex() < 0) {
        return {};
    }
    return FLTConditionSQL(fieldName_, cboType_->currentData().toInt(), txtCriteria_->text());
}

void frmFLTFindFor::cmdAccept_Click() {
    const qint32 code = cboType_->currentData().toInt();
    // Only the blank and not-blank comparisons may go without a value; text of spaces counts as no
    // value.
    if (txtCriteria_->text().trimmed().isEmpty() && code != kFLTIsBlank && code != kFLTIsNotBlank) {
        kv::MsgBox(QStringLiteral("Cannot 'Accept' with no comparison value!"), kv::MsgButtons::OK,
                   kv::MsgIcon::Information, titleWord_);
        txtCriteria_->setFocus();
        return;
    }
    accepted_ = true;
    QDialog::accept();
}

void frmFLTFindFor::cmdCancel_Click() {
    reject();
}

void frmFLTFindFor::reject() {
    // Escape and the close box call reject, so clearing accepted_ here covers them as well as the
    // Cancel button.
    accepted_ = false;
    QDialog::reject();
}

} // namespace quillon

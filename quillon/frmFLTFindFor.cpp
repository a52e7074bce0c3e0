#include "frmFLTFindFor.h"

#include "FLTCondition.h"
#include "Prompter.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quillon {

frmFLTFindFor::frmFLTFindFor(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmFLTFindFor"));
    setWindowTitle(QStringLiteral("Filter - Find"));
    setModal(true);

    lblInfo_ = new QLabel(this);
    lblInfo_->setObjectName(QStringLiteral("lblInfo"));
    cboType_ = new QComboBox(this);
    cboType_->setObjectName(QStringLiteral("cboType"));
    txtCriteria_ = new QLineEdit(this);
    txtCriteria_->setObjectName(QStringLiteral("txtCriteria"));
    cmdAccept_ = new QPushButton(QStringLiteral("&Accept"), this);
    cmdAccept_->setObjectName(QStringLiteral("cmdAccept"));
    cmdAccept_->setDefault(true);
    cmdCancel_ = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdAccept_);
    buttons->addWidget(cmdCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblInfo_);
    layout->addWidget(cboType_);
    layout->addWidget(txtCriteria_);
    layout->addLayout(buttons);

    connect(cmdAccept_, &QPushButton::clicked, this, &frmFLTFindFor::cmdAccept_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &frmFLTFindFor::cmdCancel_Click);

    setFieldName(QString());
    setCriterionCaption(QString());
    setDisplayType(kFilterFor);
    for (const FLTComparison& c : FLTComparisons()) {
        cboType_->addItem(QString::fromLatin1(c.caption), c.code);
    }
    cboType_->setCurrentIndex(0);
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
    if (displayType == kFilterFor || displayType == kFind) {
        lblInfo_->setText(QStringLiteral("Select the type of comparison you want to achieve,\r\n"
                                         "then enter the actual comparison value.\r\n"));
    }
}

void frmFLTFindFor::refreshCaption() {
    QString caption = titleWord_;
    if (!criterionCaption_.trimmed().isEmpty()) {
        caption += QStringLiteral(" - ") + criterionCaption_;
    }
    setWindowTitle(caption);
}

QString frmFLTFindFor::NewCriterion() const {
    if (!accepted_ || cboType_->currentIndex() < 0) {
        return {};
    }
    return FLTConditionSQL(fieldName_, cboType_->currentData().toInt(), txtCriteria_->text());
}

void frmFLTFindFor::cmdAccept_Click() {
    const qint32 code = cboType_->currentData().toInt();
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
    accepted_ = false;
    QDialog::reject();
}

} // namespace quillon

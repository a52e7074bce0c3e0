#pragma once
// The comparison dialog of the filter menu's "Filter For..." and "Find..." entries: the
// user picks a comparison type and types a value; the library reads NewCriterion unless
// the dialog was cancelled. Closing it hides it; its owner unloads it.

#include "QuillonExport.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quillon {

class QUILLON_EXPORT frmFLTFindFor : public QDialog {
    Q_OBJECT
public:
    enum DisplayTypes : qint32 { kFilterFor = 0, kFind = 1 };

    explicit frmFLTFindFor(QWidget* parent = nullptr);
    ~frmFLTFindFor() override;

    // Shown after the title word in the caption: "<word> - <caption>".
    QString CriterionCaption() const { return criterionCaption_; }
    void setCriterionCaption(const QString& caption);
    // 0 "Filter For", 1 "Find"; other values keep the title word.
    qint32 DisplayType() const { return displayType_; }
    void setDisplayType(qint32 displayType);
    QString FieldName() const { return fieldName_; }
    void setFieldName(const QString& fieldName) { fieldName_ = fieldName; }
    // The condition built from FieldName, the chosen type and the value as typed; "" unless
    // accepted.
    QString NewCriterion() const;
    bool WasCancelled() const { return !accepted_; }
    QString titleWord() const { return titleWord_; }

    QLabel* lblInfo() const { return lblInfo_; }
    QComboBox* cboType() const { return cboType_; }
    QLineEdit* txtCriteria() const { return txtCriteria_; }
    QPushButton* cmdAccept() const { return cmdAccept_; }
    QPushButton* cmdCancel() const { return cmdCancel_; }

public slots:
    // Refuses a blank value (unless the type needs none) with a message and stays open.
    void cmdAccept_Click();
    void cmdCancel_Click();
    // Escape and the window's close box end here too: not accepted, hidden.
    void reject() override;

private:
    void refreshCaption();

    QString titleWord_;
    QString criterionCaption_;
    QString fieldName_;
    qint32 displayType_ = kFilterFor;
    bool accepted_ = false;

    QLabel* lblInfo_ = nullptr;
    QComboBox* cboType_ = nullptr;
    QLineEdit* txtCriteria_ = nullptr;
    QPushButton* cmdAccept_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
};

} // namespace quillon

#pragma once
// The criterion wizards of the search window's slots: a comparison type from a list and a
// value (two for "Between") become criterion text such as [a][b]*, >=5 or
// Between 1/Feb/2024 And 5/Feb/2024, which the slot's entry box then holds. The wizard
// builds no SQL. One window per entry type; closing it hides it, its owner unloads it.

#include "QuillonExport.h"

#include <QDialog>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quillon {

class QUILLON_EXPORT frmSSWiz : public QDialog {
    Q_OBJECT
public:
    ~frmSSWiz() override;

    // Shown after the title word in the caption: "<word> - <caption>".
    QString CriterionCaption() const { return criterionCaption_; }
    void setCriterionCaption(const QString& caption);
    // The criterion text for the chosen type and the values as typed; "" unless accepted.
    QString NewCriterion() const;
    bool WasCancelled() const { return !accepted_; }
    QString titleWord() const { return titleWord_; }

    QLabel* lblInfo() const { return lblInfo_; }
    QComboBox* cboType() const { return cboType_; }
    // 0 and, in the numeric and date wizards, 1 (enabled only for "Between").
    QLineEdit* txtCriteria(int index) const { return txtCriteria_.at(index); }
    QLabel* lblAnd() const { return lblAnd_; }
    QPushButton* cmdAccept() const { return cmdAccept_; }
    QPushButton* cmdCancel() const { return cmdCancel_; }

public slots:
    // Refuses a blank value (unless the type needs none) and, in the numeric and date
    // wizards, a value that is not a number or date, with a message; stays open then.
    void cmdAccept_Click();
    void cmdCancel_Click();
    // Escape and the window's close box end here too: not accepted, hidden.
    void reject() override;

protected:
    enum class Kind { General, Numeric, Date };
    frmSSWiz(Kind kind, QWidget* parent);

private:
    void refreshCaption();
    // The second box is for "Between" only; its colour says whether it can be used.
    void applyTypeRule();
    qint32 selectedCode() const;
    bool valueReads(const QString& text) const;
    QString valueText(const QString& text) const;

    Kind kind_;
    QString titleWord_;
    QString criterionCaption_;
    bool accepted_ = false;

    QLabel* lblInfo_ = nullptr;
    QComboBox* cboType_ = nullptr;
    std::array<QLineEdit*, 2> txtCriteria_{};
    QLabel* lblAnd_ = nullptr;
    QPushButton* cmdAccept_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
};

// Criteria of entry type kvSSTextGeneral: patterns and comparisons on text.
class QUILLON_EXPORT frmSSWizGen : public frmSSWiz {
    Q_OBJECT
public:
    explicit frmSSWizGen(QWidget* parent = nullptr);
};

// Criteria of entry type kvSSTextNumeric: comparisons and ranges of numbers.
class QUILLON_EXPORT frmSSWizNum : public frmSSWiz {
    Q_OBJECT
public:
    explicit frmSSWizNum(QWidget* parent = nullptr);
};

// Criteria of entry type kvSSTextDate: comparisons and ranges of dates, written d/mmm/yyyy.
class QUILLON_EXPORT frmSSWizDate : public frmSSWiz {
    Q_OBJECT
public:
    explicit frmSSWizDate(QWidget* parent = nullptr);
};

} // namespace quillon

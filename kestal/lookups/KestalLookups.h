#pragma once
// The company grid with its quick-search box and the visitor, host and visit-type lists
// that the visit and booking windows share, with the adding and renaming of companies,
// visitors and hosts. Each window places one and binds it to its record's company and
// visitor; everything else it reads back from the lists' bound values.
//
// From the keyboard: Enter in the search box lists the companies and moves to the grid,
// Enter in the grid chooses the company (as a double-click does) and moves to the visitor
// list, and the lists choose a row by the letters typed.

#include "Value.h"

#include <QWidget>
#include <array>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace forms {
class DataCombo;
class DataControl;
class DataGrid;
} // namespace forms

namespace tessel {
class QuickSearchUI;
}

namespace kestal {

class KestalLookups : public QWidget {
    Q_OBJECT

public:
    // The visit window asks for a double-click; the booking window only for a choice.
    enum class Host { Visit, Booking };

    explicit KestalLookups(Host host, QWidget* parent = nullptr);
    ~KestalLookups() override;

    // The record's company and visitor, which choosing a company changes. Both must live
    // as long as this part.
    void bindRecord(qint32* companyID, qint32* visitorID);
    // Whether a company may be chosen now (the visit window refuses for archived visits).
    void setSelectAllowed(std::function<bool()> allowed) { selectAllowed_ = std::move(allowed); }

    // Controls, under the names the windows give them (also their object names).
    forms::DataGrid* tdbVIS() const { return tdbVIS_; }
    tessel::QuickSearchUI* qscCompany() const { return qscCompany_; }
    QLineEdit* txtVisit() const { return txtVisit_; }
    QGroupBox* fmeVISPages(int index) const { return fmeVISPages_.at(index); }
    // index 1 visitors, 2 hosts, 3 visit types.
    forms::DataCombo* tcbVisit(int index) const { return tcbVisit_.at(index); }
    forms::DataControl* datVisits(int index) const { return datVisits_.at(index); }
    // index 0 company, 1 visitor, 2 host.
    QToolButton* cmdAdd(int index) const { return cmdAdd_.at(index); }
    QToolButton* cmdEdit(int index) const { return cmdEdit_.at(index); }
    QLineEdit* txtPicVisitorID() const { return txtPicVisitorID_; }
    QLabel* Label5() const { return label5_; }

    // The window's load steps that belong here: the company name box locked, the grid laid
    // out, the search box at "*", the host and visit-type lists read.
    void LoadSetup();
    // The lists and buttons a user changes the choices with; locked for an archived visit.
    void setChoicesLocked(bool locked);

    void DATALoadCompanies(forms::DataControl& data, const QString& pattern, qint32 key);
    void DATALoadVisitors(forms::DataControl& data, forms::DataCombo& list);
    void DATALoadHosts(forms::DataControl& data, forms::DataCombo& list);
    void DATALoadVisitTypes(forms::DataControl& data, forms::DataCombo& list);
    void DATALoadList(int index);
    void UILayoutCompanyGrid();
    void UISetupCompanyGrid();
    void UIShowCompany();
    void UISelectCompany();

    void DATAAddCompany();
    void DATAEditCompany(const kv::Value& companyKey);
    void DATAAddVisitor(const kv::Value& companyKey);
    void DATAEditVisitor(const kv::Value& visitorKey);
    void DATAAddHost();
    void DATAEditHost(const kv::Value& hostKey);

signals:
    // A visitor was picked: by the user, or by this part after adding or renaming one or
    // choosing another company (which leaves no visitor). txtPicVisitorID holds the key.
    void visitorPicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void wire();
    void companyChosen();
    void pickVisitor();
    void setupList(forms::DataCombo& list, const QString& keyField, const QString& listField);
    qint32 recordCompany() const { return companyID_ ? *companyID_ : 0; }

    Host host_;
    qint32* companyID_ = nullptr;
    qint32* visitorID_ = nullptr;
    std::function<bool()> selectAllowed_;

    forms::DataGrid* tdbVIS_ = nullptr;
    tessel::QuickSearchUI* qscCompany_ = nullptr;
    QLineEdit* txtVisit_ = nullptr;
    std::array<QGroupBox*, 4> fmeVISPages_{};
    std::array<forms::DataCombo*, 4> tcbVisit_{}; // index 0 unused
    std::array<forms::DataControl*, 4> datVisits_{};
    std::array<QToolButton*, 3> cmdAdd_{};
    std::array<QToolButton*, 3> cmdEdit_{};
    QLineEdit* txtPicVisitorID_ = nullptr;
    QLabel* label5_ = nullptr;
};

} // namespace kestal

namespace kestal {

// The question both entry windows ask before the visitor's stored picture is deleted:
// true when the user answered Yes.
bool AskClearStoredSnapshot();

} // namespace kestal

/*
 * Builds the lookups panel shared by the entry windows. On the left is a company grid with a
 * quick-search box; on the right are the chosen company's name, the visitor and host lists with
 * add and edit buttons, and the visit-type list. Four data controls feed it by index: 0 companies,
 * 1 visitors, 2 hosts and 3 visit types; tcbVisit_ uses the same indexes from 1 to 3. Choosing a
 * company writes through the pointers given to bindRecord, reloads the visitors and clears the
 * visitor, and each visitor pick ends in the visitorPicked signal. LoadSetup must run before use
 * to lock the name box, seed the search and load the host and visit-type lists.
 */
#include "KestalLookups.h"

#include "Column.h"
#include "DataCombo.h"
#include "DataControl.h"
#include "DataGrid.h"
#include "KestalReported.h"
#include "LookupRecords.h"
#include "QuickSearchUI.h"
#include "ScreenTwips.h"
#include "mdlKestalMain.h"
#include "mdlKvBaseSQLUtils.h"
#include "mdlKvTrueDBGrid7xUtils.h"
#include "mdlKvTrueDBListUtils.h"
#include "mdlKvVBControlsUtils.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace kestal {

namespace {

// Room left under the company grid for the quick-search box.
constexpr double kGridFootTwips = 530;

// Moves the data control to the first row whose CompanyID is the key; false when none is.
bool findCompany(forms::DataControl& data, qint32 key) {
    // A control without a recordset finds nothing.
    if (!data.hasRecordset())
        return false;
    // Searching a clone leaves the control's own row alone when the key is absent; only a match
    // moves it, by bookmark.
    std::unique_ptr<dao::Recordset> copy = data.recordset()->Clone();
    copy->FindFirst(kv::KvSQLNumber(key, QStringLiteral("CompanyID")).toText());
    const bool found = !copy->NoMatch();
    if (found)
        data.setBookmark(copy->Bookmark());
    copy->Close();
    return found;
}

bool isEnter(const QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    // Both the main Return key and the keypad Enter count.
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

KestalLookups::KestalLookups(Host host, QWidget* parent) : QWidget(parent), host_(host) {
    // build must run first, because wire connects to the controls that build creates.
    build();
    wire();
}

KestalLookups::~KestalLookups() = default;

void KestalLookups::bindRecord(qint32* companyID, qint32* visitorID) {
    companyID_ = companyID;
    // Raw pointers into the owner's record, which must outlive their use; either may be null, and
    // UISelectCompany then skips it.
    visitorID_ = visitorID;
}

void KestalLookups::build() {
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    for (int i = 0; i < 4; ++i) {
        datVisits_[i] = new forms::DataControl(this);
        datVisits_[i]->setObjectName(QStringLiteral("datVisits(%1)").arg(i));
    }

    // The company grid and, under it, the search box.
    fmeVISPages_[0] = new QGroupBox(this);
    fmeVISPages_[0]->setObjectName(QStringLiteral("fmeVISPages(0)"));
    fmeVISPages_[0]->setMinimumSize(kv::ui::twipsToPixelsX(this, 4300),
                                    kv::ui::twipsToPixelsY(this, 3600));
    // The grid sits in the frame without a layout; UILayoutCompanyGrid sizes it.
    tdbVIS_ = new forms::DataGrid(fmeVISPages_[0]);
    tdbVIS_->setObjectName(QStringLiteral("tdbVIS(0)"));
    tdbVIS_->setDataControl(datVisits_[0]);
    // Watched so that Enter on the grid chooses the company, in eventFilter.
    tdbVIS_->view()->installEventFilter(this);
    qscCompany_ = new tessel::QuickSearchUI(fmeVISPages_[0]);
    qscCompany_->setObjectName(QStringLiteral("qscCompany"));
    qscCompany_->setCaption(QStringLiteral("Quick Search <Company Name>"));
    qscCompany_->setToolTip(QStringLiteral("Wildcard <*> allowed"));
    qscCompany_->setRuzidIdazorEnabled(false);
    // The frame's resize events drive UILayoutCompanyGrid.
    fmeVISPages_[0]->installEventFilter(this);
    outer->addWidget(fmeVISPages_[0], 1);

    auto* right = new QVBoxLayout;
    // Entry 0 is empty so that each caption's index matches the loop's i, which starts at 1.
    const std::array<const char*, 4> captions = {"", "Company Name", "Visitor &Name", "&Host Name"};
    const std::array<const char*, 3> addTips = {"Add company name", "Add visitor name",
                                                "Add host name"};
    const std::array<const char*, 3> editTips = {"Edit company name", "Edit visitor name",
                                                 "Edit host name"};
    for (int i = 1; i <= 3; ++i) {
        auto* frame = new QGroupBox(QString::fromUtf8(captions[i]), this);
        frame->setObjectName(QStringLiteral("fmeVISPages(%1)").arg(i));
        auto* row = new QHBoxLayout(frame);
        QWidget* field = nullptr;
        // The company row holds a text box showing the chosen name rather than a list, so
        // tcbVisit_[0] is never created.
        if (i == 1) {
            txtVisit_ = new QLineEdit(frame);
            txtVisit_->setObjectName(QStringLiteral("txtVisit(0)"));
            field = txtVisit_;
        } else {
            auto* list = new forms::DataCombo(frame);
            // Example: i = 2 makes tcbVisit(1), the visitor list on datVisits(1); i = 3 makes the
            // host list tcbVisit(2) on datVisits(2).
            list->setObjectName(QStringLiteral("tcbVisit(%1)").arg(i - 1));
            list->setDataControl(datVisits_[i - 1]);
            tcbVisit_[i - 1] = list;
            field = list;
        }
        row->addWidget(field, 1);
        // Button index b is 0 for company, 1 for visitor and 2 for host, one below the frame's i.
        const int b = i - 1;
        cmdAdd_[b] = new QToolButton(frame);
        cmdAdd_[b]->setObjectName(QStringLiteral("cmdAdd(%1)").arg(b));
        cmdAdd_[b]->setText(QStringLiteral("+"));
        cmdAdd_[b]->setToolTip(QString::fromUtf8(addTips[b]));
        cmdEdit_[b] = new QToolButton(frame);
        cmdEdit_[b]->setObjectName(QStringLiteral("cmdEdit(%1)").arg(b));
        cmdEdit_[b]->setText(QStringLiteral("..."));
        cmdEdit_[b]->setToolTip(QString::fromUtf8(editTips[b]));
        row->addWidget(cmdAdd_[b]);
        row->addWidget(cmdEdit_[b]);
        fmeVISPages_[i] = frame;
        right->addWidget(frame);
    }

    auto* typeRow = new QHBoxLayout;
    label5_ = new QLabel(QStringLiteral("Visit &Type:"), this);
    label5_->setObjectName(QStringLiteral("Label5"));
    tcbVisit_[3] = new forms::DataCombo(this);
    tcbVisit_[3]->setObjectName(QStringLiteral("tcbVisit(3)"));
    tcbVisit_[3]->setDataControl(datVisits_[3]);
    // The buddy lets the "&T" shortcut in the label move focus to the visit-type list.
    label5_->setBuddy(tcbVisit_[3]);
    typeRow->addWidget(label5_);
    typeRow->addWidget(tcbVisit_[3], 1);
    right->addLayout(typeRow);
    right->addStretch(1);

    // Receives the chosen visitor's key for the picture routines; never shown.
    txtPicVisitorID_ = new QLineEdit(this);
    txtPicVisitorID_->setObjectName(QStringLiteral("txtPicVisitorID"));
    txtPicVisitorID_->hide();

    outer->addLayout(right, 1);
}

void KestalLookups::wire() {
    connect(cmdAdd_[0], &QToolButton::clicked, this, [this] { DATAAddCompany(); });
    // A new visitor is added under the record's company.
    connect(cmdAdd_[1], &QToolButton::clicked, this,
            [this] { DATAAddVisitor(kv::Value(recordCompany())); });
    connect(cmdAdd_[2], &QToolButton::clicked, this, [this] { DATAAddHost(); });
    // Edits the company under the grid's current row, which need not be the company already
    // chosen.
    connect(cmdEdit_[0], &QToolButton::clicked, this,
            [this] { DATAEditCompany(datVisits_[0]->value(QStringLiteral("CompanyID"))); });
    connect(cmdEdit_[1], &QToolButton::clicked, this,
            [this] { DATAEditVisitor(tcbVisit_[1]->boundValue()); });
    connect(cmdEdit_[2], &QToolButton::clicked, this,
            [this] { DATAEditHost(tcbVisit_[2]->boundValue()); });
    connect(qscCompany_, &tessel::QuickSearchUI::CriteriaChanged, this,
            [this](const QString& criteria) {
                // Key 0 leaves the grid where the new load puts it.
                DATALoadCompanies(*datVisits_[0], criteria, 0);
                // The search is done from the keyboard: the companies found are next.
                if (datVisits_[0]->currentRow() >= 0)
                    tdbVIS_->view()->setFocus(Qt::OtherFocusReason);
            });
    connect(tdbVIS_, &forms::DataGrid::rowDoubleClicked, this, [this](int) { companyChosen(); });
    // A user's pick only: a list read again (when the window shows its record) must not
    // replace a picture the window holds for the visitor.
    connect(tcbVisit_[1], &QComboBox::activated, this, [this] { pickVisitor(); });
}

bool KestalLookups::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tdbVIS_->view() && isEnter(event)) {
        companyChosen();
        // Returning true consumes the key, so the grid does not also act on Enter.
        return true;
    }
    // Not consumed, so the frame still handles its own resize.
    if (watched == fmeVISPages_[0] && event->type() == QEvent::Resize)
        UILayoutCompanyGrid();
    return QWidget::eventFilter(watched, event);
}

// The grid's own rule for a selected row: it has a current row.
void KestalLookups::companyChosen() {
    if (tdbVIS_->currentRow() < 0)
        return;
    // selectAllowed_ is an optional hook; when it is set and returns false, the choice is refused
    // and nothing changes.
    if (selectAllowed_ && !selectAllowed_())
        return;
    UISelectCompany();
    // Focus moves on to the visitor list, the next choice.
    tcbVisit_[1]->setFocus(Qt::OtherFocusReason);
}

void KestalLookups::LoadSetup() {
    txtVisit_->setReadOnly(true);
    // The name box is only filled by a company choice, so it is taken out of the tab order.
    txtVisit_->setFocusPolicy(Qt::NoFocus);
    kv::KvControlLockByField(nullptr, *txtVisit_);
    UILayoutCompanyGrid();
    // "*" shows every company, and it is also added to the search's list of entries.
    qscCompany_->setCriteria(QStringLiteral("*"));
    qscCompany_->ListAdd(QStringLiteral("*"));
    // Hosts and visit types are loaded once here; visitors wait for a company.
    DATALoadHosts(*datVisits_[2], *tcbVisit_[2]);
    DATALoadVisitTypes(*datVisits_[3], *tcbVisit_[3]);
}

void KestalLookups::setChoicesLocked(bool locked) {
    for (int i = 1; i <= 3; ++i) {
        // Index 0 is skipped because the company row has a text box, not a list.
        tcbVisit_[i]->setLocked(locked);
        kv::KvListLockByField(nullptr, *tcbVisit_[i]);
    }
    // The company grid and search stay usable while the lists are locked.
    for (int i = 0; i < 3; ++i) {
        cmdAdd_[i]->setEnabled(!locked);
        cmdEdit_[i]->setEnabled(!locked);
    }
}

void KestalLookups::UILayoutCompanyGrid() {
    const QRect inside = fmeVISPages_[0]->contentsRect();
    const int foot = kv::ui::twipsToPixelsY(this, kGridFootTwips);
    // qMax keeps the height at 0 when the frame is shorter than the foot.
    tdbVIS_->setGeometry(inside.left(), inside.top(), inside.width(),
                         qMax(0, inside.height() - foot));
    // Example: a contents rect with top 20 and height 300 has bottom() 319; a 25-pixel search box
    // moves to y = 295 and ends on row 319, flush with the bottom.
    qscCompany_->move(inside.left(), inside.bottom() - qscCompany_->height() + 1);
    tdbVIS_->setCaption(QString());
}

void KestalLookups::UISetupCompanyGrid() {
    kv::KvGridSetupList(*tdbVIS_);
    if (forms::Column* key = tdbVIS_->column(QStringLiteral("CompanyID")))
        kv::KvGridHideColumn(*key);
    if (forms::Column* name = tdbVIS_->column(QStringLiteral("CompanyName"))) {
        // The double-click hint appears only when host_ is Host::Visit.
        name->setCaption(host_ == Host::Visit ? QStringLiteral("<Dbl Click> Select Company Name")
                                              : QStringLiteral("Select Company Name"));
        name->setWidthMM(60);
    }
    tdbVIS_->view()->viewport()->update();
}

void KestalLookups::DATALoadCompanies(forms::DataControl& data, const QString& pattern,
                                      qint32 key) {
    const QString title = QStringLiteral("DATALoadCompanies");
    std::shared_ptr<dao::Recordset> rs;
    // Each step runs through Reported under this routine's name.
    Reported(title, [&] {
        rs = kv::KvDAOGetRecordsetRO(SystemDB, records::CompaniesStatement(pattern),
                                     dao::dbOpenDynaset, true);
        data.setRecordset(rs);
    });
    // Stops when no valid recordset came back, so the grid is not set up over nothing.
    if (!kv::KvDAORecordsetIsValid(rs.get()))
        return;
    Reported(title, [&] { UISetupCompanyGrid(); });
    // Only a positive key positions the grid; a key that is not found leaves the grid where the
    // load put it.
    if (key > 0)
        Reported(title, [&] { findCompany(data, key); });
}

void KestalLookups::setupList(forms::DataCombo& list, const QString& keyField,
                              const QString& listField) {
    list.setListField(listField);
    // The list shows listField but binds keyField, so boundValue and setBoundValue work in keys.
    list.setBoundColumn(keyField);
    if (forms::Column* key = list.column(keyField))
        key->setVisible(false);
    kv::KvListSetupOptions(list);
}

void KestalLookups::DATALoadVisitors(forms::DataControl& data, forms::DataCombo& list) {
    // Without a company, the visitor list is not reloaded and keeps what it had.
    if (recordCompany() == 0)
        return;
    Reported(QStringLiteral("DATALoadVisitors"), [&] {
        data.setRecordset(kv::KvDAOGetRecordsetRO(
            SystemDB, records::VisitorsStatement(recordCompany()), dao::dbOpenDynaset, true));
        // Lets the events from the new recordset run before the columns are set up.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        setupList(list, QStringLiteral("VisitorID"), QStringLiteral("VisitorName"));
        if (forms::Column* name = list.column(QStringLiteral("VisitorName"))) {
            name->setCaption(QStringLiteral("Visitor Name"));
            name->setWidthMM(40);
        }
        kv::KvListSizeDropDown(list, 15, true);
    });
}

void KestalLookups::DATALoadHosts(forms::DataControl& data, forms::DataCombo& list) {
    Reported(QStringLiteral("DATALoadHosts"), [&] {
        data.setRecordset(
            kv::KvDAOGetRecordsetRO(SystemDB, records::HostsStatement(), dao::dbOpenDynaset, true));
        setupList(list, QStringLiteral("HostID"), QStringLiteral("HostName"));
        if (forms::Column* name = list.column(QStringLiteral("HostName"))) {
            name->setCaption(QStringLiteral("Host Name"));
            name->setWidthMM(40);
        }
        kv::KvListSizeDropDown(list, 15, true);
    });
}

void KestalLookups::DATALoadVisitTypes(forms::DataControl& data, forms::DataCombo& list) {
    Reported(QStringLiteral("DATALoadVisitTypes"), [&] {
        data.setRecordset(kv::KvDAOGetRecordsetRO(SystemDB, records::VisitTypesStatement(),
                                                  dao::dbOpenDynaset, true));
        setupList(list, QStringLiteral("VTID"), QStringLiteral("VTIndicator"));
        if (forms::Column* code = list.column(QStringLiteral("VTIndicator"))) {
            code->setCaption(QStringLiteral("Type"));
            code->setWidthMM(10);
        }
        if (forms::Column* name = list.column(QStringLiteral("VTName"))) {
            name->setCaption(QStringLiteral("Description"));
            name->setWidthMM(30);
        }
        kv::KvListSizeDropDown(list, 15, true);
    });
}

void KestalLookups::DATALoadList(int index) {
    switch (index) {
    case 1:
        DATALoadVisitors(*datVisits_[1], *tcbVisit_[1]);
        break;
    case 2:
        DATALoadHosts(*datVisits_[2], *tcbVisit_[2]);
        break;
    case 3:
        DATALoadVisitTypes(*datVisits_[3], *tcbVisit_[3]);
        break;
    // Any other index, 0 included, loads nothing.
    default:
        break;
    }
}

void KestalLookups::UIShowCompany() {
    // Loads every company with "*", so the record's company is in the grid whatever the last
    // search was.
    DATALoadCompanies(*datVisits_[0], QStringLiteral("*"), 0);
    Reported(QStringLiteral("UIShowCompany"), [&] {
        // When the company is not found, the name box keeps its text.
        if (findCompany(*datVisits_[0], recordCompany()))
            txtVisit_->setText(datVisits_[0]->value(QStringLiteral("CompanyName")).toText());
    });
}

void KestalLookups::UISelectCompany() {
    // The company is written before the visitor list is reloaded for it.
    if (companyID_)
        *companyID_ = datVisits_[0]->value(QStringLiteral("CompanyID")).toInt32();
    txtVisit_->setText(datVisits_[0]->value(QStringLiteral("CompanyName")).toText());
    if (visitorID_)
        *visitorID_ = 0;
    DATALoadList(1);
    // An empty bound value leaves no visitor chosen in the list.
    tcbVisit_[1]->setBoundValue(QString());
    // Publishes the cleared visitor too, so listeners hear that the visitor is now empty.
    pickVisitor();
}

void KestalLookups::pickVisitor() {
    // The hidden box gets the key as text before the signal, so handlers can read it there.
    txtPicVisitorID_->setText(tcbVisit_[1]->boundValue().toText());
    emit visitorPicked();
}

} // namespace kestal

// The booking window's controls and events. The record routines are in
// frmKestalBookingData.cpp.

#include "frmKestalBooking.h"

#include "ActionStrip.h"
#include "Clock.h"
#include "DataCombo.h"
#include "DataGrid.h"
#include "DateInput.h"
#include "KestalLookups.h"
#include "PictureBox.h"
#include "QuickSearchUI.h"
#include "ScreenTwips.h"
#include "TimeInput.h"
#include "mdlKestalPictureUtils.h"
#include "mdlKvTrueDBInputUtils.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace kestal {

frmKestalBooking::frmKestalBooking(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmKestalBooking"));
    setModal(true);
    UIBuild();
    LoadSetup();
}

frmKestalBooking::~frmKestalBooking() = default;

void frmKestalBooking::UIBuild() {
    auto* layout = new QVBoxLayout(this);
    lookups_ = new KestalLookups(KestalLookups::Host::Booking, this);
    lookups_->bindRecord(&record_.CompanyID, &record_.VisitorID);
    connect(lookups_, &KestalLookups::visitorPicked, this, &frmKestalBooking::visitorPicked);
    layout->addWidget(lookups_, 1);

    auto* lower = new QHBoxLayout;
    fmeSnapshot_ = new QGroupBox(QStringLiteral("Snapshot"), this);
    fmeSnapshot_->setObjectName(QStringLiteral("fmeSnapshot"));
    auto* snap = new QVBoxLayout(fmeSnapshot_);
    imgSnapshot_ = new forms::PictureBox(fmeSnapshot_);
    imgSnapshot_->setObjectName(QStringLiteral("imgSnapshot(0)"));
    imgSnapshot_->setFixedSize(kv::ui::twipsToPixelsX(this, 2400),
                               kv::ui::twipsToPixelsY(this, 1800));
    cmdSnapshot_ = new QPushButton(QStringLiteral("Clear"), fmeSnapshot_);
    cmdSnapshot_->setObjectName(QStringLiteral("cmdSnapshot(0)"));
    connect(cmdSnapshot_, &QPushButton::clicked, this, &frmKestalBooking::clearSnapshot);
    snap->addWidget(imgSnapshot_);
    snap->addWidget(cmdSnapshot_);
    lower->addWidget(fmeSnapshot_);

    auto* when = new QHBoxLayout;
    lblTime_ = new QLabel(QStringLiteral("Date/Time Booked:"), this);
    lblTime_->setObjectName(QStringLiteral("lblTime(0)"));
    tdtTime_ = new forms::DateInput(this);
    tdtTime_->setObjectName(QStringLiteral("tdtTime(0)"));
    ttmTime_ = new forms::TimeInput(this);
    ttmTime_->setObjectName(QStringLiteral("ttmTime(0)"));
    when->addWidget(lblTime_);
    when->addWidget(tdtTime_);
    when->addWidget(ttmTime_);
    when->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addLayout(when);
    right->addStretch(1);
    lower->addLayout(right, 1);
    layout->addLayout(lower);

    actionStrip_ = new tessel::ActionStrip(this);
    actionStrip_->setObjectName(QStringLiteral("ActionStrip"));
    connect(actionStrip_, &tessel::ActionStrip::OKClicked, this,
            [this] { BookingFinish(true, true); });
    connect(actionStrip_, &tessel::ActionStrip::CancelClicked, this,
            [this] { BookingFinish(true, false); });
    connect(actionStrip_, &tessel::ActionStrip::RequireReposition, this,
            &frmKestalBooking::placeActionStrip);
    if (auto* ok = actionStrip_->findChild<QPushButton*>(QStringLiteral("cmdActionStrip0")))
        ok->setDefault(true);
    stripSpace_ = new QWidget(this);
    layout->addWidget(stripSpace_);

    // The keyboard path: search, grid, visitor, host, type, date, time, OK.
    QList<QWidget*> chain;
    if (auto* search =
            lookups_->qscCompany()->findChild<QComboBox*>(QStringLiteral("cboQuickSearch")))
        chain << search;
    chain << lookups_->tdbVIS()->view() << lookups_->tcbVisit(1) << lookups_->tcbVisit(2)
          << lookups_->tcbVisit(3) << tdtTime_->editor() << ttmTime_->editor();
    for (auto* button : actionStrip_->findChildren<QPushButton*>())
        chain << button;
    for (int i = 0; i < 3; ++i)
        chain << lookups_->cmdAdd(i) << lookups_->cmdEdit(i);
    chain << cmdSnapshot_;
    for (int i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
    resize(kv::ui::twipsToPixelsX(this, 10400), kv::ui::twipsToPixelsY(this, 7000));
}

void frmKestalBooking::LoadSetup() {
    const QDate today = kv::Clock::today();
    kv::KvDateInputSetup(*tdtTime_, QStringLiteral("dd/mm/yy"), true, true);
    tdtTime_->setMinimum(today);
    tdtTime_->setMaximum(today.addDays(kDaysAhead));
    kv::KvInputLockByField(nullptr, *tdtTime_);
    kv::KvTimeInputSetup(*ttmTime_, QStringLiteral("hh:nn"), true);
    kv::KvInputLockByField(nullptr, *ttmTime_);
    lookups_->LoadSetup();
}

void frmKestalBooking::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    placeActionStrip();
    if (auto* search =
            lookups_->qscCompany()->findChild<QComboBox*>(QStringLiteral("cboQuickSearch"))) {
        search->setFocus(Qt::OtherFocusReason);
        if (search->lineEdit())
            search->lineEdit()->selectAll();
    }
}

void frmKestalBooking::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    placeActionStrip();
}

void frmKestalBooking::placeActionStrip() {
    const int margin = layout() ? layout()->contentsMargins().right() : 0;
    stripSpace_->setFixedHeight(actionStrip_->height());
    actionStrip_->move(width() - actionStrip_->width() - margin,
                       height() - actionStrip_->height() - margin);
    actionStrip_->raise();
}

// Only the user's close box is turned into Cancel.
void frmKestalBooking::closeEvent(QCloseEvent* event) {
    if (!event->spontaneous()) {
        event->accept();
        return;
    }
    event->ignore();
    BookingFinish(true, false);
}

void frmKestalBooking::reject() {
    BookingFinish(true, false);
}

void frmKestalBooking::clearSnapshot() {
    if (AskClearStoredSnapshot()) {
        imgSnapshot_->setPicture(QImage());
        KestalVisitorPictureDelete(lookups_->tcbVisit(1)->boundValue().toInt32());
    }
    updateClearButton();
}

void frmKestalBooking::visitorPicked() {
    KestalVisitorPictureLoad(lookups_->tcbVisit(1)->boundValue().toInt32(), *imgSnapshot_, true);
    updateClearButton();
}

void frmKestalBooking::updateClearButton() {
    cmdSnapshot_->setEnabled(!imgSnapshot_->Picture().isNull());
}

} // namespace kestal

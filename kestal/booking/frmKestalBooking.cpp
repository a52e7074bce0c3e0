// The booking window's controls and events. The record routines are in
// frmKestalBookingData.cpp.

#include "frmKestalBooking.h"

#include "Clock.h"
#include "DataCombo.h"
#include "DateInput.h"
#include "PictureBox.h"
#include "ScreenTwips.h"
#include "TimeInput.h"
#include "mdlKestalPictureUtils.h"
#include "mdlKvTrueDBInputUtils.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestal {

frmKestalBooking::frmKestalBooking(QWidget* parent)
    : KestalEntryWindow(KestalLookups::Host::Booking, parent) {
    setObjectName(QStringLiteral("frmKestalBooking"));
    UIBuild();
    LoadSetup();
}

frmKestalBooking::~frmKestalBooking() = default;

void frmKestalBooking::UIBuild() {
    // Binds the lookups directly to the record's company and visitor fields, so choices made there
    // are written into record_.
    lookups()->bindRecord(&record_.CompanyID, &record_.VisitorID);
    connect(lookups(), &KestalLookups::visitorPicked, this, &frmKestalBooking::visitorPicked);

    auto* lower = new QHBoxLayout;
    fmeSnapshot_ = new QGroupBox(QStringLiteral("Snapshot"), this);
    fmeSnapshot_->setObjectName(QStringLiteral("fmeSnapshot"));
    auto* snap = new QVBoxLayout(fmeSnapshot_);
    imgSnapshot_ = new forms::PictureBox(fmeSnapshot_);
    imgSnapshot_->setObjectName(QStringLiteral("imgSnapshot(0)"));
    // 2400 by 1800 twips is 1.67 by 1.25 inches, which is 160 by 120 pixels at 96 dpi.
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
    addDetails(lower);

    // After the lookups, the date and time are typed before OK.
    setKeyboardPath({tdtTime_->editor(), ttmTime_->editor()}, {cmdSnapshot_});
    resize(kv::ui::twipsToPixelsX(this, 10400), kv::ui::twipsToPixelsY(this, 7000));
}

void frmKestalBooking::LoadSetup() {
    const QDate today = kv::Clock::today();
    kv::KvDateInputSetup(*tdtTime_, QStringLiteral("dd/mm/yy"), true, true);
    // Allows today through kDaysAhead days ahead. BookingDataShow later sets the minimum to a
    // loaded booking's stored date.
    tdtTime_->setMinimum(today);
    tdtTime_->setMaximum(today.addDays(kDaysAhead));
    kv::KvInputLockByField(nullptr, *tdtTime_);
    kv::KvTimeInputSetup(*ttmTime_, QStringLiteral("hh:nn"), true);
    kv::KvInputLockByField(nullptr, *ttmTime_);
    lookups()->LoadSetup();
}

void frmKestalBooking::clearSnapshot() {
    // The stored picture is deleted only when the user agrees; the button state is refreshed
    // either way.
    if (AskClearStoredSnapshot()) {
        imgSnapshot_->setPicture(QImage());
        // Deletes the picture of the visitor bound to the lookup tcbVisit(1).
        KestalVisitorPictureDelete(lookups()->tcbVisit(1)->boundValue().toInt32());
    }
    updateClearButton();
}

void frmKestalBooking::visitorPicked() {
    // Loads the picture of the visitor just picked; Clear is then enabled only if a picture was
    // found.
    KestalVisitorPictureLoad(lookups()->tcbVisit(1)->boundValue().toInt32(), *imgSnapshot_, true);
    updateClearButton();
}

void frmKestalBooking::updateClearButton() {
    // Clear is enabled exactly when a picture is shown.
    cmdSnapshot_->setEnabled(!imgSnapshot_->Picture().isNull());
}

} // namespace kestal

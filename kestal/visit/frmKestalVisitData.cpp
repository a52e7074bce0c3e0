// The visit window's record: new, loaded by key or from a booking, shown, read back,
// checked, compared with its reference copy, and saved; and the one end routine behind
// OK, Cancel, Escape and the close box.

#include "Clock.h"
#include "DateInput.h"
#include "KestalReported.h"
#include "PictureBox.h"
#include "PrintVisitBadge.h"
#include "Prompter.h"
#include "RecordValues.h"
#include "TimeInput.h"
#include "frmKestalVisit.h"
#include "mdlKestalMain.h"
#include "mdlKestalPictureUtils.h"
#include "mdlKvKestalCamUtils.h"
#include "mdlKvVBControlsUtils.h"

#include <QLineEdit>
#include <QPushButton>

namespace kestal {

using records::Int32Of;

namespace {

// A null value clears the box instead of being set into it.
void showDateTime(forms::DateTimeInput& box, const kv::Value& value) {
    if (value.isNull())
        box.clear();
    else
        box.setValue(value);
}

} // namespace

// A blank key means a new visit. Otherwise the archive flag, read after the load, chooses between
// View and Edit.
QString frmKestalVisit::WindowCaption() const {
    if (records::KeyBlank(visitIDProperty_))
        return QStringLiteral("Add Visit");
    return record_.Archive ? QStringLiteral("View Visit") : QStringLiteral("Edit Visit");
}

void frmKestalVisit::setVisitID(const kv::Value& key) {
    visitIDProperty_ = key;
    if (key.isNull()) {
        VisitDataNew();
    } else {
        // The reference copy is taken straight after the load, so a freshly loaded visit is not
        // dirty until something is edited.
        VisitDataLoad(key);
        reference_ = record_;
        snapshotPending_ = false;
        LoadVisitorPicture();
    }
    VisitDataShow();
    // The title is set after the load because it depends on the loaded record's archive flag.
    setWindowTitle(WindowCaption());
}

void frmKestalVisit::setBookingID(const kv::Value& key) {
    bookingIDProperty_ = key;
    // VisitDataNew first clears the picture and the pending snapshot left from a previous use; the
    // booking then overwrites the record.
    VisitDataNew();
    VisitDataFromBooking(key);
    VisitDataShow();
    setWindowTitle(WindowCaption());
}

void frmKestalVisit::VisitDataNew() {
    record_ = records::VisitRecord{};
    // IsNew makes VisitDataIsDirty true, so an unsaved new visit is always offered for saving.
    record_.IsNew = true;
    snapshotPending_ = false;
    imgStored_->setPicture(QImage());
    updateClearButton();
    reference_ = record_;
}

void frmKestalVisit::VisitDataLoad(const kv::Value& key) {
    // The record is reset first, so a load that throws leaves a blank record rather than the
    // previous visit.
    record_ = records::VisitRecord{};
    Reported(QStringLiteral("VisitDataLoad"),
             [&] { record_ = records::LoadVisit(SystemDB, Int32Of(key)); });
}

void frmKestalVisit::VisitDataFromBooking(const kv::Value& key) {
    record_ = records::VisitRecord{};
    Reported(QStringLiteral("VisitDataFromBooking"),
             [&] { record_ = records::LoadVisitFromBooking(SystemDB, Int32Of(key)); });
    reference_ = record_;
    snapshotPending_ = false;
    LoadVisitorPicture();
}

void frmKestalVisit::VisitDataShow() {
    showChoices(record_.VisitorID, record_.HostID, record_.VTID);
    txtVehicleReg_->setText(record_.VehicleReg.toText());
    // The date is shown only when its time is set, so a date without a time leaves both boxes
    // empty.
    if (record_.TimeIn.isNull()) {
        ttmTime_[0]->clear();
        tdtTime_[0]->clear();
    } else {
        showDateTime(*ttmTime_[0], record_.TimeIn);
        showDateTime(*tdtTime_[0], record_.DateIn);
    }
    if (record_.TimeOut.isNull()) {
        ttmTime_[1]->clear();
        tdtTime_[1]->clear();
    } else {
        showDateTime(*ttmTime_[1], record_.TimeOut);
        showDateTime(*tdtTime_[1], record_.DateOut);
    }
    lookups()->setChoicesLocked(record_.Archive);
    txtVehicleReg_->setReadOnly(record_.Archive);
    kv::KvControlLockByField(nullptr, *txtVehicleReg_);
    // Capturing also needs a camera to capture with.
    cmdSnapshot_[1]->setEnabled(!record_.Archive && CameraPresent());
    cmdSnapshot_[2]->setEnabled(!record_.Archive);
}

void frmKestalVisit::VisitDataGet() {
    getChoices(record_.VisitorID, record_.HostID, record_.VTID);
    // An empty registration is kept as Null rather than as empty text.
    record_.VehicleReg = records::NullIfEmptyText(kv::Value(txtVehicleReg_->text()));
    record_.DateIn = tdtTime_[0]->value();
    record_.TimeIn = ttmTime_[0]->value();
    record_.TimeOut = ttmTime_[1]->value();
    record_.DateOut = tdtTime_[1]->value();
}

bool frmKestalVisit::VisitDataValid() {
    return nothingMissing(
        missingChoice(record_.CompanyID, record_.VisitorID, record_.HostID, record_.VTID),
        QStringLiteral("Invalid Visit Record"));
}

bool frmKestalVisit::VisitDataIsDirty() const {
    // An archived visit is read-only, so it never counts as changed. A new record or a snapshot
    // waiting to be stored always does.
    if (record_.Archive)
        return false;
    if (record_.IsNew || snapshotPending_)
        return true;
    const records::VisitRecord& a = record_;
    const records::VisitRecord& b = reference_;
    // The times are left out because they cannot be edited. The registration ignores case, so
    // "ab12" and "AB12" are no change.
    return Int32Of(a.VisitID) != Int32Of(b.VisitID) || a.CompanyID != b.CompanyID ||
           a.VisitorID != b.VisitorID || Int32Of(a.HostID) != Int32Of(b.HostID) ||
           a.VTID != b.VTID ||
           a.VehicleReg.toText().compare(b.VehicleReg.toText(), Qt::CaseInsensitive) != 0;
}

void frmKestalVisit::VisitFinish(bool close, bool save) {
    // The controls are read back first, so the dirty check and the save see the user's edits.
    VisitDataGet();
    const Outcome end = finishOutcome(
        VisitDataIsDirty(), save, [this] { return VisitDataValid(); },
        [this] { return VisitDataSave(); });
    // On Stay, or when not closing, the window stays open and shows the record again, now as
    // saved.
    if (end != Outcome::Stay && close) {
        if (end == Outcome::Saved &&
            kv::MsgBox(QStringLiteral("Print Badge?"), kv::MsgButtons::YesNo, kv::MsgIcon::Question,
                       QStringLiteral("Print Badge")) == kv::MsgResult::Yes) {
            // The badge asks for the printer; anything but a cancelled choice counts as the
            // user having confirmed one.
            if (PrintVisitBadge(Int32Of(record_.VisitID)) != BadgePrint::Cancelled)
                badgePrinted_ = true;
        }
        hide();
        return;
    }
    VisitDataShow();
}

bool frmKestalVisit::VisitDataSave() {
    // Zero stands for no booking.
    const qint32 booking = records::KeyBlank(bookingIDProperty_) ? 0 : Int32Of(bookingIDProperty_);
    bool done = false;
    Reported(QStringLiteral("VisitDataSave"),
             [&] { done = records::SaveVisit(SystemDB, record_, booking, kv::Clock::now()); });
    // On failure the reference copy and the pending snapshot stay as they were, so the window is
    // still dirty and can be saved again.
    if (!done)
        return false;
    dataChanged_ = true;
    visitIDProperty_ = record_.VisitID;
    // The reference copy is taken after the save, so the saved record no longer counts as changed.
    reference_ = record_;
    // The snapshot is written only after its visit has been saved.
    if (snapshotPending_)
        KestalVisitorPictureSave(record_.VisitorID, *imgStored_);
    snapshotPending_ = false;
    return true;
}

} // namespace kestal

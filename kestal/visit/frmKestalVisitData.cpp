// The visit window's record: new, loaded by key or from a booking, shown, read back,
// checked, compared with its reference copy, and saved; and the one end routine behind
// OK, Cancel, Escape and the close box.

#include "ActionStrip.h"
#include "Clock.h"
#include "DataCombo.h"
#include "DateInput.h"
#include "KestalLookups.h"
#include "KestalReported.h"
#include "PictureBox.h"
#include "PrintVisitBadge.h"
#include "Prompter.h"
#include "TimeInput.h"
#include "frmKestalVisit.h"
#include "mdlKestalMain.h"
#include "mdlKestalPictureUtils.h"
#include "mdlKvKestalCamUtils.h"
#include "mdlKvVBControlsUtils.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace kestal {

namespace {

qint32 int32Of(const kv::Value& v) {
    return v.isNumeric() && !v.isNull() ? v.toInt32() : 0;
}

// Blank as the window's caption and save read a key property: Null, nothing, or "".
bool keyBlank(const kv::Value& key) {
    return key.isNull() || key.isEmpty() || (key.isText() && key.toText().isEmpty());
}

kv::Value nullIfEmptyText(const kv::Value& v) {
    return v.isText() && v.toText().isEmpty() ? kv::Value::null() : v;
}

void showDateTime(forms::DateTimeInput& box, const kv::Value& value) {
    if (value.isNull())
        box.clear();
    else
        box.setValue(value);
}

} // namespace

QString frmKestalVisit::WindowCaption() const {
    if (keyBlank(visitIDProperty_))
        return QStringLiteral("Add Visit");
    return record_.Archive ? QStringLiteral("View Visit") : QStringLiteral("Edit Visit");
}

void frmKestalVisit::setVisitID(const kv::Value& key) {
    visitIDProperty_ = key;
    if (key.isNull()) {
        VisitDataNew();
    } else {
        VisitDataLoad(key);
        reference_ = record_;
        snapshotPending_ = false;
        LoadVisitorPicture();
    }
    VisitDataShow();
    setWindowTitle(WindowCaption());
}

void frmKestalVisit::setBookingID(const kv::Value& key) {
    bookingIDProperty_ = key;
    VisitDataNew();
    VisitDataFromBooking(key);
    VisitDataShow();
    setWindowTitle(WindowCaption());
}

void frmKestalVisit::VisitDataNew() {
    record_ = records::VisitRecord{};
    record_.IsNew = true;
    snapshotPending_ = false;
    imgStored_->setPicture(QImage());
    updateClearButton();
    reference_ = record_;
}

void frmKestalVisit::VisitDataLoad(const kv::Value& key) {
    record_ = records::VisitRecord{};
    Reported(QStringLiteral("VisitDataLoad"),
             [&] { record_ = records::LoadVisit(SystemDB, int32Of(key)); });
}

void frmKestalVisit::VisitDataFromBooking(const kv::Value& key) {
    record_ = records::VisitRecord{};
    Reported(QStringLiteral("VisitDataFromBooking"),
             [&] { record_ = records::LoadVisitFromBooking(SystemDB, int32Of(key)); });
    reference_ = record_;
    snapshotPending_ = false;
    LoadVisitorPicture();
}

void frmKestalVisit::VisitDataShow() {
    lookups_->UIShowCompany();
    lookups_->DATALoadVisitors(*lookups_->datVisits(1), *lookups_->tcbVisit(1));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    if (record_.VisitorID != 0)
        lookups_->tcbVisit(1)->setBoundValue(record_.VisitorID);
    if (!record_.HostID.isNull()) {
        const qint32 host = int32Of(record_.HostID);
        lookups_->tcbVisit(2)->setBoundValue(host == 0 ? kv::Value(QString()) : kv::Value(host));
    }
    lookups_->tcbVisit(3)->setBoundValue(record_.VTID == 0 ? kv::Value(QString())
                                                           : kv::Value(record_.VTID));
    txtVehicleReg_->setText(record_.VehicleReg.toText());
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
    lookups_->setChoicesLocked(record_.Archive);
    txtVehicleReg_->setReadOnly(record_.Archive);
    kv::KvControlLockByField(nullptr, *txtVehicleReg_);
    // Capturing also needs a camera to capture with.
    cmdSnapshot_[1]->setEnabled(!record_.Archive && CameraPresent());
    cmdSnapshot_[2]->setEnabled(!record_.Archive);
}

void frmKestalVisit::VisitDataGet() {
    record_.VisitorID = int32Of(lookups_->tcbVisit(1)->boundValue());
    record_.HostID = nullIfEmptyText(lookups_->tcbVisit(2)->boundValue());
    record_.VTID = int32Of(lookups_->tcbVisit(3)->boundValue());
    record_.VehicleReg = nullIfEmptyText(kv::Value(txtVehicleReg_->text()));
    record_.DateIn = tdtTime_[0]->value();
    record_.TimeIn = ttmTime_[0]->value();
    record_.TimeOut = ttmTime_[1]->value();
    record_.DateOut = tdtTime_[1]->value();
}

bool frmKestalVisit::VisitDataValid() {
    QString missing;
    if (record_.CompanyID == 0)
        missing = QStringLiteral("Company");
    else if (record_.VisitorID == 0)
        missing = QStringLiteral("Visitor");
    else if (int32Of(record_.HostID) == 0)
        missing = QStringLiteral("Host");
    else if (record_.VTID == 0)
        missing = QStringLiteral("Visit Type");
    if (missing.isEmpty())
        return true;
    kv::MsgBox(QStringLiteral("Please select a ") + missing, kv::MsgButtons::OK,
               kv::MsgIcon::Information, QStringLiteral("Invalid Visit Record"));
    return false;
}

bool frmKestalVisit::VisitDataIsDirty() const {
    if (record_.Archive)
        return false;
    if (record_.IsNew || snapshotPending_)
        return true;
    const records::VisitRecord& a = record_;
    const records::VisitRecord& b = reference_;
    return int32Of(a.VisitID) != int32Of(b.VisitID) || a.CompanyID != b.CompanyID ||
           a.VisitorID != b.VisitorID || int32Of(a.HostID) != int32Of(b.HostID) ||
           a.VTID != b.VTID ||
           a.VehicleReg.toText().compare(b.VehicleReg.toText(), Qt::CaseInsensitive) != 0;
}

void frmKestalVisit::VisitFinish(bool close, bool save) {
    VisitDataGet();
    bool proceed = true;
    bool saveWanted = false;
    bool saved = false;
    if (VisitDataIsDirty()) {
        if (save) {
            saveWanted = true;
        } else {
            switch (kv::MsgBox(QStringLiteral("Data changed, do you wish to save?"),
                               kv::MsgButtons::YesNoCancel, kv::MsgIcon::Question,
                               QStringLiteral("Data Changed"))) {
            case kv::MsgResult::Yes:
                saveWanted = true;
                break;
            case kv::MsgResult::Cancel:
                proceed = false;
                break;
            default:
                break;
            }
        }
    }
    if (proceed && saveWanted && !VisitDataValid())
        proceed = false;
    if (proceed && saveWanted) {
        saved = VisitDataSave();
        if (!saved) {
            kv::MsgBox(QStringLiteral("Save failed - please try again or contact system "
                                      "adminstrator of the problem persists"),
                       kv::MsgButtons::OK, kv::MsgIcon::Exclamation, QStringLiteral("Data Save"));
            proceed = false;
        }
    }
    if (proceed && close) {
        if (saved &&
            kv::MsgBox(QStringLiteral("Print Badge?"), kv::MsgButtons::YesNo, kv::MsgIcon::Question,
                       QStringLiteral("Print Badge")) == kv::MsgResult::Yes) {
            // The badge asks for the printer; anything but a cancelled choice counts as the
            // user having confirmed one.
            if (PrintVisitBadge(int32Of(record_.VisitID)) != BadgePrint::Cancelled)
                badgePrinted_ = true;
        }
        hide();
        return;
    }
    VisitDataShow();
}

bool frmKestalVisit::VisitDataSave() {
    const qint32 booking = keyBlank(bookingIDProperty_) ? 0 : int32Of(bookingIDProperty_);
    bool done = false;
    Reported(QStringLiteral("VisitDataSave"),
             [&] { done = records::SaveVisit(SystemDB, record_, booking, kv::Clock::now()); });
    if (!done)
        return false;
    dataChanged_ = true;
    visitIDProperty_ = record_.VisitID;
    reference_ = record_;
    if (snapshotPending_)
        KestalVisitorPictureSave(record_.VisitorID, *imgStored_);
    snapshotPending_ = false;
    return true;
}

} // namespace kestal

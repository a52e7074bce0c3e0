// The booking window's record: new or loaded by key, shown, read back, checked, compared
// with its reference copy, and saved; and the one end routine behind OK, Cancel, Escape
// and the close box.

#include "DataCombo.h"
#include "DateInput.h"
#include "KestalLookups.h"
#include "KestalReported.h"
#include "PictureBox.h"
#include "Prompter.h"
#include "TimeInput.h"
#include "frmKestalBooking.h"
#include "mdlKestalMain.h"
#include "mdlKestalPictureUtils.h"

#include <QCoreApplication>
#include <QPushButton>

namespace kestal {

namespace {

qint32 int32Of(const kv::Value& v) {
    return v.isNumeric() && !v.isNull() ? v.toInt32() : 0;
}

bool keyBlank(const kv::Value& key) {
    return key.isNull() || key.isEmpty() || (key.isText() && key.toText().isEmpty());
}

kv::Value nullIfEmptyText(const kv::Value& v) {
    return v.isText() && v.toText().isEmpty() ? kv::Value::null() : v;
}

} // namespace

bool frmKestalBooking::DatesEqual(const kv::Value& a, const kv::Value& b) {
    static const QDateTime kNone(QDate(1900, 1, 1), QTime(0, 0));
    const QDateTime x = a.isNull() ? kNone : a.toDateTime();
    const QDateTime y = b.isNull() ? kNone : b.toDateTime();
    return x.secsTo(y) == 0;
}

QString frmKestalBooking::WindowCaption() const {
    return keyBlank(bookingIDProperty_) ? QStringLiteral("Add Booking")
                                        : QStringLiteral("Edit Booking");
}

void frmKestalBooking::setBookingID(const kv::Value& key) {
    bookingIDProperty_ = key;
    if (key.isNull())
        BookingDataNew();
    else
        BookingDataLoad(key);
    reference_ = record_;
    BookingDataShow();
    setWindowTitle(WindowCaption());
}

void frmKestalBooking::BookingDataNew() {
    record_ = records::BookingRecord{};
}

void frmKestalBooking::BookingDataLoad(const kv::Value& key) {
    record_ = records::BookingRecord{};
    Reported(QStringLiteral("BookingDataLoad"),
             [&] { record_ = records::LoadBooking(SystemDB, int32Of(key)); });
}

void frmKestalBooking::BookingDataShow() {
    lookups_->UIShowCompany();
    lookups_->DATALoadVisitors(*lookups_->datVisits(1), *lookups_->tcbVisit(1));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    if (record_.VisitorID != 0)
        lookups_->tcbVisit(1)->setBoundValue(record_.VisitorID);
    KestalVisitorPictureLoad(record_.VisitorID, *imgSnapshot_, true);
    updateClearButton();
    if (!record_.HostID.isNull()) {
        const qint32 host = int32Of(record_.HostID);
        lookups_->tcbVisit(2)->setBoundValue(host == 0 ? kv::Value(QString()) : kv::Value(host));
    }
    lookups_->tcbVisit(3)->setBoundValue(record_.VTID == 0 ? kv::Value(QString())
                                                           : kv::Value(record_.VTID));
    if (record_.BookedTime.isNull())
        ttmTime_->clear();
    else
        ttmTime_->setValue(record_.BookedTime);
    if (record_.BookedDate.isNull()) {
        tdtTime_->clear();
    } else {
        tdtTime_->setMinimum(record_.BookedDate);
        tdtTime_->setValue(record_.BookedDate);
    }
}

void frmKestalBooking::BookingDataGet() {
    record_.VisitorID = int32Of(lookups_->tcbVisit(1)->boundValue());
    record_.HostID = nullIfEmptyText(lookups_->tcbVisit(2)->boundValue());
    record_.VTID = int32Of(lookups_->tcbVisit(3)->boundValue());
    record_.BookedDate = tdtTime_->value();
    record_.BookedTime = ttmTime_->value();
}

bool frmKestalBooking::BookingDataValid() {
    QString missing;
    if (record_.CompanyID == 0)
        missing = QStringLiteral("Company");
    else if (record_.VisitorID == 0)
        missing = QStringLiteral("Visitor");
    else if (int32Of(record_.HostID) == 0)
        missing = QStringLiteral("Host");
    else if (record_.VTID == 0)
        missing = QStringLiteral("Visit Type");
    else if (record_.BookedDate.isNull())
        missing = QStringLiteral("Booked Date");
    if (missing.isEmpty())
        return true;
    kv::MsgBox(QStringLiteral("Please select a ") + missing, kv::MsgButtons::OK,
               kv::MsgIcon::Information, QStringLiteral("Invalid Booking Record"));
    return false;
}

bool frmKestalBooking::BookingDataIsDirty() const {
    const records::BookingRecord& a = record_;
    const records::BookingRecord& b = reference_;
    return int32Of(a.BookingID) != int32Of(b.BookingID) || a.CompanyID != b.CompanyID ||
           a.VisitorID != b.VisitorID || int32Of(a.HostID) != int32Of(b.HostID) ||
           a.VTID != b.VTID || !DatesEqual(a.BookedDate, b.BookedDate) ||
           !DatesEqual(a.BookedTime, b.BookedTime);
}

void frmKestalBooking::BookingFinish(bool close, bool save) {
    BookingDataGet();
    bool proceed = true;
    bool saveWanted = false;
    if (BookingDataIsDirty()) {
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
    if (proceed && saveWanted && !BookingDataValid())
        proceed = false;
    if (proceed && saveWanted && !BookingDataSave()) {
        kv::MsgBox(QStringLiteral("Save failed - please try again or contact system "
                                  "adminstrator of the problem persists"),
                   kv::MsgButtons::OK, kv::MsgIcon::Exclamation, QStringLiteral("Data Save"));
        proceed = false;
    }
    if (proceed && close) {
        hide();
        return;
    }
    BookingDataShow();
}

bool frmKestalBooking::BookingDataSave() {
    bool done = false;
    Reported(QStringLiteral("BookingDataSave"),
             [&] { done = records::SaveBooking(SystemDB, record_); });
    if (!done)
        return false;
    reference_ = record_;
    dataChanged_ = true;
    return true;
}

} // namespace kestal

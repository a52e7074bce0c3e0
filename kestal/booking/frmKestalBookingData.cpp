// The booking window's record: new or loaded by key, shown, read back, checked, compared
// with its reference copy, and saved; and the one end routine behind OK, Cancel, Escape
// and the close box.

#include "DateInput.h"
#include "KestalReported.h"
#include "PictureBox.h"
#include "RecordValues.h"
#include "TimeInput.h"
#include "frmKestalBooking.h"
#include "mdlKestalMain.h"
#include "mdlKestalPictureUtils.h"

namespace kestal {

using records::Int32Of;

// Maps Null to midnight on 1 January 1900, so two Nulls are equal. Because secsTo truncates to
// whole seconds, 10:00:00.900 and 10:00:01.100 also count as equal.
bool frmKestalBooking::DatesEqual(const kv::Value& a, const kv::Value& b) {
    static const QDateTime kNone(QDate(1900, 1, 1), QTime(0, 0));
    const QDateTime x = a.isNull() ? kNone : a.toDateTime();
    const QDateTime y = b.isNull() ? kNone : b.toDateTime();
    return x.secsTo(y) == 0;
}

QString frmKestalBooking::WindowCaption() const {
    // The caption depends on KeyBlank, not on whether the key is Null.
    return records::KeyBlank(bookingIDProperty_) ? QStringLiteral("Add Booking")
                                                 : QStringLiteral("Edit Booking");
}

void frmKestalBooking::setBookingID(const kv::Value& key) {
    bookingIDProperty_ = key;
    if (key.isNull())
        BookingDataNew();
    else
        BookingDataLoad(key);
    // The reference copy is taken right after the new or loaded record is built, so the dirty
    // check compares against what was first shown.
    reference_ = record_;
    BookingDataShow();
    setWindowTitle(WindowCaption());
}

void frmKestalBooking::BookingDataNew() {
    record_ = records::BookingRecord{};
}

void frmKestalBooking::BookingDataLoad(const kv::Value& key) {
    // The record is reset first, so a load that Reported catches as failed leaves an empty record
    // rather than the previous booking.
    record_ = records::BookingRecord{};
    Reported(QStringLiteral("BookingDataLoad"),
             [&] { record_ = records::LoadBooking(SystemDB, Int32Of(key)); });
}

void frmKestalBooking::BookingDataShow() {
    showChoices(record_.VisitorID, record_.HostID, record_.VTID);
    KestalVisitorPictureLoad(record_.VisitorID, *imgSnapshot_, true);
    updateClearButton();
    if (record_.BookedTime.isNull())
        ttmTime_->clear();
    else
        ttmTime_->setValue(record_.BookedTime);
    if (record_.BookedDate.isNull()) {
        tdtTime_->clear();
    } else {
        // Setting the minimum before the value lets an edited booking keep a past stored date
        // while forbidding any earlier one.
        tdtTime_->setMinimum(record_.BookedDate);
        tdtTime_->setValue(record_.BookedDate);
    }
}

void frmKestalBooking::BookingDataGet() {
    getChoices(record_.VisitorID, record_.HostID, record_.VTID);
    record_.BookedDate = tdtTime_->value();
    record_.BookedTime = ttmTime_->value();
}

bool frmKestalBooking::BookingDataValid() {
    QString missing =
        missingChoice(record_.CompanyID, record_.VisitorID, record_.HostID, record_.VTID);
    // The date is checked only when every lookup choice is present, so the message names one
    // missing item at a time.
    if (missing.isEmpty() && record_.BookedDate.isNull())
        missing = QStringLiteral("Booked Date");
    return nothingMissing(missing, QStringLiteral("Invalid Booking Record"));
}

bool frmKestalBooking::BookingDataIsDirty() const {
    const records::BookingRecord& a = record_;
    const records::BookingRecord& b = reference_;
    // The booking and host IDs are compared through Int32Of, the two dates through DatesEqual, and
    // the other fields directly.
    return Int32Of(a.BookingID) != Int32Of(b.BookingID) || a.CompanyID != b.CompanyID ||
           a.VisitorID != b.VisitorID || Int32Of(a.HostID) != Int32Of(b.HostID) ||
           a.VTID != b.VTID || !DatesEqual(a.BookedDate, b.BookedDate) ||
           !DatesEqual(a.BookedTime, b.BookedTime);
}

void frmKestalBooking::BookingFinish(bool close, bool save) {
    // Reads the controls first, so the dirty check sees what is on screen.
    BookingDataGet();
    const Outcome end = finishOutcome(
        BookingDataIsDirty(), save, [this] { return BookingDataValid(); },
        [this] { return BookingDataSave(); });
    // If the outcome is anything but Stay and a close was asked for, the window is only hidden.
    // Otherwise the record is shown again.
    if (end != Outcome::Stay && close) {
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
    // Only a successful save reaches this point. The reference becomes the saved record, so the
    // window is clean again, and dataChanged_ tells the caller that something was written.
    reference_ = record_;
    dataChanged_ = true;
    return true;
}

} // namespace kestal

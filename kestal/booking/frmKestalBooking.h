#pragma once
// The window a future visit is booked with: company, visitor, host and visit type from the
// shared lookups, and the booked date and time. It adds a booking (BookingID Null) or
// corrects one. It never unloads itself: every way out hides it, and the caller reads
// BookingID and DataChanged.
//
// A new booking may be dated from today to 120 days ahead; an edited booking cannot move
// before its stored date, which it may keep even when that date has passed.

#include "BookingRecords.h"
#include "KestalEntryWindow.h"

class QGroupBox;
class QLabel;
class QPushButton;

namespace forms {
class DateInput;
class PictureBox;
class TimeInput;
} // namespace forms

namespace kestal {

class frmKestalBooking : public KestalEntryWindow {
    Q_OBJECT

public:
    // The days ahead a booking can be made for.
    static constexpr int kDaysAhead = 120;

    // Initialisation and load: the lists of hosts and visit types are read here.
    explicit frmKestalBooking(QWidget* parent = nullptr);
    ~frmKestalBooking() override;

    kv::Value BookingID() const { return bookingIDProperty_; }
    // Null prepares a new booking; a key loads that booking.
    void setBookingID(const kv::Value& key);
    bool DataChanged() const { return dataChanged_; }
    void setDataChanged(bool on) { dataChanged_ = on; }

    const records::BookingRecord& record() const { return record_; }

    // Controls, under the names the window gives them (also their object names).
    forms::DateInput* tdtTime() const { return tdtTime_; }
    forms::TimeInput* ttmTime() const { return ttmTime_; }
    QLabel* lblTime() const { return lblTime_; }
    forms::PictureBox* imgSnapshot() const { return imgSnapshot_; }
    QPushButton* cmdSnapshot() const { return cmdSnapshot_; }

    QString WindowCaption() const;

    void BookingDataNew();
    void BookingDataLoad(const kv::Value& key);
    void BookingDataShow();
    void BookingDataGet();
    bool BookingDataValid();
    bool BookingDataIsDirty() const;
    void BookingFinish(bool close, bool save);
    bool BookingDataSave();

    // Equal when both name the same second; Null stands for 1 January 1900.
    static bool DatesEqual(const kv::Value& a, const kv::Value& b);

protected:
    void finish(bool close, bool save) override { BookingFinish(close, save); }

private:
    void UIBuild();
    void LoadSetup();
    void visitorPicked();
    void clearSnapshot();
    void updateClearButton();

    records::BookingRecord record_;
    records::BookingRecord reference_;
    kv::Value bookingIDProperty_ = kv::Value::null();
    bool dataChanged_ = false;

    forms::DateInput* tdtTime_ = nullptr;
    forms::TimeInput* ttmTime_ = nullptr;
    QLabel* lblTime_ = nullptr;
    QGroupBox* fmeSnapshot_ = nullptr;
    forms::PictureBox* imgSnapshot_ = nullptr;
    QPushButton* cmdSnapshot_ = nullptr;
};

} // namespace kestal

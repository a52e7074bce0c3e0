#pragma once
// The window a visitor is signed in with: company, visitor, host and visit type from the
// shared lookups, a vehicle registration, the times in and out, the visitor's snapshot,
// and OK / Cancel. It adds a visit (VisitID Null), corrects one (a key), shows an archived
// one read-only, or signs a booked visitor in (BookingID). It never unloads itself: every
// way out hides it, and the caller reads VisitID, DataChanged and BadgePrinted.
//
// The window keeps the record being edited and a reference copy taken at load and at each
// save; "changed" is the difference between the two.

#include "KestalEntryWindow.h"
#include "VisitRecords.h"

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace forms {
class DateInput;
class PictureBox;
class TimeInput;
} // namespace forms

namespace kestal {

class frmKestalVisit : public KestalEntryWindow {
    Q_OBJECT

public:
    // Initialisation and load: the lists of hosts and visit types are read here.
    explicit frmKestalVisit(QWidget* parent = nullptr);
    ~frmKestalVisit() override;

    kv::Value VisitID() const { return visitIDProperty_; }
    // Null prepares a new visit; a key loads that visit and its visitor's picture.
    void setVisitID(const kv::Value& key);
    kv::Value BookingID() const { return bookingIDProperty_; }
    // Prepares a new visit filled from the booking, deleted when the visit is saved.
    void setBookingID(const kv::Value& key);
    bool DataChanged() const { return dataChanged_; }
    void setDataChanged(bool on) { dataChanged_ = on; }
    bool BadgePrinted() const { return badgePrinted_; }
    void setBadgePrinted(bool on) { badgePrinted_ = on; }

    const records::VisitRecord& record() const { return record_; }
    bool SnapshotPending() const { return snapshotPending_; }

    // Controls, under the names the window gives them (also their object names).
    QLineEdit* txtVehicleReg() const { return txtVehicleReg_; }
    forms::DateInput* tdtTime(int index) const { return tdtTime_.at(index); }
    forms::TimeInput* ttmTime(int index) const { return ttmTime_.at(index); }
    QLabel* lblTime(int index) const { return lblTime_.at(index); }
    QGroupBox* fmeSnapshot() const { return fmeSnapshot_; }
    forms::PictureBox* imgSnapshotStored() const { return imgStored_; }
    QLabel* imgSnapshotCaptured() const { return imgCaptured_; }
    QPushButton* cmdSnapshot(int index) const { return cmdSnapshot_.at(index); }

    QString WindowCaption() const;

    void VisitDataNew();
    void VisitDataLoad(const kv::Value& key);
    void VisitDataFromBooking(const kv::Value& key);
    void VisitDataShow();
    void VisitDataGet();
    bool VisitDataValid();
    bool VisitDataIsDirty() const;
    void VisitFinish(bool close, bool save);
    bool VisitDataSave();

    // The snapshot buttons: 0 "Clear", 1 "Capture", 2 "<<Store<<".
    void SnapshotClicked(int index);

protected:
    void finish(bool close, bool save) override { VisitFinish(close, save); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UIBuild();
    QWidget* UIBuildDetails();
    QGroupBox* UIBuildSnapshot();
    void LoadSetup();
    void LoadVisitorPicture();
    void visitorPicked();
    void updateClearButton();

    records::VisitRecord record_;
    records::VisitRecord reference_;
    kv::Value visitIDProperty_ = kv::Value::null();
    kv::Value bookingIDProperty_ = kv::Value::null();
    bool dataChanged_ = false;
    bool badgePrinted_ = false;
    bool snapshotPending_ = false;

    QLineEdit* txtVehicleReg_ = nullptr;
    std::array<forms::DateInput*, 2> tdtTime_{};
    std::array<forms::TimeInput*, 2> ttmTime_{};
    std::array<QLabel*, 2> lblTime_{};
    QGroupBox* fmeSnapshot_ = nullptr;
    forms::PictureBox* imgStored_ = nullptr;
    QLabel* imgCaptured_ = nullptr;
    std::array<QPushButton*, 3> cmdSnapshot_{};
};

} // namespace kestal

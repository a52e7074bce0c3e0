// The visit window's controls, their layout and tab order, the window's events and the
// snapshot buttons. The record routines are in frmKestalVisitData.cpp.

#include "frmKestalVisit.h"

#include "DataCombo.h"
#include "DateInput.h"
#include "PictureBox.h"
#include "ScreenTwips.h"
#include "TimeInput.h"
#include "mdlKestalPictureUtils.h"
#include "mdlKvKestalCamUtils.h"
#include "mdlKvTrueDBInputUtils.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kestal {

namespace {

// The file keeps registrations up to this length.
constexpr int kVehicleRegMax = 16;

// Both snapshot images use this size, so the stored and the captured picture show side by side at
// the same size.
QSize snapshotSize(const QWidget* w) {
    // The camera's preview size, 160 x 120 pixels at 96 dots per inch.
    return {kv::ui::twipsToPixelsX(w, 2400), kv::ui::twipsToPixelsY(w, 1800)};
}

} // namespace

// The controls must exist before LoadSetup, which configures the time boxes and the Capture
// button.
frmKestalVisit::frmKestalVisit(QWidget* parent)
    : KestalEntryWindow(KestalLookups::Host::Visit, parent) {
    setObjectName(QStringLiteral("frmKestalVisit"));
    UIBuild();
    LoadSetup();
}

frmKestalVisit::~frmKestalVisit() = default;

void frmKestalVisit::UIBuild() {
    // The lookups keep the addresses of these two fields. They stay valid because later loads
    // assign record_ in place rather than replacing the member.
    lookups()->bindRecord(&record_.CompanyID, &record_.VisitorID);
    // The lambda reads record_ each time it is called, so the rule follows whichever record is
    // loaded later.
    lookups()->setSelectAllowed([this] { return !record_.Archive; });
    connect(lookups(), &KestalLookups::visitorPicked, this, &frmKestalVisit::visitorPicked);

    auto* lower = new QHBoxLayout;
    lower->addWidget(UIBuildSnapshot());
    // The details take the stretch factor, so extra width goes to them and not to the fixed-size
    // snapshot frame.
    lower->addWidget(UIBuildDetails(), 1);
    addDetails(lower);

    // The keyboard path of a sign-in ends with the registration before OK; the rarer
    // snapshot buttons come after. The times are shown, never edited: the keyboard passes
    // them by.
    setKeyboardPath({txtVehicleReg_}, {cmdSnapshot_[1], cmdSnapshot_[2], cmdSnapshot_[0]});
    // Click focus keeps Tab from stopping on the read-only time boxes while a click can still
    // focus them.
    for (int i = 0; i < 2; ++i) {
        tdtTime_[i]->editor()->setFocusPolicy(Qt::ClickFocus);
        ttmTime_[i]->editor()->setFocusPolicy(Qt::ClickFocus);
    }
    resize(kv::ui::twipsToPixelsX(this, 10400), kv::ui::twipsToPixelsY(this, 7600));
}

QWidget* frmKestalVisit::UIBuildDetails() {
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    auto* label6 = new QLabel(QStringLiteral("Vehicle &Reg:"), box);
    label6->setObjectName(QStringLiteral("Label6"));
    txtVehicleReg_ = new QLineEdit(box);
    txtVehicleReg_->setObjectName(QStringLiteral("txtVehicleReg"));
    txtVehicleReg_->setMaxLength(kVehicleRegMax);
    txtVehicleReg_->installEventFilter(this);
    // The buddy lets the "&R" shortcut in the label move focus to the registration.
    label6->setBuddy(txtVehicleReg_);
    grid->addWidget(label6, 0, 0);
    grid->addWidget(txtVehicleReg_, 0, 1, 1, 2);

    // Index 0 is the time in and index 1 the time out, in the arrays, the object names and the
    // grid rows 1 and 2.
    const std::array<const char*, 2> captions = {"Time In:", "Time Out:"};
    for (int i = 0; i < 2; ++i) {
        lblTime_[i] = new QLabel(QString::fromUtf8(captions[i]), box);
        lblTime_[i]->setObjectName(QStringLiteral("lblTime(%1)").arg(i));
        tdtTime_[i] = new forms::DateInput(box);
        tdtTime_[i]->setObjectName(QStringLiteral("tdtTime(%1)").arg(i));
        ttmTime_[i] = new forms::TimeInput(box);
        ttmTime_[i]->setObjectName(QStringLiteral("ttmTime(%1)").arg(i));
        grid->addWidget(lblTime_[i], i + 1, 0);
        grid->addWidget(tdtTime_[i], i + 1, 1);
        grid->addWidget(ttmTime_[i], i + 1, 2);
    }
    // The empty row below the times takes the spare height, keeping the fields at the top.
    grid->setRowStretch(3, 1);
    return box;
}

QGroupBox* frmKestalVisit::UIBuildSnapshot() {
    fmeSnapshot_ = new QGroupBox(QStringLiteral("Snapshot"), this);
    fmeSnapshot_->setObjectName(QStringLiteral("fmeSnapshot"));
    auto* grid = new QGridLayout(fmeSnapshot_);
    // The stored picture is kept in a PictureBox. The captured one is a plain label whose pixmap
    // "<<Store<<" copies across.
    imgStored_ = new forms::PictureBox(fmeSnapshot_);
    imgStored_->setObjectName(QStringLiteral("imgSnapshot(0)"));
    imgStored_->setFixedSize(snapshotSize(this));
    imgCaptured_ = new QLabel(fmeSnapshot_);
    imgCaptured_->setObjectName(QStringLiteral("imgSnapshot(1)"));
    imgCaptured_->setFixedSize(snapshotSize(this));
    imgCaptured_->setScaledContents(true);
    imgCaptured_->setFrameShape(QFrame::StyledPanel);
    // A caption's position is also its button's index in cmdSnapshot_ and the case that
    // SnapshotClicked runs.
    const std::array<const char*, 3> captions = {"Clear", "Capture", "<<Store<<"};
    for (int i = 0; i < 3; ++i) {
        cmdSnapshot_[i] = new QPushButton(QString::fromUtf8(captions[i]), fmeSnapshot_);
        cmdSnapshot_[i]->setObjectName(QStringLiteral("cmdSnapshot(%1)").arg(i));
        connect(cmdSnapshot_[i], &QPushButton::clicked, this, [this, i] { SnapshotClicked(i); });
    }
    grid->addWidget(imgStored_, 0, 0);
    // Store sits between the two pictures; Clear goes under the stored one and Capture under the
    // captured one.
    grid->addWidget(cmdSnapshot_[2], 0, 1, Qt::AlignCenter);
    grid->addWidget(imgCaptured_, 0, 2);
    grid->addWidget(cmdSnapshot_[0], 1, 0);
    grid->addWidget(cmdSnapshot_[1], 1, 2);
    return fmeSnapshot_;
}

void frmKestalVisit::LoadSetup() {
    // VisitDataShow sets this again for each record, also taking the archive flag into account.
    cmdSnapshot_[1]->setEnabled(CameraPresent());
    for (int i = 0; i < 2; ++i) {
        kv::KvDateInputSetup(*tdtTime_[i], QStringLiteral("dd/mm/yy"), false, false);
        tdtTime_[i]->setReadOnly(true);
        kv::KvInputLockByField(nullptr, *tdtTime_[i]);
        kv::KvTimeInputSetup(*ttmTime_[i], QStringLiteral("hh:nn"), false);
        ttmTime_[i]->setReadOnly(true);
        kv::KvInputLockByField(nullptr, *ttmTime_[i]);
    }
    lookups()->LoadSetup();
}

// Letters typed into the registration become capitals; pasted text is kept as it is.
bool frmKestalVisit::eventFilter(QObject* watched, QEvent* event) {
    // Only a single lowercase ASCII letter is changed; other keys, accented letters and pasted
    // text reach the box as they are.
    if (watched == txtVehicleReg_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (text.size() == 1 && text.at(0) >= QLatin1Char('a') && text.at(0) <= QLatin1Char('z')) {
            QKeyEvent upper(QEvent::KeyPress, key->key(), key->modifiers(), text.toUpper(),
                            key->isAutoRepeat(), ushort(key->count()));
            // The new event passes this filter again, but its text is no longer lowercase, so it
            // goes straight through. Returning true drops the original key.
            QCoreApplication::sendEvent(txtVehicleReg_, &upper);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmKestalVisit::SnapshotClicked(int index) {
    switch (index) {
    case 0:
        // Clearing acts at once on the visitor chosen in the lookup; nothing is pending afterwards
        // for a save to store.
        if (AskClearStoredSnapshot()) {
            snapshotPending_ = false;
            imgStored_->setPicture(QImage());
            KestalVisitorPictureDelete(lookups()->tcbVisit(1)->boundValue().toInt32());
        }
        break;
    case 1:
        LaunchImageCapture(this, imgCaptured_);
        break;
    case 2:
        // The copied picture is only written by VisitDataSave. If nothing was captured, the stored
        // box becomes empty and Clear is disabled.
        snapshotPending_ = true;
        imgStored_->setPicture(imgCaptured_->pixmap().toImage());
        break;
    default:
        // An unknown index changes nothing, so the Clear button is left as it is.
        return;
    }
    updateClearButton();
}

void frmKestalVisit::visitorPicked() {
    // The lookup's bound value is used because record_ is only read back from the controls in
    // VisitDataGet.
    KestalVisitorPictureLoad(lookups()->tcbVisit(1)->boundValue().toInt32(), *imgStored_, true);
    updateClearButton();
}

void frmKestalVisit::LoadVisitorPicture() {
    KestalVisitorPictureLoad(record_.VisitorID, *imgStored_, true);
    updateClearButton();
}

void frmKestalVisit::updateClearButton() {
    // Clear is available only while the stored box holds a picture.
    cmdSnapshot_[0]->setEnabled(!imgStored_->Picture().isNull());
}

} // namespace kestal

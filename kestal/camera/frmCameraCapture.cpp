/*
 * Runs the image-capture dialog: a live camera preview beside a label that holds the grabbed
 * frame, with Capture, OK and Cancel buttons. Capture stays disabled until CameraAvailable is
 * called, and OK stays disabled until a capture has run. Each capture saves a frame to a temporary
 * bitmap, loads it into the label and deletes the file. OK and Cancel only set Cancelled and hide
 * the window, so the launcher can still read HasCaptureImage, Cancelled and CaptureImage before
 * unloading it.
 */
#include "frmCameraCapture.h"

#include "CaptureWindow.h"
#include "Prompter.h"
#include "ScreenTwips.h"
#include "mdlKestalMain.h"
#include "mdlKvBaseFileUtils.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>

namespace kestal {

namespace {

// Places a control by its twips rectangle (left, top, width, height).
void place(QWidget* w, int left, int top, int width, int height) {
    using kv::ui::twipsToPixelsX;
    using kv::ui::twipsToPixelsY;
    w->setGeometry(twipsToPixelsX(w, left), twipsToPixelsY(w, top), twipsToPixelsX(w, width),
                   twipsToPixelsY(w, height));
}

} // namespace

frmCameraCapture::frmCameraCapture(QWidget* owner)
    : CameraForm(owner, QStringLiteral("Kestal - Image Capture"), false) {
    setObjectName(QStringLiteral("frmCameraCapture"));
    setWindowTitle(QStringLiteral("Tollan - Image Capture"));
    setFixedSize(kv::ui::twipsToPixelsX(this, 6555), kv::ui::twipsToPixelsY(this, 2535));
    // The window has no menu bar of its own; a throwaway one is measured so MenuHeight holds a
    // real menu height for the sizing code in the camera utilities.
    MenuHeight = QMenuBar().sizeHint().height();

    imgCapture_ = new QLabel(this);
    imgCapture_->setObjectName(QStringLiteral("imgCapture"));
    imgCapture_->setScaledContents(true);
    place(imgCapture_, 4005, 0, 2490, 1905);

    cmdCapture_ = new QPushButton(QStringLiteral(">> Capture >>"), this);
    cmdCapture_->setObjectName(QStringLiteral("cmdCapture"));
    // Capture is enabled only by CameraAvailable, and OK only after a capture.
    cmdCapture_->setEnabled(false);
    place(cmdCapture_, 2565, 2025, 1275, 465);

    cmdOK_ = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setDefault(true);
    cmdOK_->setEnabled(false);
    place(cmdOK_, 3870, 2025, 1275, 465);

    cmdCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    place(cmdCancel_, 5220, 2025, 1275, 465);

    connect(cmdCapture_, &QPushButton::clicked, this, &frmCameraCapture::cmdCapture_Click);
    connect(cmdOK_, &QPushButton::clicked, this, &frmCameraCapture::cmdOK_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &frmCameraCapture::cmdCancel_Click);

    HasCaptureImage = false;
    Cancelled = false;
    // Runs last, once every control exists and both flags are cleared.
    Form_Load(false);
}

QPixmap frmCameraCapture::CaptureImage() const {
    // Before a capture, callers get a null pixmap rather than whatever the label holds.
    return HasCaptureImage ? imgCapture_->pixmap() : QPixmap();
}

void frmCameraCapture::CameraAvailable() {
    cmdCapture_->setEnabled(true);
}

void frmCameraCapture::cmdCapture_Click() {
    const kv::Value temp = kv::KvGetTempFileName(QStringLiteral("KSL"), true);
    // A null temp name leaves the path empty.
    const QString path = temp.isNull() ? QString() : temp.toText();
    QPixmap frame;
    // A frame the service wrote but no reader can take back is as lost as one not written.
    if (CapWnd && CapWnd->FileSaveDIB(path) && frame.load(path, "BMP"))
        imgCapture_->setPixmap(frame);
    else
        kv::MsgBox(QStringLiteral("Problem capturing image"), kv::MsgButtons::OK,
                   kv::MsgIcon::Information, AppTitle());
    // The temporary bitmap is removed whether or not the capture worked, so only the label keeps
    // the frame.
    if (!path.isEmpty() && QFileInfo::exists(path))
        kv::KvEraseFile(path);
    HasCaptureImage = true;
    cmdOK_->setEnabled(true);
}

void frmCameraCapture::cmdOK_Click() {
    Cancelled = false;
    // Hiding rather than closing ends the launcher's modal exec() while the window and its picture
    // stay readable.
    hide();
}

void frmCameraCapture::cmdCancel_Click() {
    Cancelled = true;
    hide();
}

void frmCameraCapture::reject() {
    // Routed through Cancel so Escape sets Cancelled and hides, instead of running QDialog's own
    // rejection.
    cmdCancel_Click();
}

// The window stays loaded so that whoever showed it can still read it.
void frmCameraCapture::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window from closing; Cancel then hides it.
    event->ignore();
    cmdCancel_Click();
}

} // namespace kestal

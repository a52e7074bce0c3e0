/*
 * Shared load, status and unload behaviour for the camera windows. A file-level pointer records
 * the window whose Form_Load ran last; the status callback uses it to retitle that window.
 * Form_Load checks for a camera, lets the derived window react, creates a 160 by 120 preview
 * inside clientArea, connects the preferred device and installs the callback. Form_Unload removes
 * the callback, disconnects and deletes the preview, and clears the pointer only if it still names
 * this window. The destructor runs Form_Unload again, which does nothing the second time because
 * CapWnd is then null.
 */
#include "CameraForm.h"

#include "CaptureWindow.h"
#include "Prompter.h"
#include "mdlKestalMain.h"
#include "mdlKvKestalCamUtils.h"

#include <QGuiApplication>
#include <QScreen>

namespace kestal {

namespace {

CameraForm* currentCameraWindow = nullptr;

// The capture service reports here on the window thread, while the preview runs.
int cameraStatus(capture::CaptureWindow*, qint32 status, const QString& text) {
    // No status and preview-on are ignored. A stop shows its text, cut to 256 characters, in a
    // message box. Any other status becomes the window title.
    switch (status) {
    case capture::StatusNone:
    case capture::StatusPreviewOn:
        break;
    case capture::StatusStopped:
    case capture::StatusStoppedError:
        kv::MsgBox(text.left(256), kv::MsgButtons::OK, kv::MsgIcon::Information, AppTitle());
        break;
    default:
        if (currentCameraWindow)
            currentCameraWindow->setWindowTitle(text);
        break;
    }
    return 1;
}

} // namespace

CameraForm::CameraForm(QWidget* owner, const QString& captureWindowName, bool doFormResize)
    : QDialog(owner), DoFormResize(doFormResize), captureWindowName_(captureWindowName) {
    // The controls sit at fixed places in twips; a desktop's larger default font would cut
    // their captions.
    setFont(QFont(QStringLiteral("Arial"), 8));
}

CameraForm::~CameraForm() {
    Form_Unload();
}

CameraForm* CameraForm::current() {
    return currentCameraWindow;
}

void CameraForm::Form_Load(bool updateMenus) {
    // The pointer is set before the hardware check, so a window without a camera still becomes
    // current.
    currentCameraWindow = this;
    if (!CameraPresent()) {
        kv::MsgBox(QStringLiteral("No camera hardware detected"), kv::MsgButtons::OK,
                   kv::MsgIcon::Critical, AppTitle());
        return;
    }
    CameraAvailable();
    CapWnd = capture::capCreateCaptureWindow(captureWindowName_, clientArea(), 0, 0, 160, 120);
    if (!CapWnd) {
        kv::MsgBox(QStringLiteral("ERROR: Could not create preview window"), kv::MsgButtons::OK,
                   kv::MsgIcon::Critical, AppTitle());
        return;
    }
    if (ConnectCamera(*this, GetPreferredDevice(), updateMenus)) {
        SetPreviewFormat(*this);
        CapWnd->SetCallbackOnStatus(cameraStatus);
    } else {
        kv::MsgBox(QStringLiteral("ERROR: Could not connect to camera driver"), kv::MsgButtons::OK,
                   kv::MsgIcon::Information, AppTitle());
    }
}

void CameraForm::Form_Unload() {
    if (CapWnd) {
        // The callback is removed before disconnecting, so no status arrives while the preview is
        // being destroyed.
        CapWnd->SetCallbackOnStatus(nullptr);
        CapWnd->DriverDisconnect();
        delete CapWnd;
        CapWnd = nullptr;
    }
    if (currentCameraWindow == this)
        currentCameraWindow = nullptr;
}

void CameraForm::Form_Resize() {
    capture::CaptureStatus status;
    // The preview is moved only while the capture service still answers a status query.
    if (CapWnd && CapWnd->GetStatus(status))
        CapWnd->move(0, 0);
}

void CameraForm::UpdateDriverMenus(qint16, bool) {}

void CameraForm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Form_Resize();
}

void CameraForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centres the window only on its first show, so a window the user has moved stays there when
    // shown again.
    if (centred_)
        return;
    centred_ = true;
    // Centres on the owner's screen, or on the primary screen when there is no owner.
    const QScreen* screen =
        parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

} // namespace kestal

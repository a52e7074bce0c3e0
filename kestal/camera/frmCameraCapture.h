#pragma once
// The image-capture window: the live preview on the left, the grabbed frame on the right;
// Capture grabs (again, if wanted), OK hands the frame back, Cancel and the close box
// give nothing. It only ever hides: the launcher reads it and unloads it.

#include "CameraForm.h"

#include <QPixmap>

class QLabel;
class QPushButton;

namespace kestal {

class frmCameraCapture : public CameraForm {
    Q_OBJECT

public:
    explicit frmCameraCapture(QWidget* owner = nullptr);

    bool HasCaptureImage = false;
    bool Cancelled = false;
    // The picture shown in imgCapture; null while nothing was captured.
    QPixmap CaptureImage() const;

    QLabel* imgCapture() const { return imgCapture_; }
    QPushButton* cmdCapture() const { return cmdCapture_; }
    QPushButton* cmdOK() const { return cmdOK_; }
    QPushButton* cmdCancel() const { return cmdCancel_; }

    void cmdCapture_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    // Escape, like the close box, is Cancel.
    void reject() override;

protected:
    void CameraAvailable() override;
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* imgCapture_;
    QPushButton* cmdCapture_;
    QPushButton* cmdOK_;
    QPushButton* cmdCancel_;
};

} // namespace kestal

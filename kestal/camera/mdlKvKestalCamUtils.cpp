#include "mdlKvKestalCamUtils.h"

namespace kestal {

void LaunchImageCapture(QWidget*, QLabel*) {}
void LaunchCameraConfig(QWidget*) {}
bool CameraPresent() {
    return false;
}
std::optional<QStringList> GetCameraDevices() {
    return std::nullopt;
}
bool ConnectCamera(CameraForm&, qint16, bool) {
    return false;
}
void ResizeCaptureWindow(CameraForm&) {}
std::optional<capture::VideoFormat> GetVideoFormat(CameraForm&) {
    return std::nullopt;
}
bool SetPreviewFormat(CameraForm&) {
    return false;
}
qint16 GetPreferredDevice() {
    return 0;
}
void SetPreferredDevice(qint16) {}

} // namespace kestal

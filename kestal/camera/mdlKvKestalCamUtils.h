#pragma once
// The camera's shared steps: the device list, connecting a camera window to a driver with
// the forced preview format, sizing the window around the preview, the preferred device in
// the machine settings, and the two launchers the other windows call.

#include "CaptureTypes.h"

#include <QStringList>
#include <QtGlobal>
#include <optional>

class QLabel;
class QWidget;

namespace kestal {

class CameraForm;

// Shows the image-capture window modally (owned by owner when given); when the user took
// a picture and pressed OK, target shows it. Without a camera, says so and shows nothing.
void LaunchImageCapture(QWidget* owner, QLabel* target);
void LaunchCameraConfig(QWidget* owner = nullptr);

// True when at least one driver slot describes a camera.
bool CameraPresent();
// One description per slot that has one ("name" or "name version"), in slot order; the
// position in this list, not the slot, is the index ConnectCamera takes. Nullopt when none.
std::optional<QStringList> GetCameraDevices();

bool ConnectCamera(CameraForm& form, qint16 index, bool updateMenus);
void ResizeCaptureWindow(CameraForm& form);
std::optional<capture::VideoFormat> GetVideoFormat(CameraForm& form);
// Forces the preview format (160 x 120, 16-bit RGB) on the connected driver.
bool SetPreviewFormat(CameraForm& form);

// The device index kept in the machine settings: 0 to 9, anything else reads as 0.
qint16 GetPreferredDevice();
// Stores index when it is 0 to 9; ignores anything else.
void SetPreferredDevice(qint16 index);

} // namespace kestal

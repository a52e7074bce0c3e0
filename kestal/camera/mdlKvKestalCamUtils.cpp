/*
 * Ties the camera windows to the capture driver layer. GetCameraDevices builds the device list
 * from the driver slots, and CameraPresent and both launchers depend on it. A launcher creates its
 * window, runs it modally, reads any result and then unloads it. ConnectCamera is the path to a
 * live preview: it connects the driver, reads its caps, updates the menus, starts the preview and
 * then sizes the window through ResizeCaptureWindow. The preferred device is kept as text under
 * the Kestal/Camera settings in the local-machine hive.
 */
#include "mdlKvKestalCamUtils.h"

#include "CaptureDriver.h"
#include "CaptureWindow.h"
#include "ErrObject.h"
#include "Prompter.h"
#include "RegistryUtils.h"
#include "frmCameraCapture.h"
#include "frmCameraConfig.h"
#include "mdlKestalMain.h"
#include "mdlKvBaseErrorUtils.h"

#include <QLabel>
#include <memory>

namespace kestal {

namespace {

const QString SettingsApp = QStringLiteral("Kestal");
const QString CameraSection = QStringLiteral("Camera");
const QString PreferredDeviceValue = QStringLiteral("PreferredDevice");
constexpr int DescriptionChars = 128;
constexpr int PreviewRateMs = 66;

// What a fixed 128-character buffer with a terminating NUL would have kept.
QString fromBuffer(const QString& text) {
    const qsizetype nul = text.indexOf(QChar(0));
    // Example: "Cam\0junk" has its NUL at 3 and becomes "Cam"; a 200-character name with no NUL is
    // cut to 127 characters, one fewer than the buffer, leaving room for the NUL.
    return text.left(qMin<qsizetype>(nul < 0 ? text.size() : nul, DescriptionChars - 1));
}

void noCamera() {
    kv::MsgBox(QStringLiteral("There are no camera devices connected to configure."),
               kv::MsgButtons::OK, kv::MsgIcon::Information, AppTitle());
}

} // namespace

void LaunchImageCapture(QWidget* owner, QLabel* target) {
    try {
        if (!CameraPresent()) {
            noCamera();
            return;
        }
        auto form = std::make_unique<frmCameraCapture>(owner);
        // exec() returns once the window hides itself; the window is still alive, so its flags and
        // picture can be read.
        form->exec();
        if (form->HasCaptureImage && !form->Cancelled && target)
            target->setPixmap(form->CaptureImage());
        // Form_Unload runs before the unique_ptr deletes the window.
        form->Form_Unload();
    } catch (const std::exception& e) {
        // Errors are reported under the routine's name instead of escaping to the caller.
        kv::ERRNotify(kv::ErrObject::fromException(e, SettingsApp),
                      QStringLiteral("LaunchImageCapture"));
    }
}

void LaunchCameraConfig(QWidget* owner) {
    try {
        if (!CameraPresent()) {
            noCamera();
            return;
        }
        auto form = std::make_unique<frmCameraConfig>(owner);
        form->exec();
        form->Form_Unload();
    } catch (const std::exception& e) {
        kv::ERRNotify(kv::ErrObject::fromException(e, SettingsApp),
                      QStringLiteral("LaunchCameraConfig"));
    }
}

bool CameraPresent() {
    // Builds the whole device list just to see whether it is empty.
    return GetCameraDevices().has_value();
}

std::optional<QStringList> GetCameraDevices() {
    QStringList devices;
    for (int slot = 0; slot < capture::DriverSlotCount; ++slot) {
        QString name;
        QString version;
        if (!capture::GetDriverDescription(slot, name, version))
            continue;
        name = fromBuffer(name);
        version = fromBuffer(version);
        // Example: "Cam" and "1.0" give "Cam 1.0"; "Cam" with no version gives "Cam"; a version
        // without a name gives "", and that slot is skipped.
        const QString description =
            !name.isEmpty() && !version.isEmpty() ? name + QLatin1Char(' ') + version : name;
        if (!description.isEmpty())
            devices.append(description);
    }
    if (devices.isEmpty())
        return std::nullopt;
    return devices;
}

bool ConnectCamera(CameraForm& form, qint16 index, bool updateMenus) {
    capture::CaptureWindow* cap = form.CapWnd;
    if (!cap || !cap->DriverConnect(index))
        return false;
    capture::DriverCaps caps;
    // A driver that connects but gives no caps counts as a failure, and the preview is never
    // started.
    if (!cap->DriverGetCaps(caps))
        return false;
    if (updateMenus)
        form.UpdateDriverMenus(index, caps.hasSourceDialog);
    // The preview starts after the menus are updated and before the window is sized, so the size
    // comes from the connected driver.
    cap->PreviewRate(PreviewRateMs);
    cap->Preview(true);
    ResizeCaptureWindow(form);
    return true;
}

void ResizeCaptureWindow(CameraForm& form) {
    capture::CaptureStatus status;
    if (form.CapWnd && form.CapWnd->GetStatus(status)) {
        // Example: a 160 x 120 image with borders of 4, a caption of 20 and a menu of 22 gives a
        // form of 168 x 170; the capture window itself gets exactly 160 x 120.
        if (form.DoFormResize)
            form.resize(status.imageWidth + 2 * form.XBorder,
                        status.imageHeight + 2 * form.YBorder + form.CaptionHeight +
                            form.MenuHeight);
        form.CapWnd->resize(status.imageWidth, status.imageHeight);
    }
    // Runs even when the status could not be read.
    form.Form_Resize();
}

std::optional<capture::VideoFormat> GetVideoFormat(CameraForm& form) {
    // A driver reporting a format size below 1 yields nullopt without its format being read.
    if (!form.CapWnd || form.CapWnd->GetVideoFormatSize() < 1)
        return std::nullopt;
    capture::VideoFormat format;
    if (!form.CapWnd->GetVideoFormat(format))
        return std::nullopt;
    return format;
}

bool SetPreviewFormat(CameraForm& form) {
    std::optional<capture::VideoFormat> format = GetVideoFormat(form);
    // Only a format with a positive height and width is changed; otherwise false comes back
    // without the driver being touched.
    if (!format || format->height <= 0 || format->width < 1)
        return false;
    format->width = 160;
    format->height = 120;
    format->planes = 1;
    format->bitCount = 16;
    format->compression = capture::CompressionRgb;
    format->imageSize = 0;
    // mid(0, 1) keeps at most the first colour entry.
    format->colours = format->colours.mid(0, 1);
    const bool set = form.CapWnd->SetVideoFormat(*format);
    // The window is resized to whatever status the driver now reports, whether or not the format
    // was accepted.
    ResizeCaptureWindow(form);
    return set;
}

qint16 GetPreferredDevice() {
    brindle::RegistryUtils reg;
    const kv::Value stored(reg.GetREGSetting(SettingsApp, CameraSection, PreferredDeviceValue,
                                             QStringLiteral("0"), brindle::kvlRegHiveLocalMachine));
    if (!stored.isNumeric())
        return 0;
    const double device = stored.toDouble();
    // Example: "3" reads as 3, while "12", "-1" or non-numeric text all read as 0.
    if (device < 0 || device > 9)
        return 0;
    return static_cast<qint16>(stored.toInt32());
}

void SetPreferredDevice(qint16 index) {
    // Same 0-to-9 range that GetPreferredDevice accepts on reading.
    if (index < 0 || index > 9)
        return;
    brindle::RegistryUtils reg;
    reg.SetREGSetting(SettingsApp, CameraSection, PreferredDeviceValue, QString::number(index),
                      brindle::kvlRegHiveLocalMachine);
}

} // namespace kestal

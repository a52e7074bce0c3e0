#pragma once
// What the image-capture and camera-configuration windows share: the capture window at the
// top left of the client area, the measures used to fit the window around it, the load
// sequence that connects the preferred camera, and the unload that lets it go.

#include <QDialog>

namespace capture {
class CaptureWindow;
}

namespace kestal {

class CameraForm : public QDialog {
    Q_OBJECT

public:
    ~CameraForm() override;

    // The preview child; nullptr when there is none.
    capture::CaptureWindow* CapWnd = nullptr;
    // What the window's size holds beside the preview. Qt sizes a window by its client
    // area, the window manager draws caption and borders outside it, so only a menu bar
    // counts.
    int MenuHeight = 0;
    int CaptionHeight = 0;
    int XBorder = 0;
    int YBorder = 0;
    // Whether the window fits itself around the preview when the format changes.
    bool DoFormResize = false;

    // Keeps the preview at the top left of the client area.
    void Form_Resize();
    // The connection step for windows with driver menus; the others have nothing to show.
    virtual void UpdateDriverMenus(qint16 index, bool hasSourceDialog);
    // Removes the status callback, disconnects and destroys the preview. Safe to repeat.
    void Form_Unload();

    // The camera window loaded now, if any: where status news goes.
    static CameraForm* current();

protected:
    CameraForm(QWidget* owner, const QString& captureWindowName, bool doFormResize);

    // The load sequence; derived windows call it once their controls exist. Windows with
    // driver menus connect with updateMenus.
    void Form_Load(bool updateMenus);
    // What a window does when a camera is present, before the preview is made.
    virtual void CameraAvailable() = 0;
    // The widget whose top left is the client area's origin.
    virtual QWidget* clientArea() { return this; }

    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QString captureWindowName_;
    bool centred_ = false;
};

} // namespace kestal

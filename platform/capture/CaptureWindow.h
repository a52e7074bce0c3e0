#pragma once
// The capture window: a child window that connects to one driver, shows its preview at a
// set rate, saves the frame on show as a bitmap file and reports what happens through a
// status callback. Every request a program sends it is a member named after that request;
// each answers true when it was carried out.
//
// Frames are read by a timer on the window's own thread and never block it, so a camera
// that stops sending leaves the window responsive.

#include "CaptureDriver.h"
#include "CaptureTypes.h"

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>

class QTimer;

namespace capture {

class CaptureWindow : public QWidget {
    Q_OBJECT

public:
    // Receives the window, a Status number and its text; the answer is not used.
    using StatusCallback = std::function<int(CaptureWindow*, qint32, const QString&)>;

    CaptureWindow(const QString& windowName, QWidget* parent);
    ~CaptureWindow() override;

    // index counts the drivers present in slot order, not the slots.
    bool DriverConnect(int index);
    bool DriverDisconnect();
    bool DriverGetCaps(DriverCaps& caps) const;
    bool GetStatus(CaptureStatus& status) const;
    // Bytes of the current format's header and colour table; 0 when not connected.
    qint32 GetVideoFormatSize() const;
    bool GetVideoFormat(VideoFormat& format) const;
    // Uncompressed RGB at 16, 24 or 32 bits per pixel; frames then arrive at its size.
    bool SetVideoFormat(const VideoFormat& format);
    bool PreviewRate(int milliseconds);
    bool Preview(bool on);
    // A dialog of the device's own settings, changed while the preview runs.
    bool DlgVideoSource();
    // The preview format is fixed by the program, so no driver here offers this dialog.
    bool DlgVideoFormat();
    // The frame on show as a 24-bit bitmap file; false when there is none yet.
    bool FileSaveDIB(const QString& path);
    // An empty callback removes the one set.
    bool SetCallbackOnStatus(StatusCallback callback);

    bool isConnected() const { return stream_ != nullptr; }
    // Why the last connection failed or the device stopped, as shown in the window.
    QString problem() const { return problem_; }
    QImage currentFrame() const { return frame_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void previewTick();
    void report(qint32 status, const QString& text);

    // Shared with an open source dialog, which may outlive the connection.
    std::shared_ptr<Stream> stream_;
    int driverIndex_ = -1;
    QTimer* previewTimer_;
    bool previewOn_ = false;
    bool lastReadFailed_ = false;
    qint32 bitCount_ = 24;
    qint64 framesShown_ = 0;
    QImage frame_;
    QString problem_;
    StatusCallback callback_;
};

// A new capture window, shown at once as a child of parent (at x, y with the given size).
CaptureWindow* capCreateCaptureWindow(const QString& windowName, QWidget* parent, int x, int y,
                                      int width, int height);

} // namespace capture

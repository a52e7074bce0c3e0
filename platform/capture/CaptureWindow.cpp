/*
 * Wraps one open driver stream in a widget. DriverConnect obtains a stream from a driver; a timer
 * then calls previewTick, which reads a frame, keeps it in frame_ and repaints. report passes each
 * notable event to the status callback. Most requests answer false until a stream is open. A lost
 * device makes previewTick drop the stream itself, so later requests fail the same way until
 * DriverConnect succeeds again.
 */
#include "CaptureWindow.h"

#include "ControlsDialog.h"

#include <QPainter>
#include <QTimer>

namespace capture {

CaptureWindow::CaptureWindow(const QString& windowName, QWidget* parent)
    : QWidget(parent), previewTimer_(new QTimer(this)) {
    setObjectName(QStringLiteral("CapWnd"));
    setWindowTitle(windowName);
    // paintEvent covers the whole rectangle, with the frame or with black, so Qt need not clear it
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // 66 ms gives roughly 15 previews a second until PreviewRate changes it.
    previewTimer_->setInterval(66);
    connect(previewTimer_, &QTimer::timeout, this, &CaptureWindow::previewTick);
}

CaptureWindow::~CaptureWindow() {
    // A program that forgets to disconnect must not keep the camera's light on.
    callback_ = nullptr;
    DriverDisconnect();
}

bool CaptureWindow::DriverConnect(int index) {
    // Any earlier stream is closed first, so a failed attempt leaves the window disconnected and
    // showing problem_ rather than the old camera.
    DriverDisconnect();
    auto driver = driverAt(index);
    if (!driver) {
        problem_ = QStringLiteral("No camera driver %1.").arg(index);
        update();
        return false;
    }
    QString why;
    stream_ = driver->open(why);
    if (!stream_) {
        problem_ = why;
        update();
        return false;
    }
    driverIndex_ = index;
    // Cleared so that the first failed read of this connection is reported, even if the last
    // connection ended in a run of failures.
    lastReadFailed_ = false;
    problem_.clear();
    frame_ = QImage();
    framesShown_ = 0;
    update();
    return true;
}

bool CaptureWindow::DriverDisconnect() {
    // The timer and the picture are cleared even with nothing connected; only the answer tells
    // whether a stream was closed.
    previewTimer_->stop();
    previewOn_ = false;
    frame_ = QImage();
    update();
    if (!stream_)
        return false;
    stream_.reset();
    driverIndex_ = -1;
    return true;
}

bool CaptureWindow::DriverGetCaps(DriverCaps& caps) const {
    if (!stream_)
        return false;
    caps = DriverCaps{};
    caps.deviceIndex = driverIndex_;
    // This is the same emptiness test showControlsDialog applies before it shows anything.
    caps.hasSourceDialog = !stream_->controls().isEmpty();
    caps.captureInitialized = true;
    return true;
}

bool CaptureWindow::GetStatus(CaptureStatus& status) const {
    if (!stream_)
        return false;
    // This is the size asked of the stream; a V4L2 device may deliver another size, which its
    // stream scales to this one.
    const QSize size = stream_->frameSize();
    status = CaptureStatus{};
    status.imageWidth = size.width();
    status.imageHeight = size.height();
    status.previewing = previewOn_;
    status.framesShown = framesShown_;
    return true;
}

qint32 CaptureWindow::GetVideoFormatSize() const {
    VideoFormat format;
    // colours is never filled here, so a connected window reports 40.
    return GetVideoFormat(format) ? format.storedSize() : 0;
}

bool CaptureWindow::GetVideoFormat(VideoFormat& format) const {
    if (!stream_)
        return false;
    const QSize size = stream_->frameSize();
    format = VideoFormat{};
    format.width = size.width();
    format.height = size.height();
    format.bitCount = static_cast<qint16>(bitCount_);
    // Rows are counted without padding: 320 x 240 at 24 bits gives 230400 bytes.
    format.imageSize = static_cast<quint32>(size.width() * size.height() * bitCount_ / 8);
    return true;
}

bool CaptureWindow::SetVideoFormat(const VideoFormat& format) {
    if (!stream_ || format.compression != CompressionRgb || format.planes != 1)
        return false;
    if (format.bitCount != 16 && format.bitCount != 24 && format.bitCount != 32)
        return false;
    // A negative height only says the rows run top-down.
    const QSize size(format.width, qAbs(format.height));
    if (size.isEmpty() || !stream_->setFrameSize(size))
        return false;
    // bitCount_ is read only by GetVideoFormat; the frames keep whatever format the stream
    // delivers.
    bitCount_ = format.bitCount;
    // The old frame has the old size, so the window stays black until the next tick brings a frame
    // of the new size.
    frame_ = QImage();
    update();
    return true;
}

bool CaptureWindow::PreviewRate(int milliseconds) {
    if (milliseconds < 1)
        return false;
    // setInterval on a running timer restarts it, so a new rate applies at once while previewing.
    previewTimer_->setInterval(milliseconds);
    return true;
}

bool CaptureWindow::Preview(bool on) {
    if (!stream_)
        return false;
    // Calling with true while already on restarts the timer and reports StatusPreviewOn again;
    // turning preview off is not reported.
    previewOn_ = on;
    if (on) {
        previewTimer_->start();
        report(StatusPreviewOn, QStringLiteral("Preview on"));
    } else {
        previewTimer_->stop();
    }
    return true;
}

bool CaptureWindow::DlgVideoSource() {
    if (!stream_)
        return false;
    // Blocks until the dialog closes, and the dialog keeps its own share of stream_.
    return showControlsDialog(stream_, this);
}

bool CaptureWindow::DlgVideoFormat() {
    return false;
}

bool CaptureWindow::FileSaveDIB(const QString& path) {
    if (frame_.isNull() || path.isEmpty())
        return false;
    // Answers what QImage::save answers, so a file that cannot be written gives false.
    return frame_.convertToFormat(QImage::Format_RGB888).save(path, "BMP");
}

bool CaptureWindow::SetCallbackOnStatus(StatusCallback callback) {
    callback_ = std::move(callback);
    return true;
}

void CaptureWindow::previewTick() {
    if (!stream_)
        return;
    QImage frame;
    QString why;
    switch (stream_->readFrame(frame, why)) {
    case ReadResult::Frame:
        // Only a full frame replaces the one on show; NotReady keeps the last picture and counts
        // nothing.
        frame_ = frame;
        ++framesShown_;
        // A frame after a run of failures ends that run, and the recovery is reported once as
        // StatusReading.
        if (lastReadFailed_) {
            lastReadFailed_ = false;
            report(StatusReading, QStringLiteral("Camera: reading pictures again"));
        }
        update();
        break;
    case ReadResult::NotReady:
        break;
    case ReadResult::Failed:
        // Said once per run of failures: the title bar is not a log.
        if (!lastReadFailed_) {
            lastReadFailed_ = true;
            report(StatusReadFailed, QStringLiteral("Camera: cannot read a picture (%1)").arg(why));
        }
        break;
    case ReadResult::Lost:
        // The stream is dropped before anyone hears of it, so a message box shown from the
        // callback cannot be followed by more reads of a device that is gone.
        stream_.reset();
        previewTimer_->stop();
        previewOn_ = false;
        problem_ = QStringLiteral("The camera was disconnected.");
        update();
        report(StatusStoppedError,
               QStringLiteral("The camera was disconnected (%1). Reconnect it and open this "
                              "window again.")
                   .arg(why));
        break;
    }
}

void CaptureWindow::report(qint32 status, const QString& text) {
    if (callback_) {
        const StatusCallback keep = callback_; // the callback may remove itself
        keep(this, status, text);
    }
}

// The frame is stretched to the widget ignoring aspect ratio; problem_ text is drawn only when
// there is no frame.
void CaptureWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!frame_.isNull()) {
        p.drawImage(rect(), frame_);
        return;
    }
    p.fillRect(rect(), Qt::black);
    if (!problem_.isEmpty()) {
        p.setPen(Qt::white);
        p.drawText(rect().adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap, problem_);
    }
}

// Under Qt's parent ownership the parent deletes the window; with a null parent the caller must
// delete it.
CaptureWindow* capCreateCaptureWindow(const QString& windowName, QWidget* parent, int x, int y,
                                      int width, int height) {
    auto* window = new CaptureWindow(windowName, parent);
    window->setGeometry(x, y, width, height);
    window->show();
    return window;
}

} // namespace capture

#pragma once
// The records a capture window hands out: what its driver can do, where the capture
// stands, and the video format as a device-independent bitmap header.

#include <QList>
#include <QtGlobal>

namespace capture {

// Driver slots a program may ask for, numbered from 0.
constexpr int DriverSlotCount = 9;

// What the connected driver offers. Programs here only read hasSourceDialog.
struct DriverCaps {
    qint32 deviceIndex = 0;
    bool hasOverlay = false;
    bool hasSourceDialog = false;
    bool hasFormatDialog = false;
    bool hasDisplayDialog = false;
    bool captureInitialized = false;
    bool suppliesPalettes = false;
};

struct CaptureStatus {
    qint32 imageWidth = 0;
    qint32 imageHeight = 0;
    bool previewing = false;
    qint64 framesShown = 0;
};

// Compression tag of uncompressed RGB pixels.
constexpr quint32 CompressionRgb = 0;

// Bitmap header of a video format: 40 bytes when stored, then the colour table.
struct VideoFormat {
    static constexpr qint32 HeaderBytes = 40;
    qint32 headerSize = HeaderBytes;
    qint32 width = 0;
    qint32 height = 0;
    qint16 planes = 1;
    qint16 bitCount = 24;
    quint32 compression = CompressionRgb;
    quint32 imageSize = 0;
    qint32 xPixelsPerMetre = 0;
    qint32 yPixelsPerMetre = 0;
    quint32 coloursUsed = 0;
    quint32 coloursImportant = 0;
    QList<quint32> colours;

    // Bytes of header and colour table, as the format-size message reports it.
    qint32 storedSize() const { return HeaderBytes + 4 * static_cast<qint32>(colours.size()); }
};

// Status numbers a capture window reports through its status callback. A program sorts
// them three ways: routine news to ignore (0 and 301), a summary worth a message box (511
// and 512: the device stopped), and anything else for the title bar.
enum Status : qint32 {
    StatusNone = 0,
    StatusPreviewOn = 301,
    StatusStopped = 511,
    StatusStoppedError = 512,
    StatusReadFailed = 1001,
    StatusReading = 1002,
};

} // namespace capture

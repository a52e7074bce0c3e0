/*
 * Draws the two starter images in code with QPainter and writes them as JPEG files into a picture
 * folder. writeFactoryPictures renders each image and saves it under its factory name. It then
 * copies that file to its working name, unless a working file already exists. Painting text on an
 * image needs a QGuiApplication, which main creates only for the create command.
 */
#include "FactoryPictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>

namespace kestaldb {

namespace {

// Shared palette: a light grey backdrop, a mid grey for the figure and the logo tile, and a dark
// ink for the border and text.
const QColor Backdrop(0xdd, 0xe1, 0xe6);
const QColor Figure(0x8a, 0x93, 0x9e);
const QColor Ink(0x33, 0x3d, 0x48);

// Sizes are in pixels, not points, so the text fits the fixed image sizes whatever the screen's
// resolution.
QFont labelFont(int pixelSize, bool bold) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

// One picture to write: the factory file name, the name of its working copy and the rendered
// image.
struct Picture {
    QString factory;
    QString working;
    QImage image;
};

} // namespace

QImage drawNoSnapshotPicture() {
    QImage img(160, 120, QImage::Format_RGB32);
    img.fill(Backdrop);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Figure);
    // Head and shoulders, cut off by the bottom edge as in a passport photograph.
    p.drawEllipse(QPointF(80, 44), 21, 24);
    // Two mirrored curves run from the bottom corners and meet at the neck point (80, 74); closing
    // the path joins them along the bottom edge at y = 120.
    QPainterPath shoulders;
    shoulders.moveTo(26, 120);
    shoulders.cubicTo(28, 84, 52, 74, 80, 74);
    shoulders.cubicTo(108, 74, 132, 84, 134, 120);
    shoulders.closeSubpath();
    p.drawPath(shoulders);
    p.setPen(Qt::white);
    p.setFont(labelFont(11, true));
    p.drawText(QRect(0, 96, 160, 20), Qt::AlignCenter, QStringLiteral("NO SNAPSHOT"));
    return img;
}

QImage drawCompanyLogoPlaceholder() {
    QImage img(200, 60, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Ink, 1));
    p.setBrush(Qt::NoBrush);
    // The half-pixel offset puts the 1-pixel border exactly on the outermost row and column,
    // instead of smearing it across two.
    p.drawRect(QRectF(0.5, 0.5, 199, 59));
    p.setPen(Qt::NoPen);
    p.setBrush(Figure);
    p.drawRoundedRect(QRectF(10, 10, 40, 40), 6, 6);
    p.setPen(Qt::white);
    p.setFont(labelFont(18, true));
    p.drawText(QRectF(10, 10, 40, 40), Qt::AlignCenter, QStringLiteral("Co"));
    p.setPen(Ink);
    p.setFont(labelFont(16, true));
    p.drawText(QRect(60, 8, 134, 26), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Company Logo"));
    p.setFont(labelFont(10, false));
    p.drawText(QRect(60, 32, 134, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("replace in Properties"));
    return img;
}

QString writeFactoryPictures(const QString& pictureFolder) {
    const QDir dir(pictureFolder);
    // mkpath(".") creates the folder with any missing parents, and it also succeeds when the
    // folder already exists.
    if (!dir.mkpath(QStringLiteral(".")))
        return QStringLiteral("cannot create the picture folder %1").arg(pictureFolder);
    const Picture pictures[] = {
        {QStringLiteral("DEF101.jpg"), QStringLiteral("DEF001.jpg"), drawNoSnapshotPicture()},
        {QStringLiteral("DEF102.jpg"), QStringLiteral("DEF002.jpg"), drawCompanyLogoPlaceholder()},
    };
    for (const Picture& pic : pictures) {
        const QString factory = dir.filePath(pic.factory);
        const QString working = dir.filePath(pic.working);
        // The factory file is always overwritten, at JPEG quality 92; a failure stops before any
        // later picture is written.
        if (!pic.image.save(factory, "JPG", 92))
            return QStringLiteral("cannot write %1").arg(factory);
        // A working copy already there is the site's own picture: it is kept.
        if (!QFileInfo::exists(working) && !QFile::copy(factory, working))
            return QStringLiteral("cannot write %1").arg(working);
    }
    // An empty string signals that both pictures and their working copies are in place.
    return QString();
}

} // namespace kestaldb

#include "HelpDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>

namespace helpdoc {
namespace {

constexpr int kResolution = 300;    // dots per inch of the layout and the PDF
constexpr qreal kBodyPoints = 10.5; // body text; headings scale from it
constexpr qreal kMarginMm = 18;
constexpr qreal kFooterMm = 8; // room under the text for the page number

// Loads every picture the guide names into the document, at most as wide as the text
// (screenshots are wider than an A4 column), and lists those that cannot be read.
QStringList placePictures(QTextDocument& doc, const QDir& folder, qreal textWidth) {
    QStringList missing;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            if (!format.isValid())
                continue;
            const QString name = format.name();
            const QImage image(folder.filePath(name));
            if (image.isNull()) {
                missing << name;
                continue;
            }
            doc.addResource(QTextDocument::ImageResource, QUrl(name), image);
            // Image sizes are in pixels of a 96 dots per inch screen, which the layout scales
            // to the printer's resolution: a screenshot keeps its screen size when it fits.
            const qreal width = std::min<qreal>(image.width(), textWidth * 96.0 / kResolution);
            format.setWidth(width);
            format.setHeight(image.height() * width / image.width());
            QTextCursor cursor(&doc);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
    }
    return missing;
}

QString titleOf(const QString& markdown) {
    for (const QString& line : markdown.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("# ")))
            return line.mid(2).trimmed();
    }
    return QString();
}

} // namespace

QString writePdf(const QString& markdownPath, const QString& pdfPath) {
    QFile source(markdownPath);
    if (!source.open(QIODevice::ReadOnly | QIODevice::Text))
        return QStringLiteral("cannot read %1").arg(markdownPath);
    const QString markdown = QString::fromUtf8(source.readAll());

    QPdfWriter writer(pdfPath);
    writer.setResolution(kResolution);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                     QPageLayout::Millimeter));
    writer.setTitle(titleOf(markdown));
    writer.setCreator(QStringLiteral("helpdoc"));

    const QRect page = writer.pageLayout().paintRectPixels(kResolution);
    const qreal footer = kFooterMm / 25.4 * kResolution;

    QTextDocument doc;
    QFont body(QStringLiteral("Liberation Sans"));
    body.setPointSizeF(kBodyPoints);
    doc.setDefaultFont(body);
    doc.setMarkdown(markdown);
    // Pictures are sized before the layout exists: a change to a laid-out document is
    // laid out again lazily, on a timer this tool never runs, leaving blank pages.
    const QStringList missing = placePictures(doc, QFileInfo(markdownPath).absoluteDir(),
                                              page.width() - 2 * doc.documentMargin());
    doc.documentLayout()->setPaintDevice(&writer);
    doc.setPageSize(QSizeF(page.width(), page.height() - footer));
    if (!missing.isEmpty())
        return QStringLiteral("pictures not found: %1").arg(missing.join(QStringLiteral(", ")));

    QPainter painter;
    if (!painter.begin(&writer))
        return QStringLiteral("cannot write %1").arg(pdfPath);
    const int pages = doc.pageCount();
    for (int n = 0; n < pages; ++n) {
        if (n > 0)
            writer.newPage();
        painter.save();
        const qreal top = n * doc.pageSize().height();
        painter.translate(0, -top);
        doc.drawContents(&painter, QRectF(0, top, page.width(), doc.pageSize().height()));
        painter.restore();
        painter.setFont(body);
        painter.drawText(QRectF(0, page.height() - footer, page.width(), footer),
                         Qt::AlignHCenter | Qt::AlignBottom,
                         QStringLiteral("Page %1 of %2").arg(n + 1).arg(pages));
    }
    if (!painter.end())
        return QStringLiteral("cannot finish %1").arg(pdfPath);
    return QString();
}

} // namespace helpdoc

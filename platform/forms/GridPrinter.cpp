#include "GridPrinter.h"

#include "Column.h"
#include "DataControl.h"
#include "DataGrid.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <memory>
#include <vector>

namespace forms {
namespace {

constexpr double kMarginMM = 15.0;
constexpr double kCellPaddingMM = 0.5;

QFont reportFont(double points, bool bold = false, bool underline = false) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

// A box the height of the text, ticked with two strokes.
void drawCheckBox(QPainter& painter, const QRect& cell, bool ticked) {
    const int side = std::max(4, std::min(cell.height() * 2 / 3, cell.width()));
    const QRect box(cell.left(), cell.center().y() - side / 2, side, side);
    painter.drawRect(box);
    if (ticked) {
        const QPoint a(box.left() + side / 5, box.top() + side / 2);
        const QPoint b(box.left() + side * 2 / 5, box.bottom() - side / 5);
        const QPoint c(box.right() - side / 6, box.top() + side / 5);
        painter.drawLine(a, b);
        painter.drawLine(b, c);
    }
}

} // namespace

// The header is also the document's name, which print dialogs offer as the file name: it
// keeps only what every file system and mail program takes (no colon, no slash).
QString GridPrinter::documentName(const QString& header) {
    QString name;
    for (const QChar c : header)
        if (c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('-'))
            name += c;
    return name.simplified();
}

void GridPrinter::setUp(QPrinter& printer, const QString& title) {
    printer.setDocName(documentName(title));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(kMarginMM, kMarginMM, kMarginMM, kMarginMM),
                           QPageLayout::Millimeter);
}

struct GridPrinter::Layout {
    QFont headerFont = reportFont(18, false, true);
    QFont captionFont = reportFont(8, true);
    QFont bodyFont = reportFont(8);
    QRect page;
    double pixelsPerMM = 1;
    int headerHeight = 0;
    int captionHeight = 0;
    int rowHeight = 0;
    int footerHeight = 0;
    int rowsPerPage = 1;
    std::vector<const Column*> columns;
};

GridPrinter::GridPrinter(DataGrid& grid, QString header)
    : grid_(grid), header_(std::move(header)) {}

GridPrinter::Layout GridPrinter::layoutFor(QPrinter& printer) const {
    Layout l;
    const QRect paint = printer.pageLayout().paintRectPixels(printer.resolution());
    l.page = QRect(0, 0, paint.width(), paint.height());
    l.pixelsPerMM = printer.resolution() / 25.4;
    l.headerHeight = QFontMetrics(l.headerFont, &printer).height() * 2;
    l.captionHeight = QFontMetrics(l.captionFont, &printer).height() * 3 / 2;
    l.rowHeight = QFontMetrics(l.bodyFont, &printer).height() * 13 / 10;
    l.footerHeight = QFontMetrics(l.bodyFont, &printer).height() * 2;
    const int body = l.page.height() - l.headerHeight - l.captionHeight - l.footerHeight;
    l.rowsPerPage = std::max(1, body / std::max(1, l.rowHeight));
    for (int i = 0; i < grid_.columns().count(); ++i) {
        const Column* c = grid_.columns().at(i);
        if (c->isVisible())
            l.columns.push_back(c);
    }
    return l;
}

int GridPrinter::rowCount() const {
    const DataControl* data = grid_.dataControl();
    const dao::Recordset* rs = data ? data->recordset() : nullptr;
    if (!rs || !rs->isOpen())
        return 0;
    const std::unique_ptr<dao::Recordset> copy = rs->Clone();
    if (copy->BOF() && copy->EOF())
        return 0;
    copy->MoveLast();
    return copy->RecordCount();
}

int GridPrinter::pageCount(QPrinter& printer) const {
    const int perPage = layoutFor(printer).rowsPerPage;
    return std::max(1, (rowCount() + perPage - 1) / perPage);
}

bool GridPrinter::render(QPrinter& printer) const {
    const Layout l = layoutFor(printer);
    const int rows = rowCount();
    const int pages = std::max(1, (rows + l.rowsPerPage - 1) / l.rowsPerPage);

    std::unique_ptr<dao::Recordset> cursor;
    if (rows > 0) {
        cursor = grid_.dataControl()->recordset()->Clone();
        cursor->MoveFirst();
    }
    // Cells are placed at the columns' widths in millimetres, left to right.
    std::vector<QRect> cells;
    int x = 0;
    const int padding = static_cast<int>(kCellPaddingMM * l.pixelsPerMM);
    for (const Column* c : l.columns) {
        const int width = static_cast<int>((c->widthMM() >= 0 ? c->widthMM() : 20) * l.pixelsPerMM);
        cells.emplace_back(x + padding, 0, std::max(1, width - 2 * padding), 0);
        x += width;
    }

    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    for (int page = 1; page <= pages; ++page) {
        if (page > 1)
            printer.newPage();
        int y = 0;
        painter.setFont(l.headerFont);
        painter.drawText(QRect(0, y, l.page.width(), l.headerHeight), Qt::AlignCenter, header_);
        y += l.headerHeight;

        painter.setFont(l.captionFont);
        for (std::size_t i = 0; i < l.columns.size(); ++i)
            painter.drawText(cells[i].adjusted(0, y, 0, y + l.captionHeight),
                             Qt::AlignLeft | Qt::AlignVCenter, l.columns[i]->caption());
        y += l.captionHeight;
        painter.drawLine(0, y - 1, std::min(x, l.page.width()), y - 1);

        painter.setFont(l.bodyFont);
        const QFontMetrics metrics(l.bodyFont, &printer);
        for (int r = 0; r < l.rowsPerPage && cursor && !cursor->EOF(); ++r) {
            for (std::size_t i = 0; i < l.columns.size(); ++i) {
                const Column* c = l.columns[i];
                if (c->isCheckBox()) {
                    drawCheckBox(painter, cells[i].adjusted(0, y, 0, y + l.rowHeight),
                                 Column::ticked(cursor->value(c->dataField())));
                    continue;
                }
                const QString text = metrics.elidedText(c->text(cursor->value(c->dataField())),
                                                        Qt::ElideRight, cells[i].width());
                painter.drawText(cells[i].adjusted(0, y, 0, y + l.rowHeight),
                                 Qt::AlignLeft | Qt::AlignVCenter, text);
            }
            y += l.rowHeight;
            cursor->MoveNext();
        }

        painter.drawText(QRect(0, l.page.height() - l.footerHeight, l.page.width(), l.footerHeight),
                         Qt::AlignCenter, QStringLiteral("Page %1 of %2").arg(page).arg(pages));
    }
    return painter.end();
}

bool GridPrinter::writePdf(const QString& file) const {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    setUp(printer, header_);
    return render(printer) && QFileInfo(file).size() > 0;
}

} // namespace forms

/*
 * Prints a data grid's rows as a paged list on any paged device. layoutFor sizes fonts, row
 * height, rows per page and column cells from the device's resolution and page rectangle. rowCount
 * counts rows on a recordset clone, optionally in reported slices. render moves one clone cursor
 * through every page, and the private paintPage draws a page and advances that shared cursor. The
 * public paintPage positions a fresh clone at one page for previews. writePdf wraps render in a
 * save file, so only a finished print replaces a file.
 */
#include "GridPrinter.h"

#include "Column.h"
#include "Dao.h"
#include "DataControl.h"
#include "DataGrid.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <algorithm>
#include <memory>
#include <vector>

namespace forms {
namespace {

constexpr double kMarginMM = 15.0;
constexpr double kCellPaddingMM = 0.5;
// The engine's answer to a position past the last row.
constexpr int kErrNoSuchRow = 3001;

// Fonts are sized in the device's pixels rather than points, so that a page painted
// scaled (a preview) looks as it prints and breaks its pages at the same rows.
QFont reportFont(double points, int dpi, bool bold = false, bool underline = false) {
    QFont font(QStringLiteral("Arial"));
    // Example: 8 pt on a 1200 dpi device gives qRound(8 × 1200 / 72) = 133 pixels.
    font.setPixelSize(std::max(1, qRound(points * dpi / 72.0)));
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

// A box the height of the text, ticked with two strokes.
void drawCheckBox(QPainter& painter, const QRect& cell, bool ticked) {
    // Two thirds of the cell height, but no wider than the cell and at least 4 pixels: a 30-pixel
    // row gives a 20-pixel box.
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

// The layout writePdf uses when no page layout is given.
QPageLayout reportPageLayout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(kMarginMM, kMarginMM, kMarginMM, kMarginMM),
                       QPageLayout::Millimeter);
}

} // namespace

// The header is also the document's name, which print dialogs offer as the file name: it
// keeps only what every file system and mail program takes (no colon, no slash).
QString GridPrinter::documentName(const QString& header) {
    // Example: "Sales: 2/3" keeps "Sales 23"; simplified then trims the ends and collapses runs of
    // spaces.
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

// Every size is in device pixels; cells carry only x and width, and paintPage adds each row's top
// and height.
struct GridPrinter::Layout {
    QFont headerFont;
    QFont captionFont;
    QFont bodyFont;
    QRect page;
    int headerHeight = 0;
    int captionHeight = 0;
    int rowHeight = 0;
    int footerHeight = 0;
    int rowsPerPage = 1;
    int width = 0; // of the columns together
    std::vector<const Column*> columns;
    std::vector<QRect> cells; // each column's left edge and width, padding taken off
};

GridPrinter::GridPrinter(DataGrid& grid, QString header)
    : grid_(grid), header_(std::move(header)) {}

GridPrinter::Layout GridPrinter::layoutFor(QPagedPaintDevice& device) const {
    Layout l;
    const int dpi = device.logicalDpiY();
    l.headerFont = reportFont(18, dpi, false, true);
    l.captionFont = reportFont(8, dpi, true);
    l.bodyFont = reportFont(8, dpi);
    const QRect paint = device.pageLayout().paintRectPixels(dpi);
    l.page = QRect(0, 0, paint.width(), paint.height());
    l.headerHeight = QFontMetrics(l.headerFont).height() * 2;
    l.captionHeight = QFontMetrics(l.captionFont).height() * 3 / 2;
    l.rowHeight = QFontMetrics(l.bodyFont).height() * 13 / 10;
    l.footerHeight = QFontMetrics(l.bodyFont).height() * 2;
    const int body = l.page.height() - l.headerHeight - l.captionHeight - l.footerHeight;
    // At least one row per page, even when the header, captions and footer fill the page.
    l.rowsPerPage = std::max(1, body / std::max(1, l.rowHeight));
    // Cells are placed at the columns' widths in millimetres, left to right.
    const double pixelsPerMM = dpi / 25.4;
    const int padding = static_cast<int>(kCellPaddingMM * pixelsPerMM);
    for (int i = 0; i < grid_.columns().count(); ++i) {
        const Column* c = grid_.columns().at(i);
        if (!c->isVisible())
            continue;
        // A column without a width (negative) prints 20 mm wide.
        const int width = static_cast<int>((c->widthMM() >= 0 ? c->widthMM() : 20) * pixelsPerMM);
        l.columns.push_back(c);
        // Example at 1200 dpi: 20 mm is 944 pixels and padding is 23, so the cell starts 23 pixels
        // in and is 898 wide.
        l.cells.emplace_back(l.width + padding, 0, std::max(1, width - 2 * padding), 0);
        l.width += width;
    }
    return l;
}

// Counted in slices, each followed by the progress (rows so far, no pages yet): counting a
// long list takes a while, and the user can see it and cancel it like the pages.
int GridPrinter::rowCount(const Progress& progress) const {
    const DataControl* data = grid_.dataControl();
    const dao::Recordset* rs = data ? data->recordset() : nullptr;
    if (!rs || !rs->isOpen())
        return 0;
    // Counting on a clone leaves the grid's own current row where it was.
    const std::unique_ptr<dao::Recordset> copy = rs->Clone();
    if (copy->BOF() && copy->EOF())
        return 0;
    constexpr int kSlice = 20000;
    // Runs only when a progress callback is given; without one the count goes straight to
    // MoveLast.
    for (int probe = kSlice; progress; probe += kSlice) {
        try {
            copy->setAbsolutePosition(probe);
        } catch (const dao::DaoError& e) {
            // Any other engine error reaches the caller.
            if (e.number() != kErrNoSuchRow)
                throw;
            break; // the list ends before the probe: the last slice is counted below
        }
        if (!progress(probe, 0))
            return -1;
    }
    // Moving to the last row first makes RecordCount count every row, not just those visited so
    // far.
    copy->MoveLast();
    return copy->RecordCount();
}

int GridPrinter::pageCount(QPagedPaintDevice& device) const {
    const int perPage = layoutFor(device).rowsPerPage;
    // Rounded up with at least one page: 101 rows at 50 per page give 3 pages.
    return std::max(1, (rowCount() + perPage - 1) / perPage);
}

void GridPrinter::paintPage(QPainter& painter, const Layout& l, dao::Recordset* cursor, int page,
                            int pages) const {
    int y = 0;
    painter.setFont(l.headerFont);
    painter.drawText(QRect(0, y, l.page.width(), l.headerHeight), Qt::AlignCenter, header_);
    y += l.headerHeight;

    painter.setFont(l.captionFont);
    for (std::size_t i = 0; i < l.columns.size(); ++i)
        painter.drawText(l.cells[i].adjusted(0, y, 0, y + l.captionHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, l.columns[i]->caption());
    y += l.captionHeight;
    // The rule under the captions stops at the page edge when the columns are wider than the page.
    painter.drawLine(0, y - 1, std::min(l.width, l.page.width()), y - 1);

    painter.setFont(l.bodyFont);
    const QFontMetrics metrics(l.bodyFont);
    // Centres one text line in the row: its top offset plus the font ascent.
    const int baseline = (l.rowHeight - metrics.height()) / 2 + metrics.ascent();
    // Stops at the end of the data or with no cursor; the cursor is left on the next page's first
    // row, which render relies on.
    for (int r = 0; r < l.rowsPerPage && cursor && !cursor->EOF(); ++r) {
        for (std::size_t i = 0; i < l.columns.size(); ++i) {
            const Column* c = l.columns[i];
            const QRect cell = l.cells[i].adjusted(0, y, 0, y + l.rowHeight);
            if (c->isCheckBox()) {
                drawCheckBox(painter, cell, Column::ticked(cursor->value(c->dataField())));
                continue;
            }
            // Drawn at its baseline: a cell is one line, and the rectangle form lays each
            // one out as a paragraph, which a million rows feel.
            painter.drawText(QPoint(cell.left(), y + baseline),
                             metrics.elidedText(c->text(cursor->value(c->dataField())),
                                                Qt::ElideRight, cell.width()));
        }
        y += l.rowHeight;
        cursor->MoveNext();
    }

    // The footer sits at the page bottom whether or not the page is full of rows.
    painter.drawText(QRect(0, l.page.height() - l.footerHeight, l.page.width(), l.footerHeight),
                     Qt::AlignCenter, QStringLiteral("Page %1 of %2").arg(page).arg(pages));
}

void GridPrinter::paintPage(QPainter& painter, QPagedPaintDevice& device, int page) const {
    const Layout l = layoutFor(device);
    // Counts the rows on every call, with no progress.
    const int rows = rowCount();
    const int pages = std::max(1, (rows + l.rowsPerPage - 1) / l.rowsPerPage);
    // Out-of-range page numbers are drawn as the nearest real page.
    page = std::clamp(page, 1, pages);
    std::unique_ptr<dao::Recordset> cursor;
    if (rows > 0) {
        cursor = grid_.dataControl()->recordset()->Clone();
        // Positions are zero-based: page 3 at 50 rows per page starts at row 100.
        cursor->setAbsolutePosition((page - 1) * l.rowsPerPage);
    }
    paintPage(painter, l, cursor.get(), page, pages);
}

GridPrinter::Outcome GridPrinter::render(QPagedPaintDevice& device,
                                         const Progress& progress) const {
    const Layout l = layoutFor(device);
    const int rows = rowCount(progress);
    if (rows < 0)
        return Outcome::Cancelled;
    // An empty list still prints one page of header, captions and footer.
    const int pages = std::max(1, (rows + l.rowsPerPage - 1) / l.rowsPerPage);

    std::unique_ptr<dao::Recordset> cursor;
    if (rows > 0) {
        cursor = grid_.dataControl()->recordset()->Clone();
        cursor->MoveFirst();
    }
    QPainter painter;
    if (!painter.begin(&device))
        return Outcome::Failed;
    for (int page = 1; page <= pages; ++page) {
        // A new page is only started between pages, since beginning the painter already gives the
        // first.
        if (page > 1)
            device.newPage();
        paintPage(painter, l, cursor.get(), page, pages);
        if (progress && !progress(page, pages)) {
            // A printer job is aborted so nothing reaches the printer; other devices are just
            // ended.
            if (auto* printer = dynamic_cast<QPrinter*>(&device))
                printer->abort();
            painter.end();
            return Outcome::Cancelled;
        }
    }
    return painter.end() ? Outcome::Printed : Outcome::Failed;
}

GridPrinter::Outcome GridPrinter::print(QPrinter& printer, const Progress& progress) const {
    // A PDF file chosen in the print dialog goes through writePdf with the dialog's page layout,
    // so it gets the same all-or-nothing file handling.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return writePdf(printer.outputFileName(), printer.pageLayout(), progress);
    return render(printer, progress);
}

GridPrinter::Outcome GridPrinter::writePdf(const QString& file, const Progress& progress) const {
    return writePdf(file, reportPageLayout(), progress);
}

GridPrinter::Outcome GridPrinter::writePdf(const QString& file, const QPageLayout& layout,
                                           const Progress& progress) const {
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return Outcome::Failed;
    Outcome outcome = Outcome::Failed;
    {
        QPdfWriter pdf(&out);
        // Fonts and cells follow this resolution, since layoutFor reads the device's dpi.
        pdf.setResolution(1200);
        pdf.setTitle(documentName(header_));
        pdf.setPageLayout(layout);
        outcome = render(pdf, progress);
    }
    if (outcome != Outcome::Printed || !out.commit()) {
        out.cancelWriting();
        // Cancelled stays Cancelled; a finished render whose commit failed becomes Failed.
        return outcome == Outcome::Printed ? Outcome::Failed : outcome;
    }
    // An empty file counts as a failure.
    return QFileInfo(file).size() > 0 ? Outcome::Printed : Outcome::Failed;
}

} // namespace forms

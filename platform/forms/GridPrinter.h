#pragma once
// A grid printed as a list: every row of its data control's recordset as it stands
// (filter and sort included) under the grid's visible columns, with their captions and
// widths. Each page carries a header line (18 pt, underlined) and the footer
// "Page n of N"; check-box columns print a box, ticked for a true value.
//
// Rows are read from a clone of the recordset one page at a time, so a list of any length
// prints in the memory of one page; a caller following the pages can stop between two.

#include <QString>
#include <functional>

class QPageLayout;
class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace dao {
class Recordset;
}

namespace forms {

class DataGrid;

class GridPrinter {
public:
    // Told after each page (pages done, pages in all), and before the first one, while a
    // long list is counted, of the rows counted so far (pages 0); answering false stops the
    // print.
    using Progress = std::function<bool(int done, int pages)>;
    enum class Outcome { Printed, Cancelled, Failed };

    GridPrinter(DataGrid& grid, QString header);

    const QString& header() const { return header_; }

    // Portrait A4-style margins of 15 mm and the header as document name.
    static void setUp(QPrinter& printer, const QString& title);
    // The name a header gives the printed document (and the file a dialog suggests).
    static QString documentName(const QString& header);

    // Pages the list needs on the device as it is set up.
    int pageCount(QPagedPaintDevice& device) const;
    // Prints every page on the device. A cancelled print job is aborted, so the printer
    // receives nothing; Failed when the device cannot be painted on.
    Outcome render(QPagedPaintDevice& device, const Progress& progress = {}) const;
    // Prints to the printer as the user chose it: a PDF file chosen in the print dialog is
    // written as writePdf writes it.
    Outcome print(QPrinter& printer, const Progress& progress = {}) const;
    // Writes the list to a PDF file. The file appears only when every page is in it: a
    // cancelled or failed print leaves an earlier file as it was and no partial one.
    Outcome writePdf(const QString& file, const Progress& progress = {}) const;
    Outcome writePdf(const QString& file, const QPageLayout& layout,
                     const Progress& progress = {}) const;
    // Paints page `page` (from 1) as render would print it on the device, onto a painter
    // whose coordinates are the device's page pixels (scaled as the caller likes): a
    // preview draws one page without laying out the others.
    void paintPage(QPainter& painter, QPagedPaintDevice& device, int page) const;

private:
    struct Layout;
    Layout layoutFor(QPagedPaintDevice& device) const;
    // The rows of the list; -1 when the progress stopped the count.
    int rowCount(const Progress& progress = {}) const;
    void paintPage(QPainter& painter, const Layout& l, dao::Recordset* cursor, int page,
                   int pages) const;

    DataGrid& grid_;
    QString header_;
};

} // namespace forms

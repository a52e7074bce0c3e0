#pragma once
// A grid printed as a list: every row of its data control's recordset as it stands
// (filter and sort included) under the grid's visible columns, with their captions and
// widths. Each page carries a header line (18 pt, underlined) and the footer
// "Page n of N"; check-box columns print a box, ticked for a true value.

#include <QString>

class QPrinter;

namespace forms {

class DataGrid;

class GridPrinter {
public:
    GridPrinter(DataGrid& grid, QString header);

    const QString& header() const { return header_; }

    // Portrait A4-style margins of 15 mm and the header as document name.
    static void setUp(QPrinter& printer, const QString& title);
    // The name a header gives the printed document (and the file a dialog suggests).
    static QString documentName(const QString& header);

    // Pages the list needs on the printer as it is set up.
    int pageCount(QPrinter& printer) const;
    // Paints every page on the printer; false when the printer cannot be painted on.
    bool render(QPrinter& printer) const;
    // Writes the list to a PDF file; false when the file cannot be written.
    bool writePdf(const QString& file) const;

private:
    struct Layout;
    Layout layoutFor(QPrinter& printer) const;
    int rowCount() const;

    DataGrid& grid_;
    QString header_;
};

} // namespace forms

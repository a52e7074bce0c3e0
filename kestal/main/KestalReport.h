#pragma once
// A list printed as a report: every row of a grid's recordset as it stands (filter and
// sort included) under the grid's visible columns, with their captions and widths. Each
// page carries the header line (18 pt, underlined) and the footer "Page n of N".

#include <QString>

class QPrinter;
class QWidget;

namespace forms {
class DataGrid;
}

namespace kestal {

class KestalReport {
public:
    KestalReport(forms::DataGrid& grid, QString header);

    const QString& header() const { return header_; }

    // Pages the report needs on the printer as it is set up.
    int pageCount(QPrinter& printer) const;
    // Paints every page on the printer; false when the printer cannot be painted on.
    bool render(QPrinter& printer) const;
    // Writes the report to a PDF file; false when the file cannot be written.
    bool writePdf(const QString& file) const;
    // The print preview window, from which the user prints or saves. While a preview file
    // is set, the report is written there instead and no window opens.
    void preview(QWidget* parent) const;

    // The name a header gives the printed document (and the file a dialog suggests).
    static QString documentName(const QString& header);

    static void setPreviewFile(const QString& pdfFile);
    static QString previewFile();

private:
    struct Layout;
    Layout layoutFor(QPrinter& printer) const;
    int rowCount() const;

    forms::DataGrid& grid_;
    QString header_;
};

} // namespace kestal

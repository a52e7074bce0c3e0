#pragma once
// A list printed as a report (see forms::GridPrinter for the page), shown in the print
// preview window.

#include "GridPrinter.h"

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

    const QString& header() const { return printer_.header(); }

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
    forms::GridPrinter printer_;
};

} // namespace kestal

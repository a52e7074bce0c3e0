#pragma once
// A list printed as a report (see forms::GridPrinter for the page), shown in the print
// preview window (forms::ReportPreview), from which the user prints with progress and
// Cancel.

#include "GridPrinter.h"

#include <QString>

class QWidget;

namespace forms {
class DataGrid;
}

namespace kestal {

class KestalReport {
public:
    KestalReport(forms::DataGrid& grid, QString header);

    const QString& header() const { return printer_.header(); }

    // The print preview window. While a preview file is set, the report is written there
    // instead (with the same progress and Cancel) and no preview opens. A report that could
    // not be printed is reported as a printer error; a cancelled one prints nothing and
    // says nothing.
    void preview(QWidget* parent) const;

    // The name a header gives the printed document (and the file a dialog suggests).
    static QString documentName(const QString& header);

    static void setPreviewFile(const QString& pdfFile);
    static QString previewFile();

private:
    void reportFailure(const QString& where) const;

    forms::GridPrinter printer_;
};

} // namespace kestal

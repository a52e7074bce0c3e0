/*
 * Prints a data grid as a report through forms::GridPrinter, either into the PDF file set by
 * setPreviewFile or through the modal preview dialog. The preview file is kept in one
 * function-local static, so a file set once applies to every later report until it is set again;
 * an empty name means the dialog opens. Both paths send a failure to reportFailure, which raises a
 * printer error naming the document.
 */
#include "KestalReport.h"

#include "DataControl.h"
#include "DataGrid.h"
#include "PrintProgress.h"
#include "ReportPreview.h"
#include "mdlKvBaseErrorUtils.h"

namespace kestal {
namespace {

// The runtime's "Printer error".
constexpr qint32 kErrPrinter = 482;

// A single value shared by every KestalReport; it starts empty, which selects the preview dialog.
QString& previewFileSetting() {
    static QString file;
    return file;
}

} // namespace

KestalReport::KestalReport(forms::DataGrid& grid, QString header)
    : printer_(grid, std::move(header)) {
    // A report prints the rows the list was last given, even while they are being opened.
    if (forms::DataControl* data = grid.dataControl())
        data->settle();
}

QString KestalReport::documentName(const QString& header) {
    return forms::GridPrinter::documentName(header);
}

void KestalReport::setPreviewFile(const QString& pdfFile) {
    previewFileSetting() = pdfFile;
}

QString KestalReport::previewFile() {
    return previewFileSetting();
}

// where is the file or place that failed; the notice carries "Report=" followed by the document
// name made from the header.
void KestalReport::reportFailure(const QString& where) const {
    const QString title = QStringLiteral("PrintList");
    kv::ERRNotify(kv::ErrObject::make(kErrPrinter,
                                      QStringLiteral("Printer error: the report could not be "
                                                     "printed on ") +
                                          where,
                                      title),
                  title, QStringLiteral("Report=") + documentName(header()));
}

// Only a Failed outcome is reported; any other outcome returns quietly. The preview dialog is not
// opened when a file is set.
void KestalReport::preview(QWidget* parent) const {
    if (!previewFile().isEmpty()) {
        forms::PrintProgress progress(header(), parent);
        if (printer_.writePdf(previewFile(), progress.progress()) ==
            forms::GridPrinter::Outcome::Failed)
            reportFailure(previewFile());
        return;
    }
    forms::ReportPreview dialog(printer_, parent);
    // The dialog is modal, so this object, captured in the callback, outlives exec().
    dialog.setOnFailure([this](const QString& where) { reportFailure(where); });
    dialog.exec();
}

} // namespace kestal

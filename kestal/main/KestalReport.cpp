#include "KestalReport.h"

#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

namespace kestal {
namespace {

QString& previewFileSetting() {
    static QString file;
    return file;
}

} // namespace

KestalReport::KestalReport(forms::DataGrid& grid, QString header)
    : printer_(grid, std::move(header)) {}

QString KestalReport::documentName(const QString& header) {
    return forms::GridPrinter::documentName(header);
}

void KestalReport::setPreviewFile(const QString& pdfFile) {
    previewFileSetting() = pdfFile;
}

QString KestalReport::previewFile() {
    return previewFileSetting();
}

int KestalReport::pageCount(QPrinter& printer) const {
    return printer_.pageCount(printer);
}

bool KestalReport::render(QPrinter& printer) const {
    return printer_.render(printer);
}

bool KestalReport::writePdf(const QString& file) const {
    return printer_.writePdf(file);
}

void KestalReport::preview(QWidget* parent) const {
    if (!previewFile().isEmpty()) {
        writePdf(previewFile());
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    forms::GridPrinter::setUp(printer, header());
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(header());
    // A list is read across its width; a whole page at once is too small to read.
    if (auto* view = dialog.findChild<QPrintPreviewWidget*>())
        view->fitToWidth();
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [this](QPrinter* p) { render(*p); });
    dialog.exec();
}

} // namespace kestal

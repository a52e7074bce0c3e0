/*
 * Shows a GridPrinter report in a dialog, one page at a time. The constructor sets up the printer
 * and counts the pages once. Every page change goes through the spin box, whose valueChanged
 * repaints only the current page, as an image the width of the viewport. Print asks the prompter
 * for a printer or PDF file, then prints with a PrintProgress window, and reports a failed outcome
 * through onFailure_.
 */
#include "ReportPreview.h"

#include "PrintProgress.h"
#include "Prompter.h"

#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>

namespace forms {
namespace {

QPushButton* button(QHBoxLayout* bar, const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    // Off, so the Enter key in this dialog does not press the button as its default.
    b->setAutoDefault(false);
    bar->addWidget(b);
    return b;
}

} // namespace

ReportPreview::ReportPreview(const GridPrinter& report, QWidget* parent)
    : QDialog(parent), report_(report) {
    setWindowTitle(report.header());
    GridPrinter::setUp(printer_, report.header());
    // Counted once here; the spin box range and the "of N" label both rest on it.
    pages_ = report_.pageCount(printer_);

    auto* bar = new QHBoxLayout;
    cmdPrint_ = button(bar, QStringLiteral("&Print..."), this);
    bar->addSpacing(12);
    QPushButton* first = button(bar, QStringLiteral("|<"), this);
    QPushButton* previous = button(bar, QStringLiteral("<"), this);
    page_ = new QSpinBox(this);
    page_->setRange(1, pages_);
    page_->setAccessibleName(QStringLiteral("Page"));
    bar->addWidget(page_);
    auto* of = new QLabel(QStringLiteral("of %1").arg(pages_), this);
    bar->addWidget(of);
    QPushButton* next = button(bar, QStringLiteral(">"), this);
    QPushButton* last = button(bar, QStringLiteral(">|"), this);
    bar->addStretch();
    QPushButton* close = button(bar, QStringLiteral("&Close"), this);

    sheet_ = new QLabel(this);
    sheet_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_ = new QScrollArea(this);
    scroll_->setWidget(sheet_);
    // The label fills the viewport, so its alignment centres the sheet across the width.
    scroll_->setWidgetResizable(true);
    scroll_->setBackgroundRole(QPalette::Dark);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(scroll_, 1);

    connect(cmdPrint_, &QPushButton::clicked, this, &ReportPreview::askAndPrint);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(first, &QPushButton::clicked, this, [this] { showPage(1); });
    connect(previous, &QPushButton::clicked, this, [this] { showPage(page() - 1); });
    connect(next, &QPushButton::clicked, this, [this] { showPage(page() + 1); });
    connect(last, &QPushButton::clicked, this, [this] { showPage(pages_); });
    // Buttons, keys and typing all end here, so each change draws once. Setting the value the box
    // already holds emits nothing.
    connect(page_, &QSpinBox::valueChanged, this, [this] { drawPage(); });
    // The first draw comes from the viewport's first resize: sheetWidth_ starts at -1, which
    // matches no width.
    scroll_->viewport()->installEventFilter(this);
    resize(900, 1000);
    cmdPrint_->setFocus();
}

int ReportPreview::page() const {
    return page_->value();
}

void ReportPreview::showPage(int page) {
    // Clamped: with 5 pages, > on page 5 asks for 6 and sets 5, so nothing changes.
    page_->setValue(std::clamp(page, 1, pages_));
    scroll_->verticalScrollBar()->setValue(0);
}

// A list is read across its width; a whole page at once is too small to read, so the
// page is drawn as wide as the window.
void ReportPreview::drawPage() {
    const QRectF paper = printer_.pageLayout().fullRectPixels(printer_.resolution());
    const QRect paint = printer_.pageLayout().paintRectPixels(printer_.resolution());
    sheetWidth_ = scroll_->viewport()->width();
    // For example, a 700-pixel viewport gives a 680-pixel image, and paper 5000 pixels wide gives
    // a scale of 0.136. The height keeps the paper's proportions, and 200 is the narrowest image
    // drawn.
    const int width = std::max(200, sheetWidth_ - 20);
    const double scale = width / paper.width();
    QImage image(width, qRound(paper.height() * scale), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    // Moves the origin to the printable area's top left, as on a printed page. The offset is in
    // paper pixels because the scale is already applied.
    painter.translate(paint.topLeft());
    report_.paintPage(painter, printer_, page());
    painter.end();
    sheet_->setPixmap(QPixmap::fromImage(image));
}

// The page follows the width of the area it is shown in, once that area is laid out.
bool ReportPreview::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scroll_->viewport() && event->type() == QEvent::Resize &&
        sheetWidth_ != scroll_->viewport()->width())
        drawPage();
    return QDialog::eventFilter(watched, event);
}

void ReportPreview::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_PageDown:
        showPage(page() + 1);
        return;
    case Qt::Key_PageUp:
        showPage(page() - 1);
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void ReportPreview::askAndPrint() {
    kv::PrinterRequest request;
    if (!kv::prompter().selectPrinter(request))
        return;
    // A file name prints a PDF. Otherwise printing goes to the native printer: the named one if
    // given, else the one already set.
    if (!request.outputFile.isEmpty()) {
        printer_.setOutputFormat(QPrinter::PdfFormat);
        printer_.setOutputFileName(request.outputFile);
    } else {
        printer_.setOutputFormat(QPrinter::NativeFormat);
        if (!request.printerName.isEmpty())
            printer_.setPrinterName(request.printerName);
    }
    printer_.setCopyCount(std::max(1, request.copies));
    const GridPrinter::Outcome outcome = printNow();
    // The callback gets the file when one is set, else the printer's name; a cancelled print is
    // not reported.
    if (outcome == GridPrinter::Outcome::Failed && onFailure_)
        onFailure_(printer_.outputFileName().isEmpty() ? printer_.printerName()
                                                       : printer_.outputFileName());
}

GridPrinter::Outcome ReportPreview::printNow() {
    // Lives only for this print, as a child of the preview; its step answers false after Cancel.
    PrintProgress progress(report_.header(), this);
    return report_.print(printer_, progress.progress());
}

} // namespace forms

/*
 * Shows the prompter's requests as modal Qt dialogs owned by the active window: message boxes,
 * text input, the print dialog and the open-file dialog. Small helpers turn the request's icon and
 * button set into Qt values, turn CR LF text into LF, and fall back to the application name for an
 * empty caption. message maps the clicked button back to a MsgResult, and selectPrinter writes the
 * user's choices back into the request only when the dialog is accepted. install hands a shared
 * instance to installPrompter.
 */
#include "QtPrompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace kv {

namespace {

// Texts of the system break lines with CR LF; Qt's labels want LF alone.
QString forDisplay(const QString& text) {
    QString out = text;
    // CR LF must become LF before lone CRs are changed, or each CR LF would end up as two line
    // breaks.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

QString captionOr(const QString& caption) {
    return caption.isEmpty() ? QApplication::applicationName() : caption;
}

QMessageBox::Icon qtIcon(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Exclamation:
        return QMessageBox::Warning;
    case MsgIcon::Critical:
        return QMessageBox::Critical;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

struct ButtonSet {
    QList<QMessageBox::StandardButton> buttons; // in the order the runtime numbers them
    QMessageBox::StandardButton escape;         // NoButton: Escape does not close the box
};

ButtonSet buttonsOf(MsgButtons b) {
    switch (b) {
    case MsgButtons::OK:
        return {{QMessageBox::Ok}, QMessageBox::Ok};
    case MsgButtons::OKCancel:
        return {{QMessageBox::Ok, QMessageBox::Cancel}, QMessageBox::Cancel};
    case MsgButtons::YesNo:
        return {{QMessageBox::Yes, QMessageBox::No}, QMessageBox::NoButton};
    case MsgButtons::YesNoCancel:
        return {{QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}, QMessageBox::Cancel};
    }
    // An out-of-range value falls back to a single OK button.
    return {{QMessageBox::Ok}, QMessageBox::Ok};
}

MsgResult resultOf(QMessageBox::StandardButton b) {
    switch (b) {
    case QMessageBox::Ok:
        return MsgResult::OK;
    case QMessageBox::Yes:
        return MsgResult::Yes;
    case QMessageBox::No:
        return MsgResult::No;
    // Cancel and any other button, NoButton included, map to Cancel.
    default:
        return MsgResult::Cancel;
    }
}

} // namespace

QWidget* QtPrompter::owner() {
    return QApplication::activeWindow();
}

MsgResult QtPrompter::message(const MessageRequest& request) {
    QMessageBox box(owner());
    box.setWindowTitle(captionOr(request.caption));
    box.setText(forDisplay(request.text));
    box.setIcon(qtIcon(request.icon));
    const ButtonSet set = buttonsOf(request.buttons);
    QMessageBox::StandardButtons all;
    for (const auto b : set.buttons)
        all |= b;
    box.setStandardButtons(all);
    // defaultButton counts from 1 in the set's order: for YesNoCancel, 2 gives index 1, which is
    // No, while 0 or a number past the set picks the first button.
    const auto index = static_cast<qsizetype>(request.defaultButton) - 1;
    box.setDefaultButton(set.buttons.value(index >= 0 && index < set.buttons.size() ? index : 0));
    if (set.escape != QMessageBox::NoButton)
        box.setEscapeButton(set.escape);
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    // A box closed without a standard button answers as its escape button would: OKCancel gives
    // Cancel and OK gives OK, while YesNo, whose escape is NoButton, gives Cancel.
    return clicked == QMessageBox::NoButton ? resultOf(set.escape) : resultOf(clicked);
}

QString QtPrompter::input(const InputRequest& request) {
    QInputDialog dialog(owner());
    dialog.setWindowTitle(captionOr(request.title));
    dialog.setLabelText(forDisplay(request.prompt));
    dialog.setTextValue(request.defaultText);
    dialog.setInputMode(QInputDialog::TextInput);
    // Cancelling returns an empty string, the same as accepting an empty entry.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.textValue();
}

bool QtPrompter::selectPrinter(PrinterRequest& request) {
    QPrinter printer;
    // An output file takes precedence over a printer name and makes the printer write PDF.
    if (!request.outputFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(request.outputFile);
    } else if (!request.printerName.isEmpty()) {
        printer.setPrinterName(request.printerName);
    }
    printer.setCopyCount(request.copies);
    QPrintDialog dialog(&printer, owner());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    request.printerName = printer.printerName();
    request.outputFile = printer.outputFileName();
    request.copies = printer.copyCount();
    return true;
}

QString QtPrompter::openFile(const FileOpenRequest& request) {
    return QFileDialog::getOpenFileName(owner(), request.title, request.initialFolder,
                                        request.filter);
}

void QtPrompter::install() {
    installPrompter(std::make_shared<QtPrompter>());
}

} // namespace kv

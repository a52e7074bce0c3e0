/*
 * Prints one visit's badge to a printer or to a PDF file, and reports each failure the user must
 * see. PrintVisitBadge asks the prompter for a printer and passes the request to
 * PrintVisitBadgeOn. That function sets up a high-resolution QPrinter, fills a throwaway
 * frmKestalBadge for the visit, and has the badge paint itself through a single QPainter. Each
 * printer or file problem goes through refused, which shows the error with the visit number and
 * returns Failed. A failed read returns Failed without calling refused.
 */
#include "PrintVisitBadge.h"

#include "frmKestalBadge.h"
#include "mdlKvBaseErrorUtils.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

namespace kestal {
namespace {

// The runtime's "Printer error".
constexpr qint32 kErrPrinter = 482;

// Wraps every reason in the same printer error number and title, so callers pass only the reason
// text.
BadgePrint refused(const QString& why, qint32 VisitID) {
    const QString title = QStringLiteral("PrintVisitBadge");
    kv::ERRNotify(kv::ErrObject::make(kErrPrinter, QStringLiteral("Printer error: ") + why, title),
                  title, QStringLiteral("VisitID=") + QString::number(VisitID));
    return BadgePrint::Failed;
}

} // namespace

BadgePrint PrintVisitBadge(qint32 VisitID) {
    kv::PrinterRequest printer;
    if (!kv::prompter().selectPrinter(printer))
        return BadgePrint::Cancelled;
    return PrintVisitBadgeOn(VisitID, printer);
}

BadgePrint PrintVisitBadgeOn(qint32 VisitID, const kv::PrinterRequest& request) {
    QPrinter printer(QPrinter::HighResolution);
    const bool toPdf = !request.outputFile.isEmpty();
    if (toPdf) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(request.outputFile);
        // A PDF page has no edge a printer cannot reach: its printable origin is the corner.
        printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    } else {
        if (!request.printerName.isEmpty())
            printer.setPrinterName(request.printerName);
        // An empty printer name here means no default printer was found. isValid catches a named
        // printer the system does not know. The message says which of the two cases applies.
        if (printer.printerName().isEmpty() || !printer.isValid())
            return refused(request.printerName.isEmpty()
                               ? QStringLiteral("no printer is set up on this computer")
                               : QStringLiteral("the printer \"%1\" is not available")
                                     .arg(request.printerName),
                           VisitID);
    }
    // A request for zero or negative copies still prints one.
    printer.setCopyCount(std::max(1, request.copies));
    printer.setDocName(QStringLiteral("Badge %1").arg(VisitID));

    frmKestalBadge badge;
    badge.setVisitID(VisitID);
    // The badge is read before the painter begins, so a visit that cannot be read never starts a
    // print job.
    if (badge.ReadFailed())
        return BadgePrint::Failed;

    QPainter painter;
    if (!painter.begin(&printer))
        return refused(
            toPdf
                ? QStringLiteral("the file \"%1\" cannot be written").arg(request.outputFile)
                : QStringLiteral("the printer \"%1\" refused the badge").arg(printer.printerName()),
            VisitID);
    badge.PaintBadge(painter);
    // Some errors appear only when the job is finished, so both the result of end() and the
    // printer state are checked.
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        return refused(QStringLiteral("the badge could not be sent to \"%1\"")
                           .arg(toPdf ? request.outputFile : printer.printerName()),
                       VisitID);
    // A PDF file that exists but has zero bytes is treated as not written.
    if (toPdf && QFileInfo(request.outputFile).size() == 0)
        return refused(QStringLiteral("the file \"%1\" cannot be written").arg(request.outputFile),
                       VisitID);
    return BadgePrint::Printed;
}

} // namespace kestal

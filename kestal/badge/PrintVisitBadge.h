#pragma once
// Printing a visit's badge: a fresh badge window filled for the visit, painted on the
// printer in millimetres from the page's printable origin, then thrown away.

#include "Prompter.h"

namespace kestal {

enum class BadgePrint {
    Cancelled, // the printer choice was cancelled: nothing printed
    Printed,
    Failed // the visit could not be read or the printer refused; the user has been told
};

// Shows the printer choice (through the prompter) and, unless it is cancelled, prints the
// badge of the visit on the printer chosen.
BadgePrint PrintVisitBadge(qint32 VisitID);

// Prints the badge on a printer already chosen: the printer named (the default one when
// none is), or a PDF file when the request names an output file. A printer that cannot
// be used is reported in an error box under "PrintVisitBadge".
BadgePrint PrintVisitBadgeOn(qint32 VisitID, const kv::PrinterRequest& request);

} // namespace kestal

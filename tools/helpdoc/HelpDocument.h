#pragma once
// The user guide as a printed document: Markdown in, PDF out.

#include <QString>

namespace helpdoc {

// Writes the guide at markdownPath as a PDF at pdfPath (A4, numbered pages, the guide's
// first heading as the document title). Returns what went wrong, or an empty text. A
// picture the guide names but that cannot be read is an error, so a broken link never
// ships as a blank space.
QString writePdf(const QString& markdownPath, const QString& pdfPath);

} // namespace helpdoc

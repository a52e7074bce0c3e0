#pragma once
// The window shown while a long list prints: "Counting rows: n" while it is counted, then
// "Printing page n of N", a bar, and Cancel (or Escape), which stops the print after the
// slice or page in hand. Short lists print without it, so a report of a few pages is never
// held up by a window opening and closing.

#include "GridPrinter.h"

#include <QProgressDialog>

namespace forms {

class PrintProgress : public QProgressDialog {
    Q_OBJECT
public:
    // Lists of more pages than this show the window from their first page on.
    static constexpr int kQuietPages = 10;

    PrintProgress(const QString& title, QWidget* parent);

    // The progress of GridPrinter: shows the page, lets the window answer the user, and
    // answers false once the user cancelled.
    bool step(int done, int pages);
    GridPrinter::Progress progress() {
        return [this](int done, int pages) { return step(done, pages); };
    }

public slots:
    // Escape and the window's close button cancel the print like the button does.
    void reject() override;
};

} // namespace forms

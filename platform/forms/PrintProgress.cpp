#include "PrintProgress.h"

#include <QCoreApplication>
#include <limits>

namespace forms {

PrintProgress::PrintProgress(const QString& title, QWidget* parent) : QProgressDialog(parent) {
    setWindowTitle(title);
    setWindowModality(Qt::WindowModal);
    setCancelButtonText(QStringLiteral("Cancel"));
    setAutoClose(false);
    setAutoReset(false);
    // Shown by step() when the list is long, never by the dialog's own guess of time.
    setMinimumDuration(std::numeric_limits<int>::max());
    setMinimumWidth(320);
}

bool PrintProgress::step(int done, int pages) {
    if (wasCanceled())
        return false;
    if (pages == 0) {
        // Still counting: the list is long, or it would have been counted at once.
        setRange(0, 0);
        setLabelText(QStringLiteral("Counting rows: %L1").arg(done));
    } else {
        if (pages <= kQuietPages && !isVisible())
            return true;
        if (maximum() != pages)
            setRange(0, pages);
        setLabelText(QStringLiteral("Printing page %1 of %2").arg(done).arg(pages));
        setValue(done);
    }
    if (!isVisible())
        show();
    // A page takes a few milliseconds to lay out: answering the window after each one
    // keeps it responsive and makes Cancel take effect at once.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return !wasCanceled();
}

void PrintProgress::reject() {
    cancel();
}

} // namespace forms

#pragma once
// The print preview of a list: one page at a time, drawn when it is shown, so that a list
// of a million rows opens as fast as one of ten and holds one page in memory. From here the
// user prints (to a printer or a PDF file) with progress and Cancel.

#include "GridPrinter.h"

#include <QDialog>
#include <QPrinter>
#include <functional>

class QLabel;
class QPushButton;
class QScrollArea;
class QSpinBox;

namespace forms {

class ReportPreview : public QDialog {
    Q_OBJECT
public:
    ReportPreview(const GridPrinter& report, QWidget* parent);

    int page() const;
    int pageCount() const { return pages_; }
    void showPage(int page);
    // Told the printer or file a print from the Print button could not be made on; a
    // cancelled print is no failure.
    void setOnFailure(std::function<void(const QString&)> f) { onFailure_ = std::move(f); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The printer dialog, then the print.
    void askAndPrint();
    // Prints on the printer as set up, with the progress window; what the print came to.
    GridPrinter::Outcome printNow();
    void drawPage();

    const GridPrinter& report_;
    QPrinter printer_{QPrinter::HighResolution};
    std::function<void(const QString&)> onFailure_;
    int pages_ = 1;
    QPushButton* cmdPrint_ = nullptr;
    QSpinBox* page_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QLabel* sheet_ = nullptr;
    int sheetWidth_ = -1;
};

} // namespace forms

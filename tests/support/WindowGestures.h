#pragma once
// The gestures tests make on real windows: opening the main window, right-clicks on grid
// cells and record selectors, double-clicks, popup menus chosen from the keyboard, and
// reading back a grid's column or a printed PDF.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace forms {
class DataGrid;
}
namespace kestal {
class frmKestalMain;
}

namespace testsupport {

// What a popup menu offered: its entries' texts, and which of them could be chosen.
struct PopupSeen {
    bool shown = false;
    QStringList entries;
    QStringList enabled;
};

// Runs `open` and, if a popup menu opens meanwhile, chooses its entry `choose` with the
// keyboard (or dismisses the menu when `choose` is empty or not offered).
PopupSeen withPopup(const std::function<void()>& open, const QString& choose = QString());

// A new main window, shown and active (its first list has been read); null when it never
// became active.
std::unique_ptr<kestal::frmKestalMain> showMainWindow();

void rightClickRecordSelector(forms::DataGrid* grid, int row);
void rightClickCell(forms::DataGrid* grid, int row, const QString& field);
void doubleClickCell(forms::DataGrid* grid, int row, const QString& field);
// The shown text of a column in every row the grid knows.
QStringList columnTexts(forms::DataGrid* grid, const QString& field);
// The text of a PDF file, or "" when pdftotext cannot read it.
QString pdfText(const QString& file);

} // namespace testsupport

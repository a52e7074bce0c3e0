#pragma once
// A temporary installation folder holding a real data file made by kestaldb, opened as the
// program's own connection, a scripted prompter, and the rows a test adds to the file.
// Also the few gestures the tests make on the window: right-clicks and popup menus.

#include "ScriptedPrompter.h"
#include "Value.h"

#include <QDate>
#include <QStringList>
#include <QTemporaryDir>
#include <QTime>
#include <functional>
#include <memory>

namespace dao {
class Recordset;
}
namespace forms {
class DataGrid;
}
namespace kestal {
class frmKestalMain;
}

class MainWinFixture {
public:
    MainWinFixture();
    ~MainWinFixture();

    // Why setting up failed; empty when the file is open.
    QString error() const { return error_; }
    QString folder() const;
    kv::ScriptedPrompter& prompter() { return *prompter_; }

    // A visit of a visitor of a company. bookoutMode "" leaves it on site; "N" or "A" books
    // it out with that mode; "-" books it out with no mode stored.
    qint32 addVisit(const QString& visitor, const QString& company, const QDate& dateIn,
                    const QTime& timeIn, const QString& bookoutMode = QString());
    qint32 addBooking(const QString& visitor, const QString& company, const QDate& date,
                      const QTime& time);

    // A field of a stored visit; Null when the visit is not there.
    kv::Value visitField(qint32 visitID, const QString& field) const;
    bool bookingExists(qint32 bookingID) const;

private:
    qint32 lookup(const QString& view, const QString& keyField, const QString& nameField,
                  const QString& name, qint32 companyID = 0);
    qint32 anyVisitType() const;
    // A new row of Visits or Bookings for the visitor of the company, with a host and a
    // visit type, not yet updated.
    std::unique_ptr<dao::Recordset> newRow(const QString& table, const QString& visitor,
                                           const QString& company);

    QTemporaryDir dir_;
    std::shared_ptr<kv::ScriptedPrompter> prompter_;
    QString error_;
};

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

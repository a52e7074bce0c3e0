// The results side of the search window: loading the grid, its column lists, sorting by
// header, counting, the filter menu on result cells, printing, and the wizard buttons.

#include "Column.h"
#include "Dao.h"
#include "DataControl.h"
#include "DataGrid.h"
#include "Format.h"
#include "GridPrinter.h"
#include "KvBindingSupport.h"
#include "KvFilters.h"
#include "PrintProgress.h"
#include "Prompter.h"
#include "QuillonErrors.h"
#include "RecordsetModel.h"
#include "RuzidIdazor.h"
#include "SSCriterion.h"
#include "frmMenus.h" // KvFilters.h reads its menu window inline
#include "frmSS.h"
#include "frmSSWiz.h"
#include "mdlKvDataControlUtils.h"

#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <memory>

namespace quillon {
namespace {

// The grid's own failure for a column it does not have.
constexpr qint32 kItemNotFound = 3265;
// gridFailure adds both numbers to kvErrBase. A caller sees kvErrBase + 3265 for an unknown column
// and kvErrBase + 13 for a width that is not a number.
constexpr qint32 kTypeMismatch = 13;
// Widths arrive in twips and are divided by this to give millimetres, so 1134 becomes 20 mm.
constexpr double kTwipsPerMM = 56.7;

[[noreturn]] void gridFailure(const char* member, qint32 number, const QString& text) {
    // Raises and never returns. The source names the grid member that failed, so callers can tell
    // which column list was refused.
    QLRaise(kvErrBase + number, QLSource("QuillonDLL::RuzidIdazor.Form", member), text);
}

forms::Column* columnNamed(forms::DataGrid& grid, const kv::Value& name, const char* member) {
    // A Null name is refused in the same way as an unknown one. The name is trimmed before the
    // lookup, so " Qty " is looked up as "Qty".
    forms::Column* c = name.isNull() ? nullptr : grid.column(name.toText().trimmed());
    if (!c)
        gridFailure(member, kItemNotFound, QStringLiteral("Item not found in this collection."));
    return c;
}

} // namespace

bool frmSS::GRIDLoaded() const {
    // Each grid action below checks this first and does nothing while no recordset is loaded.
    return datSS_->hasRecordset();
}

void frmSS::GRIDLoad(std::shared_ptr<dao::Recordset> rs) {
    // The sort is forgotten first, so the next header click starts descending again on any column.
    sortColumn_ = -1;
    sortDescending_ = false;
    try {
        const bool loaded = rs != nullptr;
        datSS_->setRecordset(std::move(rs));
        // These lines run only after setRecordset succeeds. When it throws, the caption and the
        // download button keep their previous state and the error is raised again as kvErrBase
        // with its message.
        datSSCaption_->setEnabled(loaded);
        cmdDloadAll_->setEnabled(loaded);
        datSSCaption_->setText(loaded ? QStringLiteral("Matching=?")
                                      : QStringLiteral("Not Loaded"));
    } catch (const std::exception& e) {
        QLRaise(kvErrBase, QLSource("QuillonDLL::RuzidIdazor.Form", "GRIDLoad"),
                QString::fromUtf8(e.what()));
    }
}

// Every column is found before any changes, so a refused list leaves the grid as it was.
void frmSS::GRIDHideColumns(const QList<kv::Value>& columns) {
    QList<forms::Column*> found;
    for (const kv::Value& name : columns)
        found << columnNamed(*dbgSS_, name, "GRIDHideColumns");
    for (forms::Column* c : found)
        c->setVisible(false);
}

void frmSS::GRIDSizeColumns(const QList<QPair<kv::Value, kv::Value>>& pairs) {
    QList<forms::Column*> found;
    for (const auto& [name, width] : pairs) {
        found << columnNamed(*dbgSS_, name, "GRIDSizeColumns");
        // The width is checked during the lookup pass, so a bad width, like an unknown column,
        // leaves every column unchanged.
        if (!width.isNumeric())
            gridFailure("GRIDSizeColumns", kTypeMismatch, QStringLiteral("Type mismatch"));
    }
    // found holds one column per pair, in order, so found[i] lines up with pairs[i].
    for (int i = 0; i < found.size(); ++i)
        found[i]->setWidthMM(pairs[i].second.toDouble() / kTwipsPerMM);
}

void frmSS::GRIDFormatColumns(const QList<QPair<kv::Value, kv::Value>>& pairs) {
    QList<forms::Column*> found;
    for (const auto& pair : pairs)
        found << columnNamed(*dbgSS_, pair.first, "GRIDFormatColumns");
    for (int i = 0; i < found.size(); ++i) {
        forms::Column* c = found[i];
        const QString text = pairs[i].second.toText();
        // "Check Box" in any letter case turns the column into check boxes. Any other text, such
        // as "#,##0.00", clears the check box and becomes the number format.
        if (text.compare(QStringLiteral("Check Box"), Qt::CaseInsensitive) == 0) {
            c->setCheckBox(true);
        } else {
            c->setCheckBox(false);
            c->setNumberFormat(text);
        }
    }
}

void frmSS::GRIDHeadClick(int column) {
    // sorting_ makes a click that arrives while KvDataControlSort is still running return at once.
    if (sorting_ || !GRIDLoaded())
        return;
    const forms::Column* c = dbgSS_->column(column);
    if (!c)
        return;
    sorting_ = true;
    // Traced for column 2: the first click gives descending because sortColumn_ differs, the
    // second gives ascending because sortDescending_ is true, and the third gives descending
    // again.
    const bool descending = column != sortColumn_ || !sortDescending_;
    const QString field = c->dataField();
    if (kv::KvDataControlSort(this, *datSS_,
                              descending ? field + QStringLiteral(" DESC") : field)) {
        // The column and direction are recorded only when the sort succeeds, so after a failed
        // sort the next click tries the same direction again.
        sortColumn_ = column;
        sortDescending_ = descending;
        datSSCaption_->setText(QStringLiteral("Matching=?"));
    }
    sorting_ = false;
}

void frmSS::cmdDloadAll_Click() {
    if (!GRIDLoaded())
        return;
    kv::Hourglass hourglass(this);
    dbgSS_->model()->fetchAll();
    // Moves the current row to the last fetched row before the count is shown.
    datSS_->moveToRow(dbgSS_->model()->rowCount() - 1);
    showCount();
}

// Reaching the last row tells how many there are.
void frmSS::refreshCount(int row) {
    forms::RecordsetModel* model = dbgSS_->model();
    // The count is shown only when every row is fetched and the current row is the last one. A row
    // of -1 is ignored.
    if (row >= 0 && model->allFetched() && row == model->rowCount() - 1)
        showCount();
}

void frmSS::showCount() {
    int count = 0;
    if (dao::Recordset* rs = datSS_->recordset()) {
        try {
            // The count is taken on a clone, so MoveLast does not move the grid's current row. An
            // empty recordset (BOF and EOF both true) counts 0.
            const std::unique_ptr<dao::Recordset> copy = rs->Clone();
            if (!(copy->BOF() && copy->EOF())) {
                copy->MoveLast();
                count = copy->RecordCount();
            }
        } catch (const std::exception&) {
            // If cloning or moving throws, the count falls back to the rows the model already
            // holds.
            count = dbgSS_->model()->rowCount();
        }
    }
    datSSCaption_->setText(QStringLiteral("Matching=") +
                           kv::Format(kv::Value(count), QStringLiteral("#,##0")));
}

void frmSS::connectFilters() {
    filters_ = std::make_unique<KvFilters>();
    // A Null clause is ignored. Any other clause is wrapped in parentheses before it becomes the
    // data control's filter.
    const auto filter = [this](const kv::Value& clause) {
        if (!clause.isNull())
            kv::KvDataControlFilter(this, *datSS_,
                                    QStringLiteral("(") + clause.toText() + QStringLiteral(")"));
    };
    const auto sort = [this](const kv::Value& clause) {
        if (!clause.isNull())
            kv::KvDataControlSort(this, *datSS_, clause.toText());
    };
    connect(filters_.get(), &KvFilters::FilterBySelection, this, filter);
    connect(filters_.get(), &KvFilters::FilterExcludingSelection, this, filter);
    connect(filters_.get(), &KvFilters::FilterFor, this, filter);
    connect(filters_.get(), &KvFilters::SortAscending, this, sort);
    connect(filters_.get(), &KvFilters::SortDescending, this, sort);
    connect(filters_.get(), &KvFilters::Find, this, [this](const kv::Value& clause) {
        if (!clause.isNull())
            kv::KvDataControlFind(this, *datSS_, clause.toText());
    });
    connect(filters_.get(), &KvFilters::RemoveFilterSort, this, [this] {
        // Reassigns the parent's own GridSQL, which reloads the results. Nothing happens when the
        // parent is gone or has no GridSQL.
        if (parent_ && !parent_->GridSQL().isEmpty())
            parent_->setGridSQL(parent_->GridSQL());
    });
}

void frmSS::GRIDRightClick(int row, int column) {
    if (!GRIDLoaded())
        return;
    // A negative row gives Null for both the field and the value.
    const forms::Column* c = row >= 0 ? dbgSS_->column(column) : nullptr;
    if (!c) {
        filters_->ShowFilterMenu(kv::Value::null(), kv::Value::null());
        return;
    }
    // The clicked row becomes current before the menu opens.
    datSS_->moveToRow(row);
    filters_->ShowFilterMenu(c->dataField(), dbgSS_->value(row, c->dataField()));
}

void frmSS::PageSetup() {
    kv::PrinterRequest request;
    // The dialog opens with the previous choice. Cancelling returns early and keeps the earlier
    // choice.
    request.printerName = printerName_;
    request.outputFile = printFile_;
    if (!kv::prompter().selectPrinter(request))
        return;
    printerName_ = request.printerName;
    printFile_ = request.outputFile;
    printerChosen_ = true;
}

void frmSS::PrintResults() {
    // With no printer chosen yet, Page Setup is shown first, and cancelling it prints nothing.
    if (!printerChosen_) {
        PageSetup();
        if (!printerChosen_)
            return;
    }
    QPrinter printer(QPrinter::HighResolution);
    // An output file takes precedence and produces a PDF. With neither a file nor a printer name,
    // QPrinter keeps its default printer.
    if (!printFile_.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printFile_);
    } else if (!printerName_.isEmpty()) {
        printer.setPrinterName(printerName_);
    }
    const forms::GridPrinter list(*dbgSS_, windowTitle());
    forms::GridPrinter::setUp(printer, windowTitle());
    forms::PrintProgress progress(windowTitle(), this);
    // Only a Failed outcome gets a message.
    if (list.print(printer, progress.progress()) == forms::GridPrinter::Outcome::Failed)
        kv::MsgBox(QStringLiteral("The results could not be printed."), kv::MsgButtons::OK,
                   kv::MsgIcon::Exclamation, windowTitle());
}

void frmSS::cmdWiz_Click(int index) {
    SSCriterion* criterion = criterionInSlot(index);
    // A slot with no criterion does nothing.
    if (!criterion)
        return;
    std::unique_ptr<frmSSWiz> wizard;
    // Numeric and date entry types get their own wizards. Every other entry type gets the general
    // wizard.
    switch (criterion->EntryType()) {
    case kvSSTextNumeric:
        wizard = std::make_unique<frmSSWizNum>(this);
        break;
    case kvSSTextDate:
        wizard = std::make_unique<frmSSWizDate>(this);
        break;
    default:
        wizard = std::make_unique<frmSSWizGen>(this);
        break;
    }
    wizard->setCriterionCaption(criterion->Desc());
    wizard->exec();
    // On cancel the slot's box keeps its text. The wizard is destroyed when this method returns.
    if (!wizard->WasCancelled()) {
        txtCriterion_[index]->setText(wizard->NewCriterion());
        txtCriterion_[index]->setFocus();
    }
}

} // namespace quillon

// The search object's results: the statement that fills the grid, the column lists
// applied to it, clearing, and Select.

#include "Dao.h"
#include "DataControl.h"
#include "DataGrid.h"
#include "KvBindingSupport.h"
#include "QuillonErrors.h"
#include "RuzidIdazor.h"
#include "RuzidIdazorImpl.h"
#include "frmSS.h"
#include "mdlKvBaseErrorUtils.h"

namespace quillon {
namespace {

// The code setGridSQL raises when there is no open connection or no window.
constexpr qint32 kvErrNoDB = kvErrBase + 0x35;

QList<QPair<kv::Value, kv::Value>> orNone(const SSColumnPairs& pairs) {
    // A Null pair list becomes an empty list, so the grid's format and size calls always receive a
    // list.
    return pairs.value_or(QList<QPair<kv::Value, kv::Value>>{});
}

} // namespace

QString RuzidIdazor::GridSQL() const {
    return d_->gridSQL;
}

void RuzidIdazor::setGridSQL(const QString& sql) {
    const QString source = QLSource(kSrcDialog, "SQLUpdate");
    // QLRaise throws, so nothing below runs without both a connection and a window.
    if (!isConnected() || !d_->window)
        QLRaise(kvErrNoDB, source, QStringLiteral("No DB Connected!"));
    frmSS& w = *d_->window;
    // Kept as a local until the method returns or throws.
    kv::Hourglass hourglass(&w);
    std::shared_ptr<dao::Recordset> rs;
    try {
        rs = d_->connection.Database->OpenRecordset(sql, dao::dbOpenSnapshot, dao::dbReadOnly);
    } catch (const kv::AutomationError& e) {
        // The engine's error number is moved onto the automation base; for example, engine number
        // 3078 is raised as kvErrBase + 3078.
        QLRaise(kvErrBase + e.number(), source, e.description());
    }
    w.GRIDLoad(std::move(rs));
    // The stored column lists are applied to the newly loaded grid in the order format, size,
    // hide; a Null list applies nothing.
    w.GRIDFormatColumns(orNone(d_->formatCols));
    w.GRIDSizeColumns(orNone(d_->sizeCols));
    w.GRIDHideColumns(d_->hideCols.value_or(QList<kv::Value>{}));
    // Stored last, so a throw in any step above leaves the previous statement in place.
    d_->gridSQL = sql;
}

SSColumnList RuzidIdazor::GridUniqueCols() const {
    return d_->uniqueCols;
}

void RuzidIdazor::setGridUniqueCols(const SSColumnList& columns) {
    if (columns) {
        for (const kv::Value& name : *columns) {
            // Every name is checked before anything is stored, so one bad name rejects the whole
            // list and keeps the old one. A nullopt list is stored as given.
            if (!name.isText() || name.toText().trimmed().isEmpty())
                QLRaise(kvErrIllegal, QLSource(kSrcDialog, "GridUniqueCols"),
                        QStringLiteral("Illegal 'Column'"));
        }
    }
    d_->uniqueCols = columns;
}

SSColumnList RuzidIdazor::GridHideCols() const {
    return d_->hideCols;
}

void RuzidIdazor::setGridHideCols(const SSColumnList& columns) {
    // The list is stored after it is applied, so a throw while applying keeps the old list.
    // Without a window, the list is only stored.
    if (d_->window && columns)
        d_->window->GRIDHideColumns(*columns);
    d_->hideCols = columns;
}

SSColumnPairs RuzidIdazor::GridSizeCols() const {
    return d_->sizeCols;
}

void RuzidIdazor::setGridSizeCols(const SSColumnPairs& pairs) {
    if (d_->window && pairs)
        d_->window->GRIDSizeColumns(*pairs);
    d_->sizeCols = pairs;
}

SSColumnPairs RuzidIdazor::GridFormatCols() const {
    return d_->formatCols;
}

void RuzidIdazor::setGridFormatCols(const SSColumnPairs& pairs) {
    if (d_->window && pairs)
        d_->window->GRIDFormatColumns(*pairs);
    d_->formatCols = pairs;
}

void RuzidIdazor::ClearCriteria() {
    if (!d_->criteria)
        return;
    const SSCriteria& all = *d_->criteria;
    // Criteria are addressed by number through Item, starting at 1.
    for (qint16 i = 1; i <= all.Count(); ++i) {
        try {
            all.Item(kv::Value(static_cast<qint32>(i)))->setValue(kv::Value(QString()));
        } catch (const std::exception& e) {
            kv::ERRNotify(kv::ErrObject::fromException(e, QLSource(kSrcDialog, "ClearCriteria")),
                          QStringLiteral("ClearCriteria"),
                          kv::Value(QStringLiteral("Set value to <EMPTY>")));
        }
    }
}

void RuzidIdazor::ClearGrid() {
    if (d_->window)
        d_->window->GRIDLoad(nullptr);
}

void RuzidIdazor::SelectRows() {
    if (!d_->window)
        return;
    frmSS& w = *d_->window;
    // With no loaded grid or no unique columns set, Select emits nothing.
    if (!w.GRIDLoaded() || !d_->uniqueCols)
        return;
    forms::DataGrid& grid = *w.dbgSS();
    QStringList fields;
    for (const kv::Value& name : *d_->uniqueCols) {
        const forms::Column* c = grid.column(name.toText().trimmed());
        // A single unknown column name ends Select without emitting anything.
        if (!c)
            return;
        fields << c->dataField();
    }
    QList<QByteArray> marks = grid.selectedBookmarks();
    // When no rows are selected, the current row's bookmark stands in; with no current row,
    // nothing is emitted.
    if (marks.isEmpty() && w.datSS()->currentRow() >= 0)
        marks << w.datSS()->bookmark();
    if (marks.isEmpty())
        return;
    QList<QList<kv::Value>> selection;
    // Reads go through a clone, so moving to each bookmark leaves the grid's own position
    // unchanged.
    const std::unique_ptr<dao::Recordset> copy = w.datSS()->recordset()->Clone();
    for (const QByteArray& mark : marks) {
        copy->setBookmark(mark);
        QList<kv::Value> keys;
        for (const QString& field : fields)
            keys << copy->value(field);
        selection << keys;
    }
    // The rows are gathered even when ForceSelect is false; only the signal depends on it.
    if (d_->forceSelect)
        emit Selected(selection);
}

} // namespace quillon

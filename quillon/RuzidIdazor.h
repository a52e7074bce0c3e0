#pragma once
// The search object a host program creates to offer a ready-made search window. The host
// defines criteria through Criteria() and tells the object where its data is through
// setDBConnect. The window (frmSS) is owned by the object and lives as long as it does;
// Shutdown (also run on destruction) unloads it.

#include "KvConDef.h"
#include "QuillonExport.h"
#include "SSCondition.h"
#include "SSCriteria.h"
#include "Value.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <memory>
#include <optional>

namespace quillon {

class frmSS;

enum RuzidIdazorVerboseConstants : qint32 {
    kvVerboseOff = 0,
    kvVerboseLow = 1,
    kvVerboseHigh = 2,
};

enum RuzidIdazorDataAccessConstants : qint32 {
    kvDAViaDAO = 0,
    kvDAViaADO = 1,
};

// A column list of the results grid: the names of GridUniqueCols and GridHideCols, or
// the (name, width in twips) and (name, format) pairs of GridSizeCols and GridFormatCols.
// nullopt stands for Null; a single name or pair is a one-element list.
using SSColumnList = std::optional<QList<kv::Value>>;
using SSColumnPairs = std::optional<QList<QPair<kv::Value, kv::Value>>>;

class QUILLON_EXPORT RuzidIdazor : public QObject {
    Q_OBJECT
public:
    explicit RuzidIdazor(QObject* parent = nullptr);
    ~RuzidIdazor() override;

    // The criteria of this search; none after Shutdown. Replacing them takes over a
    // collection of another search object as it stands (its criteria keep their slots
    // there); nullptr is ignored.
    std::shared_ptr<SSCriteria> Criteria() const;
    void setCriteria(std::shared_ptr<SSCriteria> criteria);

    // Several result rows may be selected (false at first).
    bool AllowMultiSelect() const;
    void setAllowMultiSelect(bool on);
    // The window's "Page Setup..." and "Print" entries (true at first).
    bool AllowPrint() const;
    void setAllowPrint(bool on);
    // The top-N list (false at first).
    bool AllowTopPredicate() const;
    void setAllowTopPredicate(bool on);
    // "TOP 10 ", "TOP 10 PERCENT ", ... "ALL " by the top-N list; "" while it is not
    // allowed. Goes after SELECT and before the field list.
    QString TopPredicate() const;
    // The window title.
    QString Caption() const;
    void setCaption(const QString& caption);
    // Empties every criterion's value.
    void ClearCriteria();
    // Unloads the results.
    void ClearGrid();
    // Whether Select raises Selected at all (true at first).
    bool ForceSelect() const;
    void setForceSelect(bool on);

    // The statement that last filled the results. Setting it runs it at once; it is kept
    // only when the grid was filled and its column lists applied. Raises "No DB
    // Connected!" without a connection and the engine's failure (its number plus the
    // automation base) when the statement does not run.
    QString GridSQL() const;
    void setGridSQL(const QString& sql);
    // Columns whose values Select hands over, one list per selected row. Every name must
    // be non-blank text ("Illegal 'Column'").
    SSColumnList GridUniqueCols() const;
    void setGridUniqueCols(const SSColumnList& columns);
    // Applied to the grid at once and kept only when that worked; an unknown column
    // raises 3265 plus the automation base. Hidden columns; widths in twips; formats are
    // number formats of the grid or "Check Box".
    SSColumnList GridHideCols() const;
    void setGridHideCols(const SSColumnList& columns);
    SSColumnPairs GridSizeCols() const;
    void setGridSizeCols(const SSColumnPairs& pairs);
    SSColumnPairs GridFormatCols() const;
    void setGridFormatCols(const SSColumnPairs& pairs);

    void HideDialog();
    // Centres the window and shows it modally; true once it closes.
    bool ShowDialog();
    // Stored only.
    bool Pinned() const;
    void setPinned(bool on);

    // Connects to the database a package describes: the path of a Jet file (text; see
    // KvConDef::fromPath) or (key, value) pairs (KvConDef::fromPairs). A valid package
    // replaces the open connection; if the new one cannot be opened the object is left
    // unconnected and error 53 "Failed to connect to DB!" is raised. A package that is not
    // valid just closes the connection.
    void setDBConnect(const kv::Value& inPackage);
    void setDBConnect(const KvConDefPairs& inPackage);
    // The definition in use as pairs; nullopt (Null) when there is none.
    std::optional<KvConDefPairs> DBConnect() const;

    // Level of diagnostic message boxes: 1 shows the low-level ones, 2 all of them.
    qint32 Verbose() const;
    void setVerbose(qint32 level);

    // "QuillonDLL::RuzidIdazor.Dialog-v<major>.<minor>.<revision>", or only the part
    // from "v" on when inDigitsOnly.
    QString Version(bool inDigitsOnly = false) const;

    // Hides and unloads the window, removes every criterion and closes the connection.
    // Errors are ignored; a second call does nothing.
    void Shutdown();

    // Live RuzidIdazor objects in the process (bookkeeping).
    static int liveCount();

    // For the library's criteria and for tests: the window (none after Shutdown), the
    // SQL dialect of the connection definition (Jet only for a Jet file), and whether a
    // connection is open.
    frmSS* dialog() const;
    SSDialect dialect() const;
    bool isConnected() const;

    // What the window's Select does: the GridUniqueCols values of the selected rows (the
    // current row when none is selected) and Selected when ForceSelect allows.
    void SelectRows();
    // The window's buttons.
    void raiseSearched() { emit Searched(); }
    void raiseCleared() { emit Cleared(); }

signals:
    void Cleared();
    void Selected(const QList<QList<kv::Value>>& outSelected);
    void Searched();
    void CriteriaChanged(const QString& outName);

private:
    void connectTo(const KvConDef& definition);
    void closeConnection();
    void verboseLow(const QString& text) const;
    void verboseHigh(const QString& text) const;

    struct Impl;
    std::unique_ptr<Impl> d_;
};

} // namespace quillon

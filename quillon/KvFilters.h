#pragma once
// Filter and sort by selection for a host's grid. The host creates one KvFilters per
// window, connects to its signals, and on a right click in a data cell calls
//
//     filters.ShowFilterMenu(fieldName, cellValue);   // cellValue: Null for a blank cell
//
// The menu pops up at the mouse position; ShowFilterMenu returns after the user chose
// (or dismissed it), by which time the one signal of the chosen entry has been emitted
// with a ready-made SQL fragment:
//
//   FilterBySelection, FilterExcludingSelection, FilterFor, Find: a WHERE condition
//       (Surname="Smith", NOT Qty=12, Notes Is Null, Surname LIKE "[S][m]*")
//   SortAscending, SortDescending: an ORDER BY term (Surname, Surname DESC)
//   RemoveFilterSort, PrintClicked: no fragment
//
// A fragment may be Null (an entry chosen without a field); hosts ignore a Null one. Text
// values are written between double quotes without escaping, so a value holding a double
// quote gives a condition the data engine refuses. The host calls Shutdown when its window
// goes away (destruction runs it too).

#include "QuillonExport.h"
#include "Value.h"

#include <QObject>
#include <QPointer>

namespace quillon {

class frmMenus;

// Indexes of the popup's entries (4, 7 and 9 are separators).
enum FLTMenuIndex : int {
    kFLTMenuFilterBySelection = 0,
    kFLTMenuFilterExcludingSelection = 1,
    kFLTMenuFilterFor = 2,
    kFLTMenuRemoveFilterSort = 3,
    kFLTMenuSortAscending = 5,
    kFLTMenuSortDescending = 6,
    kFLTMenuFind = 8,
    kFLTMenuPrint = 10,
};

class QUILLON_EXPORT KvFilters : public QObject {
    Q_OBJECT
public:
    explicit KvFilters(QObject* parent = nullptr);
    ~KvFilters() override;

    // The field name given to the last ShowFilterMenu ("" before the first; Null when
    // that call passed Null) and the cell value given with it.
    kv::Value LastFieldName() const { return lastFieldName_; }
    kv::Value LastFieldValue() const { return lastFieldValue_; }
    // Whether the "Print..." entry (and the separator above it) is shown, and whether it
    // can be chosen. Both false at first.
    bool PrintVisible() const { return printVisible_; }
    void setPrintVisible(bool visible) { printVisible_ = visible; }
    bool PrintEnabled() const { return printEnabled_; }
    void setPrintEnabled(bool enabled) { printEnabled_ = enabled; }

    // Remembers the field and value, pops the menu up at the mouse position and returns
    // after the choice. With a Null field name only "Remove Filter\Sort" (and "Print...")
    // can be chosen. Always returns Empty.
    kv::Value ShowFilterMenu(const kv::Value& inFieldName, const kv::Value& inFieldValue);

    // What choosing entry `index` of the menu does, for the last field and value: emits
    // that entry's signal, after the comparison dialog for "Filter For..." and "Find...".
    // Runs whatever the entry's enabled state; does nothing after Shutdown.
    void FilterMenuChosen(int index);

    // Unloads the menu window; a second call does nothing.
    void Shutdown();

    // The menu window (none after Shutdown), for the host's and tests' inspection.
    frmMenus* menuWindow() const;

    // Live KvFilters objects in the process (bookkeeping).
    static int liveCount();

signals:
    void FilterBySelection(const kv::Value& outFilterClause);
    void FilterExcludingSelection(const kv::Value& outFilterClause);
    void FilterFor(const kv::Value& outFilterClause);
    void RemoveFilterSort();
    void SortAscending(const kv::Value& outSortClause);
    void SortDescending(const kv::Value& outSortClause);
    void Find(const kv::Value& outFindClause);
    void PrintClicked();

private:
    // The fragment of field + suffix; Null when there is no field.
    kv::Value onField(const QString& suffix) const;
    bool hasValue() const;
    void runComparison(int index);

    kv::Value lastFieldName_ = QString();
    kv::Value lastFieldValue_ = kv::Value::null();
    bool printVisible_ = false;
    bool printEnabled_ = false;
    QPointer<frmMenus> menus_;
};

} // namespace quillon

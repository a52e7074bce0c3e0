#pragma once
// What a recordset's cursor reads and writes through, whichever store holds the rows: the
// columns with where each comes from, the rows in order (read lazily), finds and the
// composition of Filter and Sort, and the writes of AddNew and Edit to the base table.
// A recordset and its clones share one source.

#include "StoredForm.h"
#include "Value.h"

#include <QString>
#include <memory>
#include <vector>

namespace dao::detail {

struct Column {
    QString name;
    ColumnKind kind = ColumnKind::Dynamic;
    QString table;  // base table (or writable view) it is read from; empty for an expression
    QString origin; // its name in that table
    bool notNull = false;
    bool hidden = false; // the row id added for a statement that does not select its key
};

using Row = std::vector<kv::Value>;

class RowSource {
public:
    virtual ~RowSource() = default;

    virtual const std::vector<Column>& columns() const = 0;
    // Index of the key column, -1 for rows without a key.
    virtual int keyColumn() const = 0;
    bool keyed() const { return keyColumn() >= 0; }
    // True when AddNew and Edit can write rows: the key names a base table.
    virtual bool writable() const = 0;
    // The store is open; it is not read-only.
    virtual bool isOpen() const = 0;
    virtual bool readOnly() const = 0;

    // True when row pos exists (reading on as far as needed).
    virtual bool has(qint64 pos) = 0;
    // Every row reached; the count of all rows.
    virtual qint64 complete() = 0;
    // Rows read so far.
    virtual qint64 known() const = 0;
    // The count of all rows, as cheaply as the store can find it; the last rows are
    // readable at once afterwards.
    virtual qint64 count() { return complete(); }
    // The count of all rows when it is known without waiting: -1 while it is being counted
    // in the background (the first call starts that), -2 when only a walk can count them.
    virtual qint64 countAhead() { return -2; }
    // The values of row pos (which must exist); an empty row when it was deleted.
    virtual const Row& row(qint64 pos) = 0;
    virtual qint64 keyAt(qint64 pos) const = 0;
    // Position of a key, looking near hint first; -1 when it is not in the set.
    virtual qint64 positionOf(qint64 key, qint64 hint) = 0;
    // A row added through a recordset of this set: it comes after all others.
    virtual qint64 appendKey(qint64 key) = 0;
    // Position, in the direction asked, of the first row from `from` on that meets the Jet
    // condition, or -1. The store evaluates the condition.
    virtual qint64 findJet(const QString& jetCondition, qint64 from, bool forward) = 0;
    // These rows narrowed by a Jet filter (filters stack) and put in a Jet sort order
    // (which replaces the order); either may be blank.
    virtual std::shared_ptr<RowSource> refine(const QString& jetFilter, const QString& jetSort,
                                              bool appendOnly) = 0;
    // The same, with the first rows read apart from this thread where the store can: the
    // source is not read from until settle(), which waits for them (or reads them itself
    // when they could not be read apart, raising what fails).
    virtual std::shared_ptr<RowSource> refineAhead(const QString& jetFilter,
                                                   const QString& jetSort) {
        return refine(jetFilter, jetSort, false);
    }
    // True once settle() will not wait.
    virtual bool firstRowsIn() const { return true; }
    virtual void settle() {}

    // Rows visited by any cursor of the set, as DAO counts them.
    virtual qint64 visited() const = 0;
    virtual void noteVisit(qint64 pos) = 0;

    // The next AutoNumber of the base table, taken now: no one else can be given it.
    virtual qint64 reserveKey() = 0;
    // Writes the given columns of a new row with the key, or of the row with the key;
    // updateRow is false when that row is gone.
    virtual void insertRow(qint64 key, const std::vector<int>& columns, const Row& values) = 0;
    virtual bool updateRow(qint64 key, const std::vector<int>& columns, const Row& values) = 0;
};

} // namespace dao::detail

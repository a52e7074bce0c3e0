#pragma once
// Filtering, sorting and searching the recordset behind a data control. Each routine shows
// the hourglass while it runs, works on a copy (clone) of the data control's recordset and
// returns true when no error remained. A data control without a recordset is left alone
// (true). An error (a clause the engine rejects) leaves the data control as it was and
// gives false; no box is shown: the callers decide.

#include <QString>

class QWidget;

namespace forms {
class DataControl;
}

namespace kv {

// The data control's recordset becomes a new one holding its rows that match the Jet
// condition.
bool KvDataControlFilter(QWidget* window, forms::DataControl& data, const QString& clause);
// The data control's recordset becomes a new one holding its rows in the Jet ORDER BY
// order.
bool KvDataControlSort(QWidget* window, forms::DataControl& data, const QString& clause);
// Moves the data control to the first row matching the Jet condition; no move when none
// matches.
// found, when given, tells whether a row matched (the answer is only whether the search
// ran).
bool KvDataControlFind(QWidget* window, forms::DataControl& data, const QString& clause,
                       bool* found = nullptr);

} // namespace kv

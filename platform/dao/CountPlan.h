#pragma once
// How to count the rows of a statement without reading them.
//
// A list view of this program is one base table LEFT JOINed to lookups on their keys, with a
// condition on the base table only. Each such join gives every row of the base table
// exactly one row, so the view has as many rows as its base table has rows that meet the
// condition, and that count an index answers. The database's planner keeps the joins
// (they cost as much as reading every row), hence this rewriting.

#include <QString>

struct sqlite3;

namespace dao::detail {

// A statement that counts the rows of `SELECT … FROM <view>` (body) from the view's base
// table alone, when that is provably the same number; otherwise a count of the body itself.
QString countStatement(sqlite3* db, const QString& body);

} // namespace dao::detail

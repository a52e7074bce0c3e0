#pragma once
// The comparisons offered by the "Filter For" / "Find" dialog and the conditions they
// build. Patterns always use the Jet wildcard forms ("*", "[!c]").

#include "QuillonExport.h"

#include <QList>
#include <QString>

namespace quillon {

struct FLTComparison {
    const char* caption;
    qint32 code;
};

// In list order: Equals 1, Not Equal 2, Less Than 3, Less than or equal to 4, Greater Than
// 5, Greater Than or Equal to 6, Contains 7, Begins With 8, Does Not Begin With 9, Ends
// With 10, Does Not End With 11, Is Blank 13, Is Not Blank 14.
QUILLON_EXPORT const QList<FLTComparison>& FLTComparisons();

constexpr qint32 kFLTIsBlank = 13;
constexpr qint32 kFLTIsNotBlank = 14;

// The condition for a comparison code on a field with the typed value (as typed). The
// pattern forms wrap each character of the value: "Begins With" ab gives [a][b]*, "Does
// Not Begin With" ab gives [!a][!b]* (each of the first two characters differs). "" for
// an unknown code.
QUILLON_EXPORT QString FLTConditionSQL(const QString& field, qint32 code, const QString& value);

} // namespace quillon

#pragma once
// The notes of a SimpleLister as text, worked out without any widget: which elements of a
// list value are usable notes, and the text with its header ranges that shows them.

#include "TesselEnums.h"
#include "TesselExport.h"
#include "Value.h"

#include <QList>
#include <QString>

namespace tessel {

// The array a host hands over: each element is itself an array, and only those of exactly
// two values (header, body) with a header that is not blank are used.
using ListDataArray = QList<QList<kv::Value>>;

struct ListerItem {
    QString header;
    QString body;
    bool operator==(const ListerItem&) const = default;
};

struct ListerRange {
    int start = 0;
    int length = 0;
    bool operator==(const ListerRange&) const = default;
};

struct ListerText {
    QString text;               // lines end in CR LF
    QList<ListerRange> headers; // positions in text, without the line end
};

// The usable items in input order; header and body are trimmed of spaces.
TESSEL_EXPORT QList<ListerItem> usableListerItems(const ListDataArray& inData);

// Each header on its own line, then the body (or "{NO NOTE TEXT}"), then the gap.
TESSEL_EXPORT ListerText composeListerText(const QList<ListerItem>& inItems, qint32 inGapSize);

} // namespace tessel

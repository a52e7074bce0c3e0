#pragma once
// The design-time settings of a control: named values written in a fixed order and read
// back by name with a default. A host window keeps one bag per control and stores it, for
// example as JSON beside its layout. Values are booleans, integers, text, fonts (QFont) and
// pictures (QPixmap, a null pixmap for none).

#include "TesselExport.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace tessel {

class TESSEL_EXPORT PropertyBag {
public:
    // The stored value, or inDefault when the name was never written.
    QVariant read(const QString& inName, const QVariant& inDefault) const;
    // Stores the value; a name written again keeps its place and takes the new value.
    void write(const QString& inName, const QVariant& inValue);

    bool contains(const QString& inName) const;
    // Names in the order they were first written.
    QStringList names() const;
    bool isEmpty() const { return entries_.isEmpty(); }

    // An array of {"name", "value"} objects in written order. Fonts are written as
    // {"font": description}, pictures as {"picture": base64 PNG} or null for none.
    QByteArray toJson() const;
    // False (and the bag left as it was) when the text is not a bag written by toJson.
    bool fromJson(const QByteArray& inJson);

private:
    struct Entry {
        QString name;
        QVariant value;
    };
    QList<Entry> entries_;
};

} // namespace tessel

/*
 * Keeps a bag as an ordered list of name and value pairs, found by linear search on the exact
 * name, and converts it to and from a JSON array. toJsonValue and fromJsonValue pair each kind of
 * value with a JSON form: booleans and text as themselves, integers as numbers, fonts and pictures
 * as one-key objects, and null for an empty picture. fromJson parses into a separate bag and takes
 * it over only when every item converts.
 */
#include "PropertyBag.h"

#include <QBuffer>
#include <QFont>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPixmap>
#include <algorithm>
#include <optional>

namespace tessel {

namespace {

const QString kName = QStringLiteral("name");
const QString kValue = QStringLiteral("value");
const QString kFont = QStringLiteral("font");
const QString kPicture = QStringLiteral("picture");

// Any other type that converts to qint64, such as quint32 colours or enumerations stored as
// qint32, becomes a JSON number; a type that does not is written as null, which fromJsonValue
// reads back as an empty picture.
QJsonValue toJsonValue(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::QString:
        return v.toString();
    case QMetaType::QFont:
        return QJsonObject{{kFont, v.value<QFont>().toString()}};
    case QMetaType::QPixmap: {
        const QPixmap pixmap = v.value<QPixmap>();
        if (pixmap.isNull())
            return QJsonValue::Null;
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        pixmap.save(&buffer, "PNG");
        return QJsonObject{{kPicture, QString::fromLatin1(png.toBase64())}};
    }
    default:
        if (v.canConvert<qint64>())
            return v.toLongLong();
        return QJsonValue::Null;
    }
}

// Returns nullopt for any form toJsonValue does not produce, such as arrays or objects without a
// font or picture key, and for a font description or PNG that fails to decode.
std::optional<QVariant> fromJsonValue(const QJsonValue& j) {
    switch (j.type()) {
    case QJsonValue::Bool:
        return QVariant(j.toBool());
    case QJsonValue::String:
        return QVariant(j.toString());
    case QJsonValue::Double:
        // Numbers come back as 64-bit integers, which is why callers read colours with toLongLong.
        return QVariant(j.toInteger());
    case QJsonValue::Null:
        return QVariant::fromValue(QPixmap());
    case QJsonValue::Object: {
        const QJsonObject o = j.toObject();
        if (o.contains(kFont)) {
            QFont font;
            if (!font.fromString(o.value(kFont).toString()))
                return std::nullopt;
            return QVariant(font);
        }
        if (o.contains(kPicture)) {
            QPixmap pixmap;
            const QByteArray png = QByteArray::fromBase64(o.value(kPicture).toString().toLatin1());
            if (!pixmap.loadFromData(png, "PNG"))
                return std::nullopt;
            return QVariant::fromValue(pixmap);
        }
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

} // namespace

QVariant PropertyBag::read(const QString& inName, const QVariant& inDefault) const {
    const auto it = std::find_if(entries_.cbegin(), entries_.cend(),
                                 [&](const Entry& e) { return e.name == inName; });
    return it == entries_.cend() ? inDefault : it->value;
}

void PropertyBag::write(const QString& inName, const QVariant& inValue) {
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [&](const Entry& e) { return e.name == inName; });
    if (it != entries_.end())
        it->value = inValue;
    else
        entries_.append({inName, inValue});
}

bool PropertyBag::contains(const QString& inName) const {
    return std::any_of(entries_.cbegin(), entries_.cend(),
                       [&](const Entry& e) { return e.name == inName; });
}

QStringList PropertyBag::names() const {
    QStringList out;
    for (const Entry& e : entries_)
        out.append(e.name);
    return out;
}

QByteArray PropertyBag::toJson() const {
    QJsonArray array;
    for (const Entry& e : entries_)
        array.append(QJsonObject{{kName, e.name}, {kValue, toJsonValue(e.value)}});
    return QJsonDocument(array).toJson();
}

bool PropertyBag::fromJson(const QByteArray& inJson) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(inJson, &error);
    // Anything other than a well-formed top-level array fails without touching this bag.
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return false;
    PropertyBag read;
    const QJsonArray items = doc.array();
    for (const QJsonValue item : items) {
        // A non-object item gives an empty object, which fails the name test below.
        const QJsonObject o = item.toObject();
        if (!o.value(kName).isString() || !o.contains(kValue))
            return false;
        const std::optional<QVariant> value = fromJsonValue(o.value(kValue));
        if (!value)
            return false;
        // Duplicate names in the text collapse: the later value wins at the first name's position.
        // An empty array succeeds and leaves the bag empty.
        read.write(o.value(kName).toString(), *value);
    }
    *this = std::move(read);
    return true;
}

} // namespace tessel

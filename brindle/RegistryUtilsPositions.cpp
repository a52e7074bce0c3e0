/*
 * Saves and restores an object's place and size under the "Forms" section of the application's
 * registry settings, as one text "Top,Left,Height,Width,WindowState;". Each field comes from a
 * property of that name when the object has one. Otherwise it is derived from the window's pos,
 * size, normalGeometry, minimized and maximized properties. Restoring writes declared properties
 * directly and collects the other fields, which restoreWindow applies after the loop. The field
 * order in the enum, in kProperties and in the stored text must match, because indexes pass
 * between them.
 */
#include "RegistryUtils.h"

#include <QMetaProperty>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <array>

namespace brindle {
namespace {

const QLatin1String kSection("Forms");
// The values double as indexes into kProperties and into the stored list, from Top at 0 to
// WindowState at 4.
enum Field { Top, Left, Height, Width, WindowState };
const std::array<const char*, 5> kProperties{"Top", "Left", "Height", "Width", "WindowState"};
// Written in place of any field with no readable text, so no field is stored empty.
const QLatin1Char kUnreadable('@');
// The window states as stored: normal, minimised, maximised.
enum State { Normal = 0, Minimised = 1, Maximised = 2 };

bool declares(const QObject& object, const char* name) {
    return object.metaObject()->indexOfProperty(name) >= 0;
}

// A window of this toolkit has no Top, Left, Height, Width or WindowState: it has a
// position, a size, its normal place while maximised or minimised, and the two states.
// Those stand in for the fields an object does not declare itself.
QVariant windowField(const QObject& object, Field field) {
    const bool minimised = object.property("minimized").toBool();
    const bool maximised = object.property("maximized").toBool();
    if (field == WindowState) {
        if (!declares(object, "minimized") || !declares(object, "maximized"))
            return {};
        // WindowState is reported only when both minimized and maximized are declared. Minimised
        // is checked first, so a window that reports both stores 1.
        return minimised ? Minimised : maximised ? Maximised : Normal;
    }
    const QRect normal = object.property("normalGeometry").toRect();
    // While the window is minimised or maximised, pos and size are not its normal place, so the
    // normal geometry is stored when it is valid. Without a valid normal geometry, the current pos
    // and size are used.
    const bool useNormal = (minimised || maximised) && normal.isValid();
    const QPoint pos = useNormal ? normal.topLeft() : object.property("pos").toPoint();
    const QSize size = useNormal ? normal.size() : object.property("size").toSize();
    switch (field) {
    case Top:
        return declares(object, "pos") ? QVariant(pos.y()) : QVariant();
    case Left:
        return declares(object, "pos") ? QVariant(pos.x()) : QVariant();
    case Height:
        return declares(object, "size") ? QVariant(size.height()) : QVariant();
    case Width:
        return declares(object, "size") ? QVariant(size.width()) : QVariant();
    default:
        return {};
    }
}

QString fieldText(const QObject& object, Field field) {
    const char* name = kProperties[field];
    // A dynamic property of the field's name counts as well as a declared one, so a value set
    // earlier with setProperty is read back unchanged.
    const QVariant v = declares(object, name) || object.dynamicPropertyNames().contains(name)
                           ? object.property(name)
                           : windowField(object, field);
    const QString text = v.isValid() ? v.toString() : QString();
    return text.isEmpty() ? QString(kUnreadable) : text;
}

bool writeDeclared(QObject& object, const char* name, const QVariant& value) {
    const int index = object.metaObject()->indexOfProperty(name);
    // Writes only through a declared meta-property. An undeclared name returns false instead of
    // creating a dynamic property.
    return index >= 0 && object.metaObject()->property(index).write(&object, value);
}

// Moves, sizes and puts a window in the state read, for the fields it does not declare.
bool restoreWindow(QObject& object, const std::array<std::optional<double>, 5>& f) {
    bool ok = true;
    // Only the fields that were read are changed: if only Left was stored, the current y is kept
    // and only x moves.
    if (f[Top] || f[Left]) {
        QPoint pos = object.property("pos").toPoint();
        if (f[Left])
            pos.setX(qRound(*f[Left]));
        if (f[Top])
            pos.setY(qRound(*f[Top]));
        // The call comes before "&& ok" so that an earlier failure never skips this write.
        ok = writeDeclared(object, "pos", pos) && ok;
    }
    if (f[Height] || f[Width]) {
        QSize size = object.property("size").toSize();
        if (f[Width])
            size.setWidth(qRound(*f[Width]));
        if (f[Height])
            size.setHeight(qRound(*f[Height]));
        ok = writeDeclared(object, "size", size) && ok;
    }
    if (f[WindowState]) {
        const int state = qRound(*f[WindowState]);
        const char* show = state == Minimised   ? "showMinimized"
                           : state == Maximised ? "showMaximized"
                                                : "showNormal";
        // The show call is skipped when the window is already in the stored state. Any state
        // number other than 1 or 2 counts as normal.
        const bool already = state == Minimised   ? object.property("minimized").toBool()
                             : state == Maximised ? object.property("maximized").toBool()
                                                  : !object.property("minimized").toBool() &&
                                                        !object.property("maximized").toBool();
        ok = (already || QMetaObject::invokeMethod(&object, show)) && ok;
    }
    return ok;
}

} // namespace

bool RegistryUtils::SavePositions(const kv::Value& inAppName, const QString& inName,
                                  const QObject* inObject) const {
    if (inObject == nullptr) {
        return false;
    }
    QStringList fields;
    // A normal 800 by 600 window at x 10, y 20 with no declared fields stores "20,10,600,800,0;".
    for (int f = Top; f <= WindowState; ++f) {
        fields.append(fieldText(*inObject, Field(f)));
    }
    return SetREGSetting(inAppName, QString(kSection), inName,
                         fields.join(QLatin1Char(',')) + QLatin1Char(';'));
}

bool RegistryUtils::RestorePositions(const kv::Value& inAppName, const QString& inName,
                                     QObject* inObject) const {
    const QString stored = GetREGSetting(inAppName, QString(kSection), inName);
    if (inObject == nullptr || stored.isEmpty()) {
        return false;
    }
    const QStringList fields =
        stored.left(stored.indexOf(QLatin1Char(';'))).split(QLatin1Char(','));
    bool allSet = true;
    std::array<std::optional<double>, 5> forWindow;
    bool window = false;
    // A stored list shorter than five fields restores only the fields present, and extra fields
    // are ignored.
    for (int i = Top; i <= WindowState && i < fields.size(); ++i) {
        const std::optional<double> number = kv::Value::parseNumber(fields[i]);
        if (!number) {
            // A field that does not parse as a number is skipped and does not count as a failure.
            continue;
        }
        if (declares(*inObject, kProperties[i])) {
            // Only declared properties: setProperty would quietly add a dynamic one.
            allSet =
                writeDeclared(*inObject, kProperties[i], static_cast<float>(*number)) && allSet;
        } else if (declares(*inObject, "pos") && declares(*inObject, "size")) {
            // Undeclared fields are kept for restoreWindow only when the object declares both pos
            // and size. Otherwise the field cannot be placed and counts as a failure.
            forWindow[std::size_t(i)] = number;
            window = true;
        } else {
            allSet = false;
        }
    }
    if (window) {
        // Applied once after the loop, so the position, the size and the state each change a
        // single time using all stored fields.
        allSet = restoreWindow(*inObject, forWindow) && allSet;
    }
    return allSet;
}

} // namespace brindle

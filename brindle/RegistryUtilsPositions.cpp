#include "RegistryUtils.h"

#include <QMetaProperty>
#include <QObject>
#include <array>

namespace brindle {
namespace {

const QLatin1String kSection("Forms");
const std::array<const char*, 5> kProperties{"Top", "Left", "Height", "Width", "WindowState"};
const QLatin1Char kUnreadable('@');

QString propertyText(const QObject& object, const char* name) {
    const QVariant v = object.property(name);
    const QString text = v.isValid() ? v.toString() : QString();
    return text.isEmpty() ? QString(kUnreadable) : text;
}

} // namespace

bool RegistryUtils::SavePositions(const kv::Value& inAppName, const QString& inName,
                                  const QObject* inObject) const {
    if (inObject == nullptr) {
        return false;
    }
    QStringList fields;
    for (const char* name : kProperties) {
        fields.append(propertyText(*inObject, name));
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
    for (std::size_t i = 0; i < kProperties.size() && i < std::size_t(fields.size()); ++i) {
        const std::optional<double> number = kv::Value::parseNumber(fields[qsizetype(i)]);
        if (!number) {
            continue;
        }
        // Only declared properties: setProperty would quietly add a dynamic one.
        const int index = inObject->metaObject()->indexOfProperty(kProperties[i]);
        const bool set = index >= 0 && inObject->metaObject()->property(index).write(
                                           inObject, QVariant(static_cast<float>(*number)));
        allSet = allSet && set;
    }
    return allSet;
}

} // namespace brindle

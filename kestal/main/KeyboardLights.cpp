#include "KeyboardLights.h"

#include <QDir>
#include <QFile>

namespace kestal {

// Any keyboard with the light on counts: the lock states are shared by all of them.
bool KeyboardLightOn(const QString& light, const QString& ledsFolder) {
    const QDir leds(ledsFolder);
    const QStringList names =
        leds.entryList({QStringLiteral("*::") + light}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        QFile brightness(leds.filePath(name + QStringLiteral("/brightness")));
        if (brightness.open(QIODevice::ReadOnly) && brightness.readAll().trimmed().toInt() > 0)
            return true;
    }
    return false;
}

} // namespace kestal

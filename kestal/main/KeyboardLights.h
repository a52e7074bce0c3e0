#pragma once
// Whether a light of the keyboard is on, as the kernel shows it under /sys/class/leds
// (one folder per light, named "<device>::capslock", "<device>::numlock", with a
// "brightness" file). False when no keyboard shows that light, as on a remote desktop.

#include <QString>

namespace kestal {

bool KeyboardLightOn(const QString& light,
                     const QString& ledsFolder = QStringLiteral("/sys/class/leds"));

} // namespace kestal

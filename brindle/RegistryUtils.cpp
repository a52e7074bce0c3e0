/*
 * Maps application and section variants to a key path below a fixed root, and a hive number to a
 * reg::Hive. Each read, write or delete is then done through reg::Key. A key that cannot be opened
 * or created turns into the default, false, or no value.
 */
#include "RegistryUtils.h"

#include "LibraryVersion.h"
#include "RegistryStore.h"

namespace brindle {
namespace {

const QLatin1String kRoot("Software\\Orvane Software");

reg::Hive hiveOf(qint32 inHiveType) {
    // Only 1 selects the local machine; 0, negative and any other number mean the current user.
    return inHiveType == kvlRegHiveLocalMachine ? reg::Hive::LocalMachine : reg::Hive::CurrentUser;
}

QString applicationKeyPath(const kv::Value& inAppName) {
    // A null application gives the root itself, while an empty one is named "GenericApp".
    if (inAppName.isNull()) {
        return kRoot;
    }
    const QString app = inAppName.toText();
    return kRoot + QLatin1Char('\\') + (app.isEmpty() ? QStringLiteral("GenericApp") : app);
}

QString settingKeyPath(const kv::Value& inAppName, const kv::Value& inSection) {
    // A null application drops the section too, so such settings live directly under the root.
    if (inAppName.isNull() || inSection.isBlank()) {
        return applicationKeyPath(inAppName);
    }
    return applicationKeyPath(inAppName) + QLatin1Char('\\') + inSection.toText();
}

} // namespace

QString RegistryUtils::Version(bool inDigitsOnly) const {
    return detail::libraryVersion("RegistryUtils", inDigitsOnly);
}

QString RegistryUtils::GetREGSetting(const kv::Value& inAppName, const kv::Value& inSection,
                                     const QString& inKey, const QString& inDefault,
                                     qint32 inHiveType) const {
    // A key that cannot be opened and a missing value both answer inDefault.
    const std::optional<reg::Key> key = reg::Key::open(
        hiveOf(inHiveType), settingKeyPath(inAppName, inSection), reg::Access::ReadWrite);
    if (!key) {
        return inDefault;
    }
    return key->queryValue(inKey).value_or(inDefault);
}

bool RegistryUtils::SetREGSetting(const kv::Value& inAppName, const kv::Value& inSection,
                                  const QString& inKey, const QString& inSetting,
                                  qint32 inHiveType) const {
    // create makes the key path when it is missing; the result is false when the key cannot be
    // made or the value cannot be set.
    const std::optional<reg::Key> key =
        reg::Key::create(hiveOf(inHiveType), settingKeyPath(inAppName, inSection));
    return key && key->setValue(inKey, inSetting);
}

bool RegistryUtils::DeleteREGSetting(const kv::Value& inAppName, const kv::Value& inSection,
                                     const kv::Value& inKey, qint32 inHiveType) const {
    const reg::Hive hive = hiveOf(inHiveType);
    // With a key, only that value goes, from the setting's own key.
    if (!inKey.isBlank()) {
        const std::optional<reg::Key> key =
            reg::Key::open(hive, settingKeyPath(inAppName, inSection), reg::Access::ReadWrite);
        return key && key->deleteValue(inKey.toText());
    }
    // A blank section would name the application's own key: never deleted from here.
    const std::optional<reg::Key> app =
        reg::Key::open(hive, applicationKeyPath(inAppName), reg::Access::ReadWrite);
    // The section goes as a subkey of the application's key, so that key must open first.
    return app && !inSection.isBlank() && app->deleteSubKey(inSection.toText());
}

std::optional<SettingsArray> RegistryUtils::GetREGSettingsAll(const kv::Value& inAppName,
                                                              const kv::Value& inSection,
                                                              qint32 inHiveType) const {
    const std::optional<reg::Key> key =
        reg::Key::open(hiveOf(inHiveType), settingKeyPath(inAppName, inSection), reg::Access::Read);
    if (!key) {
        return std::nullopt;
    }
    SettingsArray all;
    for (const reg::NamedValue& v : key->values()) {
        // Opened read-only, unlike GetREGSetting. Each value's data is cut at its first NUL, and
        // data without one stays whole, since left(-1) returns the whole string.
        all.append(v.name, v.data.left(v.data.indexOf(QChar(u'\0'))));
    }
    // An existing key with no values answers no value, like a missing key.
    return all.count() > 0 ? std::optional<SettingsArray>(all) : std::nullopt;
}

} // namespace brindle

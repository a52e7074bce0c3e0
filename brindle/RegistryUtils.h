#pragma once
// Application settings in the settings store (the registry's stand-in) below
// "Software\Orvane Software", in INI files, and saved window positions.
//
// A setting's key is "Software\Orvane Software" + "\" + application + "\" + section, where
// a null application leaves out both parts, an empty one stands for "GenericApp", and a
// null or empty section is left out. The value name "*" is the key's default value.
// Hive 1 is the local machine; any other number the current user.
//
// Nothing is cached and nothing raises: failures give false, null or the default.

#include "BrindleEnums.h"
#include "BrindleExport.h"
#include "SettingsArray.h"
#include "Value.h"

#include <QStringList>
#include <optional>

class QObject;

namespace brindle {

class BRINDLE_EXPORT RegistryUtils {
public:
    QString Version(bool inDigitsOnly = false) const;

    std::optional<QStringList> GetINISectionsAll(const kv::Value& inINIFile) const;
    // Entries of the section with a name before their first "="; no value when none.
    std::optional<SettingsArray> GetINIValuesAll(const kv::Value& inSection,
                                                 const kv::Value& inINIFile) const;
    // Null when any argument is null; inDefault when the file, section or key is missing.
    kv::Value GetINIValue(const kv::Value& inSection, const kv::Value& inKey,
                          const kv::Value& inDefault, const kv::Value& inINIFile) const;
    // Creates the file and the section when missing; every other line stays as it was.
    bool SetINIValue(const kv::Value& inSection, const kv::Value& inKey, const kv::Value& inValue,
                     const kv::Value& inINIFile) const;

    // With a key, deletes that value; without one, the section's key (only when it has no
    // keys below it).
    bool DeleteREGSetting(const kv::Value& inAppName, const kv::Value& inSection,
                          const kv::Value& inKey = QString(),
                          qint32 inHiveType = kvlRegHiveCurrentUser) const;
    std::optional<SettingsArray> GetREGSettingsAll(const kv::Value& inAppName,
                                                   const kv::Value& inSection,
                                                   qint32 inHiveType = kvlRegHiveCurrentUser) const;
    // inDefault also when this process may not write the hive: settings are opened for
    // writing even to read them.
    QString GetREGSetting(const kv::Value& inAppName, const kv::Value& inSection,
                          const QString& inKey, const QString& inDefault = QString(),
                          qint32 inHiveType = kvlRegHiveCurrentUser) const;
    bool SetREGSetting(const kv::Value& inAppName, const kv::Value& inSection, const QString& inKey,
                       const QString& inSetting, qint32 inHiveType = kvlRegHiveCurrentUser) const;

    // Top, Left, Height, Width and WindowState of the object's properties as
    // "t,l,h,w,s;" in section "Forms" of the current user, "@" for one it lacks.
    bool SavePositions(const kv::Value& inAppName, const QString& inName,
                       const QObject* inObject) const;
    // Sets each numeric stored field on the property of that name; true when every one
    // could be set.
    bool RestorePositions(const kv::Value& inAppName, const QString& inName,
                          QObject* inObject) const;
};

} // namespace brindle

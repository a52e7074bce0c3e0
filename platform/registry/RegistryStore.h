#pragma once
// A hierarchical settings store with the registry's shape: two hives, keys with sub-keys,
// named string values and one unnamed default value per key.
//
// Each hive is one file (see hiveFilePath). Nothing is cached: every call reads the file,
// every change is a locked read-modify-write that replaces the file atomically, so several
// processes may use the same hive at once.
//
// Key paths are separated by "\" ("Software\Orvane Software\Kestal\Printer"); key and value
// names compare without regard to case and keep the case they were created with. The value
// names "" and "*" both address the key's default value.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace reg {

enum class Hive { CurrentUser, LocalMachine };
enum class Access { Read, ReadWrite };

// Folder of a hive's file: $KESTAL_USER_SETTINGS_DIR or the user's XDG config folder +
// "/kestal"; $KESTAL_MACHINE_SETTINGS_DIR or "/var/lib/kestal".
QString hiveFolder(Hive hive);
QString hiveFilePath(Hive hive);
// Whether this process may change the hive: its folder (or the nearest existing parent,
// when the folder is still to be made) and an existing file are writable.
bool mayWrite(Hive hive);

struct NamedValue {
    QString name; // "" for the default value
    QString data;
};

// An open key. Like a registry handle it names a key rather than holding its contents:
// each operation looks the key up again and fails when it has gone meanwhile.
class Key {
public:
    // The key when it exists; with ReadWrite only when the hive may also be written.
    static std::optional<Key> open(Hive hive, const QString& path, Access access);
    // Opens the key for writing, creating it and any missing parent keys first.
    static std::optional<Key> create(Hive hive, const QString& path);

    std::optional<QString> queryValue(const QString& name) const;
    // The key's values in the order they were first written.
    QList<NamedValue> values() const;
    QStringList subKeyNames() const;

    bool setValue(const QString& name, const QString& data) const;
    // False when the value does not exist.
    bool deleteValue(const QString& name) const;
    // Deletes the sub-key at the relative path; refused when it has sub-keys of its own.
    bool deleteSubKey(const QString& relativePath) const;

private:
    Key(Hive hive, QStringList path, Access access)
        : hive_(hive), path_(std::move(path)), access_(access) {}

    Hive hive_;
    QStringList path_;
    Access access_;
};

} // namespace reg

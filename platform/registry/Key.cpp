/*
 * Implements Key on top of the hive file. Each read loads and parses the whole file anew. Each
 * change goes through updateHive, which locks the hive, reloads it, applies a lambda to the tree
 * and writes the whole tree back. A Key stores only hive, path and access, so each call resolves
 * the path again and fails, or returns empty, when the key is gone.
 */
#include "HiveFile.h"
#include "HiveLock.h"
#include "RegistryStore.h"

#include <QDir>

namespace reg {
namespace {

using detail::HiveState;
using detail::KeyNode;

// Reads never lock: a writer replaces the file by a rename, so a reader sees either the
// old or the new hive, never a half-written one.
KeyNode readHive(Hive hive) {
    // Missing, damaged and unreadable files all read as an empty root here, so a reader cannot
    // tell them apart.
    return detail::loadHive(hiveFilePath(hive)).root;
}

// One locked read-modify-write. `change` edits the hive and says whether anything is to
// be written; a damaged file is copied aside before it is replaced.
template <typename Change> bool updateHive(Hive hive, Change&& change) {
    // The folder is made before locking because the lock file lives beside the hive file.
    if (!QDir().mkpath(hiveFolder(hive))) {
        return false;
    }
    const QString file = hiveFilePath(hive);
    const detail::HiveLock lock(file);
    if (!lock.locked()) {
        return false;
    }
    detail::LoadedHive loaded = detail::loadHive(file);
    // An unreadable file is left untouched, since writing a tree built from nothing would drop its
    // contents.
    if (loaded.state == HiveState::Unreadable) {
        return false;
    }
    // When change returns false, nothing is written and the call reports failure.
    if (!change(loaded.root)) {
        return false;
    }
    // The damaged file is copied aside only when a write is about to replace it; if the copy
    // fails, the write is not made.
    if (loaded.state == HiveState::Damaged && !detail::keepDamagedCopy(file)) {
        return false;
    }
    return detail::replaceFile(file, detail::encodeHive(loaded.root));
}

} // namespace

std::optional<Key> Key::open(Hive hive, const QString& path, Access access) {
    const std::optional<QStringList> parts = detail::splitKeyPath(path);
    // A ReadWrite request is refused up front when mayWrite fails, even if the key exists.
    if (!parts || (access == Access::ReadWrite && !mayWrite(hive))) {
        return std::nullopt;
    }
    const KeyNode root = readHive(hive);
    if (detail::findKey(root, *parts) == nullptr) {
        return std::nullopt;
    }
    return Key(hive, *parts, access);
}

std::optional<Key> Key::create(Hive hive, const QString& path) {
    const std::optional<QStringList> parts = detail::splitKeyPath(path);
    if (!parts || !mayWrite(hive)) {
        return std::nullopt;
    }
    // An existing key is returned without taking the lock or writing.
    if (detail::findKey(readHive(hive), *parts) != nullptr) {
        return Key(hive, *parts, Access::ReadWrite);
    }
    // Another writer may have made the key since the check above; childOrNew then reuses the
    // existing nodes, so create still succeeds.
    const bool made = updateHive(hive, [&](KeyNode& root) {
        KeyNode* node = &root;
        for (const QString& part : *parts) {
            node = &node->childOrNew(part);
        }
        return true;
    });
    if (!made) {
        return std::nullopt;
    }
    return Key(hive, *parts, Access::ReadWrite);
}

std::optional<QString> Key::queryValue(const QString& name) const {
    const KeyNode root = readHive(hive_);
    const KeyNode* key = detail::findKey(root, path_);
    const NamedValue* value = key == nullptr ? nullptr : key->value(name);
    if (value == nullptr) {
        return std::nullopt;
    }
    return value->data;
}

QList<NamedValue> Key::values() const {
    const KeyNode root = readHive(hive_);
    const KeyNode* key = detail::findKey(root, path_);
    return key == nullptr ? QList<NamedValue>{} : key->values;
}

QStringList Key::subKeyNames() const {
    const KeyNode root = readHive(hive_);
    const KeyNode* key = detail::findKey(root, path_);
    QStringList names;
    if (key != nullptr) {
        for (const KeyNode& child : key->keys) {
            names.append(child.name);
        }
    }
    return names;
}

bool Key::setValue(const QString& name, const QString& data) const {
    // A read-only key fails without touching the file; a key deleted since opening makes the
    // lambda return false, so nothing is written.
    return access_ == Access::ReadWrite && updateHive(hive_, [&](KeyNode& root) {
               KeyNode* key = detail::findKey(root, path_);
               if (key != nullptr) {
                   key->setValue(name, data);
               }
               return key != nullptr;
           });
}

bool Key::deleteValue(const QString& name) const {
    return access_ == Access::ReadWrite && updateHive(hive_, [&](KeyNode& root) {
               KeyNode* key = detail::findKey(root, path_);
               return key != nullptr && key->removeValue(name);
           });
}

bool Key::deleteSubKey(const QString& relativePath) const {
    const std::optional<QStringList> parts = detail::splitKeyPath(relativePath);
    if (access_ != Access::ReadWrite || !parts || parts->isEmpty()) {
        return false;
    }
    // Appends the relative path to this key's path and splits off the last name, so key [A] with
    // "B\C" gives parent [A, B] and leaf C.
    QStringList parentPath = path_ + *parts;
    const QString leaf = parentPath.takeLast();
    return updateHive(hive_, [&](KeyNode& root) {
        KeyNode* parent = detail::findKey(root, parentPath);
        return parent != nullptr && parent->removeLeafChild(leaf);
    });
}

} // namespace reg

#pragma once
// The in-memory form of one hive: a tree of keys, each with its values in the order they
// were first written. Names compare without regard to case.

#include "RegistryStore.h"

#include <optional>
#include <vector>

namespace reg::detail {

struct KeyNode {
    QString name;
    QList<NamedValue> values;
    std::vector<KeyNode> keys;

    const KeyNode* child(const QString& childName) const;
    KeyNode* child(const QString& childName);
    KeyNode& childOrNew(const QString& childName);

    const NamedValue* value(const QString& valueName) const;
    void setValue(const QString& valueName, const QString& data);
    bool removeValue(const QString& valueName);
    // Removes the direct child; false when it is missing or has children of its own.
    bool removeLeafChild(const QString& childName);
};

// The path's key names; none for the hive's root (""). No value for a path with an empty
// name in it (leading, trailing or doubled "\").
std::optional<QStringList> splitKeyPath(const QString& path);

// The stored name of a value: "*" and "" both mean the default value.
QString storedValueName(const QString& name);

const KeyNode* findKey(const KeyNode& root, const QStringList& path);
KeyNode* findKey(KeyNode& root, const QStringList& path);

} // namespace reg::detail

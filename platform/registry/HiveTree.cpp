/*
 * Implements lookup and editing on the in-memory key tree. Children and values are found by a
 * linear, case-insensitive name search, so the first match wins. walk follows a list of child
 * names from a node and gives null at the first missing one. Value names pass through
 * storedValueName before each comparison, so "*" and "" reach the same entry.
 */
#include "HiveTree.h"

#include <algorithm>

namespace reg::detail {
namespace {

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Templated on Node so that one body serves both const and non-const KeyNode, returning a pointer
// of matching constness.
template <typename Node> Node* childOf(Node& parent, const QString& childName) {
    auto it = std::find_if(parent.keys.begin(), parent.keys.end(),
                           [&](const KeyNode& k) { return sameName(k.name, childName); });
    return it == parent.keys.end() ? nullptr : &*it;
}

// An empty path returns the root itself.
template <typename Node> Node* walk(Node& root, const QStringList& path) {
    Node* node = &root;
    for (const QString& part : path) {
        node = childOf(*node, part);
        if (node == nullptr) {
            return nullptr;
        }
    }
    return node;
}

} // namespace

const KeyNode* KeyNode::child(const QString& childName) const {
    return childOf(*this, childName);
}

KeyNode* KeyNode::child(const QString& childName) {
    return childOf(*this, childName);
}

// The returned reference points into keys and can be invalidated by a later push_back on this
// node's vector.
KeyNode& KeyNode::childOrNew(const QString& childName) {
    if (KeyNode* existing = child(childName)) {
        return *existing;
    }
    keys.push_back(KeyNode{childName, {}, {}});
    return keys.back();
}

const NamedValue* KeyNode::value(const QString& valueName) const {
    const QString stored = storedValueName(valueName);
    auto it = std::find_if(values.cbegin(), values.cend(),
                           [&](const NamedValue& v) { return sameName(v.name, stored); });
    return it == values.cend() ? nullptr : &*it;
}

// A match keeps its existing name and position and takes only the new data, so setting "COLOR"
// over "Color" keeps the first spelling.
void KeyNode::setValue(const QString& valueName, const QString& data) {
    const QString stored = storedValueName(valueName);
    auto it = std::find_if(values.begin(), values.end(),
                           [&](const NamedValue& v) { return sameName(v.name, stored); });
    if (it == values.end()) {
        values.append(NamedValue{stored, data});
    } else {
        it->data = data;
    }
}

bool KeyNode::removeValue(const QString& valueName) {
    const QString stored = storedValueName(valueName);
    // removeIf drops every case-insensitive match; the result is true when at least one was
    // removed.
    return values.removeIf([&](const NamedValue& v) { return sameName(v.name, stored); }) > 0;
}

bool KeyNode::removeLeafChild(const QString& childName) {
    auto it = std::find_if(keys.begin(), keys.end(),
                           [&](const KeyNode& k) { return sameName(k.name, childName); });
    if (it == keys.end() || !it->keys.empty()) {
        return false;
    }
    keys.erase(it);
    return true;
}

std::optional<QStringList> splitKeyPath(const QString& path) {
    if (path.isEmpty()) {
        return QStringList{};
    }
    // split keeps empty parts, which lets the check below catch a leading, trailing or doubled
    // separator.
    const QStringList parts = path.split(QLatin1Char('\\'));
    if (std::any_of(parts.cbegin(), parts.cend(), [](const QString& p) { return p.isEmpty(); })) {
        return std::nullopt;
    }
    return parts;
}

QString storedValueName(const QString& name) {
    return name == QLatin1String("*") ? QString() : name;
}

const KeyNode* findKey(const KeyNode& root, const QStringList& path) {
    return walk(root, path);
}

KeyNode* findKey(KeyNode& root, const QStringList& path) {
    return walk(root, path);
}

} // namespace reg::detail

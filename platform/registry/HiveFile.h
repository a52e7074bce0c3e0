#pragma once
// Reading and writing one hive file.
//
// Format: UTF-8 JSON, {"format": "kestal-settings", "version": 1, "root": key}, where a key
// is {"name": text, "values": [{"name": text, "data": text}...], "keys": [key...]} and the
// root's name is empty. Anything else, a truncated file included, counts as damaged.

#include "HiveTree.h"

#include <QByteArray>

namespace reg::detail {

enum class HiveState {
    Missing,    // no file yet: an empty hive
    Ok,         //
    Damaged,    // the file exists but does not parse: read as an empty hive
    Unreadable, // the file exists but cannot be read: read as empty, never overwritten
};

struct LoadedHive {
    HiveState state = HiveState::Missing;
    KeyNode root;
};

LoadedHive loadHive(const QString& file);

QByteArray encodeHive(const KeyNode& root);
std::optional<KeyNode> decodeHive(const QByteArray& bytes);

// Keeps a copy of a damaged file beside it ("<file>.bad", then "<file>.bad.2", ...).
bool keepDamagedCopy(const QString& file);

// Writes a temporary file in the same folder, flushes it to disk and renames it over the
// file, so a crash leaves either the old or the new contents. An existing file's
// permissions are kept. Temporary files left by a crashed writer are removed first; call
// only while holding the hive's lock.
bool replaceFile(const QString& file, const QByteArray& bytes);

} // namespace reg::detail

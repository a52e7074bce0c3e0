/*
 * Converts a hive tree to and from its JSON text, and reads and replaces the hive file on disk.
 * encodeHive and decodeHive wrap the recursive encodeKey and decodeKey with a format tag and a
 * version check. loadHive reports whether the file was missing, unreadable, damaged or parsed.
 * replaceFile first clears earlier temporaries, then writes through a uniquely named temporary
 * beside the target and renames it into place. keepDamagedCopy saves an unparsable file before
 * such a replacement.
 */
#include "HiveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace reg::detail {
namespace {

const QLatin1String kFormat("kestal-settings");
constexpr int kVersion = 1;
const QLatin1String kTempMark(".tmp-");

// Empty value and key lists are left out of the object; decodeKey reads an absent member as an
// empty list, so the round trip gives the same tree.
QJsonObject encodeKey(const KeyNode& key) {
    QJsonObject o;
    o.insert(QLatin1String("name"), key.name);
    if (!key.values.isEmpty()) {
        QJsonArray values;
        for (const NamedValue& v : key.values) {
            values.append(
                QJsonObject{{QLatin1String("name"), v.name}, {QLatin1String("data"), v.data}});
        }
        o.insert(QLatin1String("values"), values);
    }
    if (!key.keys.empty()) {
        QJsonArray keys;
        for (const KeyNode& k : key.keys) {
            keys.append(encodeKey(k));
        }
        o.insert(QLatin1String("keys"), keys);
    }
    return o;
}

// Rejects a node whose name is not a string, is empty for a child or non-empty for the root (the
// isEmpty() != isRoot test), or contains a backslash, which splitKeyPath would read as a
// separator. out is filled as decoding goes, so on false it may hold part of a tree; every caller
// here discards it.
bool decodeKey(const QJsonValue& json, bool isRoot, KeyNode& out) {
    if (!json.isObject()) {
        return false;
    }
    const QJsonObject o = json.toObject();
    const QJsonValue name = o.value(QLatin1String("name"));
    if (!name.isString() || name.toString().isEmpty() != isRoot ||
        name.toString().contains(QLatin1Char('\\'))) {
        return false;
    }
    out.name = name.toString();
    const QJsonValue values = o.value(QLatin1String("values"));
    const QJsonValue keys = o.value(QLatin1String("keys"));
    if ((!values.isUndefined() && !values.isArray()) || (!keys.isUndefined() && !keys.isArray())) {
        return false;
    }
    // A non-object entry becomes an empty object whose members are undefined, so it fails the
    // string checks rather than being skipped.
    for (const QJsonValue v : values.toArray()) {
        const QJsonValue vName = v.toObject().value(QLatin1String("name"));
        const QJsonValue vData = v.toObject().value(QLatin1String("data"));
        if (!vName.isString() || !vData.isString()) {
            return false;
        }
        out.values.append(NamedValue{vName.toString(), vData.toString()});
    }
    for (const QJsonValue k : keys.toArray()) {
        KeyNode child;
        if (!decodeKey(k, false, child)) {
            return false;
        }
        out.keys.push_back(std::move(child));
    }
    return true;
}

// write may store fewer bytes than asked, so the loop advances by what was written. An interrupted
// call is retried; any other error, or a write of zero bytes, fails the whole write.
bool writeAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += n;
    }
    return true;
}

// Matches every file named "<hive file>.tmp-<anything>" in the same folder, hidden ones included,
// as left by a writer that stopped before its rename or unlink; removal errors are ignored.
void removeStaleTemporaries(const QString& file) {
    const QFileInfo info(file);
    QDir dir = info.absoluteDir();
    const QStringList stale =
        dir.entryList({info.fileName() + kTempMark + QLatin1Char('*')}, QDir::Files | QDir::Hidden);
    for (const QString& name : stale) {
        dir.remove(name);
    }
}

} // namespace

QByteArray encodeHive(const KeyNode& root) {
    QJsonObject doc;
    doc.insert(QLatin1String("format"), kFormat);
    doc.insert(QLatin1String("version"), kVersion);
    doc.insert(QLatin1String("root"), encodeKey(root));
    return QJsonDocument(doc).toJson(QJsonDocument::Indented);
}

std::optional<KeyNode> decodeHive(const QByteArray& bytes) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    // A parse error, a top-level array, or a wrong format tag or version all yield no tree, which
    // loadHive reports as Damaged.
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        return std::nullopt;
    }
    const QJsonObject o = doc.object();
    // toInt(-1) makes a missing or non-numeric version differ from kVersion.
    if (o.value(QLatin1String("format")).toString() != kFormat ||
        o.value(QLatin1String("version")).toInt(-1) != kVersion) {
        return std::nullopt;
    }
    KeyNode root;
    if (!decodeKey(o.value(QLatin1String("root")), true, root)) {
        return std::nullopt;
    }
    return root;
}

LoadedHive loadHive(const QString& file) {
    QFile f(file);
    // A missing file gives the default LoadedHive: state Missing and an empty root.
    if (!f.exists()) {
        return {};
    }
    if (!f.open(QIODevice::ReadOnly)) {
        return {HiveState::Unreadable, {}};
    }
    std::optional<KeyNode> root = decodeHive(f.readAll());
    if (!root) {
        return {HiveState::Damaged, {}};
    }
    return {HiveState::Ok, std::move(*root)};
}

bool keepDamagedCopy(const QString& file) {
    QString copy = file + QLatin1String(".bad");
    // Picks the first unused name (".bad", then ".bad.2", ".bad.3" and so on), because QFile::copy
    // does not overwrite an existing file.
    for (int n = 2; QFileInfo::exists(copy); ++n) {
        copy = file + QLatin1String(".bad.") + QString::number(n);
    }
    return QFile::copy(file, copy);
}

bool replaceFile(const QString& file, const QByteArray& bytes) {
    removeStaleTemporaries(file);
    // The process id plus a random 32-bit number in hex keeps concurrent temporaries apart, and
    // O_EXCL below fails rather than reuse a name that already exists.
    const QString temp = file + kTempMark + QString::number(::getpid()) + QLatin1Char('-') +
                         QString::number(QRandomGenerator::global()->generate(), 16);
    const QByteArray tempName = QFile::encodeName(temp);
    // 0666 lets the umask decide, as for any new file of the user.
    const int fd = ::open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        return false;
    }
    // When the target exists, its permission bits are copied to the temporary; when stat fails, as
    // on a first write, the temporary keeps its umask-based mode.
    struct stat existing {};
    bool ok = writeAll(fd, bytes);
    if (ok && ::stat(QFile::encodeName(file).constData(), &existing) == 0) {
        ok = ::fchmod(fd, existing.st_mode & 07777) == 0;
    }
    // Each step runs only if the earlier ones succeeded, except close, which always runs so the
    // descriptor is released; a failed close also fails the write.
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    // rename swaps the target in one step only within one file system, which is why the temporary
    // is made in the target's own folder.
    ok = ok && ::rename(tempName.constData(), QFile::encodeName(file).constData()) == 0;
    // The temporary is removed and the target is left as it was.
    if (!ok) {
        ::unlink(tempName.constData());
        return false;
    }
    // Makes the rename itself durable; the data already is.
    const int dirFd = ::open(QFile::encodeName(QFileInfo(file).absolutePath()).constData(),
                             O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A failure to open or sync the folder is ignored; the result is already true once the rename
    // has succeeded.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

} // namespace reg::detail

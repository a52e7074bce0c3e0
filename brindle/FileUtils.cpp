/*
 * Implements file-name utilities on backslash-style names. Names are split by string positions
 * alone. Existence checks turn backslashes into forward slashes, and temporary names, the current
 * folder and mount points come from kv and Qt helpers.
 */
#include "FileUtils.h"

#include "BlankTrim.h"
#include "LibraryVersion.h"
#include "mdlKvBaseFileUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace brindle {
namespace {

const QLatin1Char kBackslash('\\');

// Writes a part only when the caller gave somewhere to put it.
void assign(QString* out, const QString& part) {
    if (out != nullptr) {
        *out = part;
    }
}

// The drive part of a name: up to the first ":" or, for a share name, up to the fourth
// "\" (the whole name when there is none).
qsizetype driveLength(const QString& name) {
    // A colon anywhere counts and is looked for before the share form: "C:\a" gives 2.
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    if (colon >= 0) {
        return colon + 1;
    }
    if (!name.startsWith(QLatin1String("\\\\"))) {
        return 0;
    }
    // Starting after the leading pair, two searches find the third and then the fourth backslash.
    // "\\srv\sh\a.txt" gives 8, so the drive is "\\srv\sh".
    qsizetype at = 1;
    for (int n = 2; n < 4 && at >= 0; ++n) {
        at = name.indexOf(kBackslash, at + 1);
    }
    return at < 0 ? name.size() : at;
}

kv::Value existingPath(const kv::Value& path) {
    const QString text = path.toText();
    if (text.isEmpty()) {
        return kv::Value::null();
    }
    QString native = text;
    // Checked with forward slashes but answered with the text as given.
    native.replace(kBackslash, QLatin1Char('/'));
    return QFileInfo::exists(native) ? kv::Value(text) : kv::Value::null();
}

} // namespace

QString FileUtils::Version(bool inDigitsOnly) const {
    return detail::libraryVersion("FileUtils", inDigitsOnly);
}

bool FileUtils::SplitFileName(const kv::Value& inFile, QString* outDrv, QString* outPath,
                              QString* outName, QString* outExt) const {
    // Only spaces are trimmed, so a name made only of tabs is not blank.
    const QString name = detail::trimBlanks(inFile.toText());
    if (name.isEmpty()) {
        return false;
    }
    const qsizetype driveEnd = driveLength(name);
    const QString drive = name.left(driveEnd);
    const QString rest = name.mid(driveEnd);
    // With no backslash lastIndexOf is -1, so the path is empty and the whole rest is the file.
    // "C:\d\a.b.txt" splits into "C:", "\d\", "a.b" and ".txt".
    const QString path = rest.left(rest.lastIndexOf(kBackslash) + 1);
    const QString file = rest.mid(path.size());
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    const QString base = dot < 0 ? file : file.left(dot);
    const QString ext = dot < 0 ? QString() : file.mid(dot);
    assign(outDrv, drive);
    assign(outPath, path);
    assign(outName, base);
    assign(outExt, ext);
    return !(drive.isEmpty() && path.isEmpty() && base.isEmpty() && ext.isEmpty());
}

kv::Value FileUtils::GetLongPathName(const kv::Value& inSFN) const {
    return existingPath(inSFN);
}

kv::Value FileUtils::GetShortPathName(const kv::Value& inLFN) const {
    return existingPath(inLFN);
}

QString FileUtils::GetTempFileName(const QString& inPrefix, bool inUseTmpDir) const {
    return kv::KvGetTempFileName(inPrefix, inUseTmpDir).toText();
}

kv::Value FileUtils::GetCurrentPath() const {
    const QString current = QDir::currentPath();
    // Answered with native separators.
    return current.isEmpty() ? kv::Value::null() : kv::Value(QDir::toNativeSeparators(current));
}

std::optional<QStringList> FileUtils::GetAvailableDrives() const {
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        // A root path may appear for more than one volume; each is kept once, and the list is
        // sorted.
        if (!roots.contains(volume.rootPath())) {
            roots.append(volume.rootPath());
        }
    }
    if (roots.isEmpty()) {
        return std::nullopt;
    }
    roots.sort();
    return roots;
}

} // namespace brindle

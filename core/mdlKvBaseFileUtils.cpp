/*
 * Path helpers that accept "/" or "\" and turn backslashes into "/" before any system call.
 * KvSplitPath breaks a path into drive, folder, name and extension. KvCreateDirectory uses it to
 * find the parent and creates missing parents recursively before the folder itself. Failures the
 * user must hear about go through ERRNotify, which may also write the error log.
 */
#include "mdlKvBaseFileUtils.h"

#include "ErrObject.h"
#include "SystemInfo.h"
#include "mdlKvBaseErrorUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace kv {
namespace {

bool isSep(QChar c) {
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

QString native(const QString& p) {
    QString n = p;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return n;
}

// For example, "\\srv\share\" has four separators and is a share root, so KvCreateDirectory keeps
// its trailing separator.
bool isShareRoot(const QString& p) {
    return p.size() > 2 && isSep(p[0]) && isSep(p[1]) &&
           (p.count(QLatin1Char('\\')) + p.count(QLatin1Char('/'))) == 4;
}

} // namespace

QString KvAddSlash(const QString& path) {
    QString p = path.trimmed();
    if (p.isEmpty() || !isSep(p.back())) {
        // An empty path becomes just the native separator.
        p += QDir::separator();
    }
    return p;
}

QString KvGetTempPath() {
    QString t = QDir::tempPath();
    // An empty result makes KvGetTempFileName return Null.
    if (t.isEmpty() || t.size() > 255) {
        return {};
    }
    return KvAddSlash(t);
}

Value KvGetTempFileName(const QString& prefix, bool inTempFolder) {
    const QString folder = inTempFolder ? KvGetTempPath() : KvAddSlash(QDir::currentPath());
    if (folder.isEmpty()) {
        return Value::null();
    }
    const QString pre = prefix.left(3);
    // Like the system call it stands in for: counters in hexadecimal, O_EXCL creation.
    const auto seed = static_cast<unsigned>(getpid()) ^
                      static_cast<unsigned>(QDateTime::currentMSecsSinceEpoch());
    // Tries up to 65535 consecutive 16-bit counters, starting from the seed; counter 0 is used as
    // 1. For example, prefix "abcd" and counter 0x1A2B give "abc1A2B.tmp". EEXIST moves on to the
    // next counter; any other error gives Null at once.
    for (unsigned i = 0; i < 0xFFFFu; ++i) {
        const unsigned n = ((seed + i) & 0xFFFFu) == 0 ? 1 : ((seed + i) & 0xFFFFu);
        const QString name =
            folder + pre + QString::number(n, 16).toUpper() + QStringLiteral(".tmp");
        const int fd =
            ::open(QFile::encodeName(native(name)).constData(), O_CREAT | O_EXCL | O_WRONLY, 0600);
        if (fd >= 0) {
            ::close(fd);
            // The file stays on disk, empty and readable and writable only by its owner (0600).
            // The returned name keeps the folder's original separators.
            return name;
        }
        if (errno != EEXIST) {
            return Value::null();
        }
    }
    return Value::null();
}

bool KvSplitPath(const QString& fullPath, QString& drive, QString& folder, QString& name,
                 QString& extension) {
    drive.clear();
    folder.clear();
    name.clear();
    extension.clear();
    QString p = fullPath.trimmed();
    if (p.isEmpty()) {
        return false;
    }
    qsizetype rest = 0;
    if (p.size() >= 2 && p[1] == QLatin1Char(':') && p[0].isLetter()) {
        drive = p.left(2);
        rest = 2;
    } else if (p.size() > 2 && isSep(p[0]) && isSep(p[1])) {
        // Share: two leading separators, server, separator, share name.
        qsizetype sepCount = 0;
        qsizetype i = 2;
        for (; i < p.size(); ++i) {
            if (isSep(p[i]) && ++sepCount == 2) {
                break;
            }
        }
        drive = p.left(i);
        rest = i;
    }
    qsizetype lastSep = -1;
    for (qsizetype i = p.size() - 1; i >= rest; --i) {
        if (isSep(p[i])) {
            lastSep = i;
            break;
        }
    }
    folder = lastSep < 0 ? QString() : p.mid(rest, lastSep - rest + 1);
    const QString file = p.mid(lastSep < 0 ? rest : lastSep + 1);
    const auto dot = file.lastIndexOf(QLatin1Char('.'));
    // Requiring dot > 0 keeps a leading-dot file such as ".profile" as a name with no extension.
    // "a.b.c" splits at its last dot into "a.b" and ".c".
    if (dot > 0) {
        name = file.left(dot);
        extension = file.mid(dot);
    } else {
        name = file;
    }
    return true;
}

bool KvCreateDirectory(const QString& path) {
    QString p = path.trimmed();
    // For example, "/a/b/" becomes "/a/b", whose parent is "/a/". The recursive call creates "/a"
    // under "/", where the recursion stops.
    if (!p.isEmpty() && isSep(p.back()) && !isShareRoot(p) && p.size() > 1) {
        p.chop(1);
    }
    // No path names the current folder, which exists; this file system has no drives.
    if (p.isEmpty()) {
        return true;
    }
    if (QFileInfo(native(p)).isDir()) {
        return true;
    }
    QString drive, folder, name, ext;
    KvSplitPath(p, drive, folder, name, ext);
    const QString parent = drive + folder;
    bool parentPresent = parent.isEmpty() || (parent.size() == 1 && isSep(parent[0]));
    if (!parentPresent) {
        parentPresent = KvCreateDirectory(parent);
    }
    if (!parentPresent) {
        return false;
    }
    // Checking isDir after a failed mkdir accepts a folder that appeared in the meantime.
    if (QDir().mkdir(native(p)) || QFileInfo(native(p)).isDir()) {
        return true;
    }
    // 75: the runtime's "Path/File access error".
    ERRNotify(ErrObject::make(75, QStringLiteral("Path/File access error"), executableName()),
              QStringLiteral("Create Directory"),
              QStringLiteral("Param=<") + path + QLatin1Char('>'));
    return false;
}

void KvEraseFile(const QString& path) {
    const QByteArray name = QFile::encodeName(native(path));
    if (::unlink(name.constData()) == 0) {
        return;
    }
    // Only a refusal is worth telling the user; a missing file is what was wanted anyway.
    if (errno == EACCES || errno == EPERM || errno == EISDIR) {
        ERRNotify(ErrObject::make(70, QStringLiteral("Permission denied"), executableName()),
                  QStringLiteral("Erase A File"),
                  QStringLiteral("File=<") + path + QLatin1Char('>'));
    }
}

} // namespace kv

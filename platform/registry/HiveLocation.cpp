/*
 * Resolves where each hive's file lives, preferring a folder named by an environment variable over
 * a fixed system folder or the user's config folder. It also decides whether this process can
 * write there, using the effective user and group ids.
 */
#include "RegistryStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <fcntl.h>
#include <unistd.h>

namespace reg {
namespace {

QString folderFromEnvironment(const char* variable) {
    // An unset variable cleans to an empty string, which sends hiveFolder to its default.
    return QDir::cleanPath(qEnvironmentVariable(variable));
}

bool writable(const QString& path) {
    // AT_EACCESS checks against the effective rather than the real user and group ids.
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
}

} // namespace

QString hiveFolder(Hive hive) {
    if (hive == Hive::LocalMachine) {
        const QString moved = folderFromEnvironment("KESTAL_MACHINE_SETTINGS_DIR");
        return moved.isEmpty() ? QStringLiteral("/var/lib/kestal") : moved;
    }
    QString moved = folderFromEnvironment("KESTAL_USER_SETTINGS_DIR");
    if (!moved.isEmpty()) {
        return moved;
    }
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QLatin1String("/kestal");
}

QString hiveFilePath(Hive hive) {
    const QLatin1String name(hive == Hive::LocalMachine ? "machine-settings.json"
                                                        : "user-settings.json");
    return hiveFolder(hive) + QLatin1Char('/') + name;
}

bool mayWrite(Hive hive) {
    const QString file = hiveFilePath(hive);
    if (QFileInfo::exists(file)) {
        return writable(QFileInfo(file).absolutePath()) && writable(file);
    }
    // The folder may still have to be made: the nearest folder that exists decides.
    QFileInfo folder(QFileInfo(file).absolutePath());
    // Climbs parent folders until one exists; isRoot stops the loop at "/".
    while (!folder.exists() && !folder.isRoot()) {
        folder = QFileInfo(folder.absolutePath());
    }
    return folder.isDir() && writable(folder.absoluteFilePath());
}

} // namespace reg

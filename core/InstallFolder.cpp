#include "InstallFolder.h"

#include <QCoreApplication>
#include <QDir>

// The install rules say where the libraries and the data go (cmake/KvInstall.cmake).
#ifndef KV_INSTALLED_DATA_FOLDER
#error "KV_INSTALLED_DATA_FOLDER is set by the build"
#endif
#ifndef KV_INSTALLED_LIB_FROM_BIN
#error "KV_INSTALLED_LIB_FROM_BIN is set by the build"
#endif

namespace kv {
namespace {
QString& overrideFolder() {
    static QString folder;
    return folder;
}

QString withSeparator(const QString& folder) {
    QString f = QDir::toNativeSeparators(folder);
    if (!f.endsWith(QDir::separator())) {
        f += QDir::separator();
    }
    return f;
}

// A package's program folder is read-only and shared by every user, so the data cannot
// live beside it. The build keeps its libraries beside the executables, an installation
// in a private folder that only it has; that tells the two apart without a setting.
bool installedProgram(const QString& programFolder) {
    return QDir(programFolder).exists(QStringLiteral(KV_INSTALLED_LIB_FROM_BIN));
}
} // namespace

QString installFolder() {
    if (!overrideFolder().isEmpty()) {
        return withSeparator(overrideFolder());
    }
    const QString named = qEnvironmentVariable("KESTAL_DATA_DIR");
    if (!named.isEmpty()) {
        return withSeparator(named);
    }
    if (QCoreApplication::instance() == nullptr) {
        return withSeparator(QDir::currentPath());
    }
    const QString programFolder = QCoreApplication::applicationDirPath();
    if (installedProgram(programFolder)) {
        return withSeparator(QStringLiteral(KV_INSTALLED_DATA_FOLDER));
    }
    return withSeparator(programFolder);
}

void setInstallFolder(const QString& folder) {
    overrideFolder() = folder;
}

} // namespace kv

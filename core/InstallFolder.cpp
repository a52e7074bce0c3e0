#include "InstallFolder.h"

#include <QCoreApplication>
#include <QDir>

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
} // namespace

QString installFolder() {
    if (!overrideFolder().isEmpty()) {
        return withSeparator(overrideFolder());
    }
    if (QCoreApplication::instance() != nullptr) {
        return withSeparator(QCoreApplication::applicationDirPath());
    }
    return withSeparator(QDir::currentPath());
}

void setInstallFolder(const QString& folder) {
    overrideFolder() = folder;
}

} // namespace kv

#include "ShellOpen.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace kv::ui {
namespace {

constexpr int kShellOpened = 42;
constexpr int kShellFileNotFound = 2;
constexpr int kShellNoAssociation = 31;

} // namespace

// The desktop launcher reports success even for a file that is not there, so a missing
// document is caught here first. The desktop picks the viewer's folder and window size.
int ShellOpenDocument(const QString& file, const QString&) {
    if (!QFileInfo(file).isFile())
        return kShellFileNotFound;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()))
               ? kShellOpened
               : kShellNoAssociation;
}

} // namespace kv::ui

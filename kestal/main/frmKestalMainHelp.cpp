// The Help menu's document, opened with whatever the desktop uses for PDF files.

#include "InstallFolder.h"
#include "Prompter.h"
#include "frmKestalMain.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace kestal {
namespace {

// The shell's answers: above 32 is success; 2 is "file not found", 31 "no application
// is associated with the file".
constexpr int kShellOpened = 42;
constexpr int kShellFileNotFound = 2;
constexpr int kShellNoAssociation = 31;

const QString kSupplierAddress = QStringLiteral("https://www.orvane-software.example/kestal");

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

void frmKestalMain::HelpContents() {
    const QString folder = kv::installFolder();
    if (ShellOpenDocument(folder + QStringLiteral("KestalHelp.pdf"), folder) > 32)
        return;
    kv::MsgBox(QStringLiteral("Unable to load help document\r\n"
                              "Adobe Acrobat Reader(c) may be downloaded from\r\n") +
                   kSupplierAddress,
               kv::MsgButtons::OK, kv::MsgIcon::Exclamation, windowTitle());
}

} // namespace kestal

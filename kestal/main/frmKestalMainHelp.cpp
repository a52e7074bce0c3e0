// The Help menu's document, opened with whatever the desktop uses for PDF files.

#include "InstallFolder.h"
#include "Prompter.h"
#include "ShellOpen.h"
#include "frmKestalMain.h"

namespace kestal {
namespace {

const QString kSupplierAddress = QStringLiteral("https://www.orvane-software.example/kestal");

} // namespace

void frmKestalMain::HelpContents() {
    const QString folder = kv::installFolder();
    if (kv::ui::ShellOpenDocument(folder + QStringLiteral("KestalHelp.pdf"), folder) > 32)
        return;
    kv::MsgBox(QStringLiteral("Unable to load help document\r\n"
                              "Adobe Acrobat Reader(c) may be downloaded from\r\n") +
                   kSupplierAddress,
               kv::MsgButtons::OK, kv::MsgIcon::Exclamation, windowTitle());
}

} // namespace kestal

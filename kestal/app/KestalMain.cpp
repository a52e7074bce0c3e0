#include "KestalMain.h"

#include "InstallFolder.h"
#include "Prompter.h"
#include "frmKestalMain.h"
#include "mdlKestalMain.h"
#include "mdlKvBaseErrorUtils.h"

#include <QApplication>

namespace kestal {

void Main() {
    kv::ERRInit(kv::Value(AppTitle()), kv::Value(true), kv::Value(kv::installFolder()));
    if (!OpenSystemDatabase()) {
        kv::MsgBox(QStringLiteral("Unable to open vital system data files!"), kv::MsgButtons::OK,
                   kv::MsgIcon::Critical, AppTitle());
        return;
    }
    PrintAdjust = LoadPrintAdjust();
    // The connection is closed when the last window has gone, so the file is left clean.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit,
                     [] { kv::KvDAOCloseConnection(SystemDB); });
    auto* window = new frmKestalMain;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
}

} // namespace kestal

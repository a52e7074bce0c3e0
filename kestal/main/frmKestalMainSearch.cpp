// "Find Visits..." of the Tools menu: the chosen visit opens in the visit form and then
// shows, selected, in the list it belongs to.

#include "KestalFindVisits.h"
#include "frmKestalMain.h"

#include <QTabBar>

namespace kestal {

void frmKestalMain::FindVisits() {
    guarded(QStringLiteral("mnuTools_Click"), [this] {
        if (!findVisits_) {
            findVisits_ = std::make_unique<KestalFindVisits>([this](qint32 visitID, bool current) {
                guarded(QStringLiteral("FindVisits_Selected"), [&] {
                    OpenVisitForm(kv::Value(visitID));
                    const int page = current ? PageCurrent : PageHistory;
                    for (int tab = 0; tab < tabVIS_->count(); ++tab)
                        if (tabVIS_->tabData(tab).toString().endsWith(
                                QStringLiteral("-%1").arg(page)))
                            tabVIS_->setCurrentIndex(tab);
                    PageVISShow(selectedTabKey(), true);
                    PageVISSelectRecord(page, visitID, QStringLiteral("VisitID"));
                });
            });
        }
        findVisits_->Show();
    });
}

} // namespace kestal

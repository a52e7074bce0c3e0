// The menu bar of the main window.

#include "frmAbout.h"
#include "frmKestalMain.h"
#include "frmKestalProperties.h"

#include <QMenu>
#include <QMenuBar>
#include <array>

namespace kestal {

void frmKestalMain::UIBuildMenus() {
    const auto item = [](QMenu* menu, const QString& name, int index, const QString& caption) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QStringLiteral("%1Item(%2)").arg(name).arg(index));
        return action;
    };
    const auto menu = [this](const QString& name, const QString& caption) {
        QMenu* m = menuBar()->addMenu(caption);
        m->setObjectName(name);
        return m;
    };

    QMenu* file = menu(QStringLiteral("mnuFile"), QStringLiteral("&File"));
    connect(item(file, QStringLiteral("mnuFile"), 0, QStringLiteral("&Exit")), &QAction::triggered,
            this, &QWidget::close);

    QMenu* tools = menu(QStringLiteral("mnuTools"), QStringLiteral("&Tools"));
    connect(item(tools, QStringLiteral("mnuTools"), 0, QStringLiteral("&Properties")),
            &QAction::triggered, this, [this] {
                guarded(QStringLiteral("mnuTools_Click"), [this] {
                    frmKestalProperties dialog(this);
                    dialog.exec();
                });
            });

    QMenu* reports = menu(QStringLiteral("mnuReports"), QStringLiteral("&Reports"));
    const std::array<const char*, PageCount> reportCaptions = {"Current &Visits",
                                                               "Future &Bookings", "&History"};
    for (int page = 0; page < PageCount; ++page)
        connect(item(reports, QStringLiteral("mnuReports"), page,
                     QString::fromUtf8(reportCaptions[page])),
                &QAction::triggered, this, [this, page] { PrintList(page); });

    QMenu* help = menu(QStringLiteral("mnuHelp"), QStringLiteral("&Help"));
    connect(item(help, QStringLiteral("mnuHelp"), 0, QStringLiteral("&Contents")),
            &QAction::triggered, this, &frmKestalMain::HelpContents);
    help->addSeparator()->setObjectName(QStringLiteral("mnuHelpItem(1)"));
    connect(item(help, QStringLiteral("mnuHelp"), 2, QStringLiteral("&About")), &QAction::triggered,
            this, [this] {
                guarded(QStringLiteral("mnuHelp_Click"), [this] {
                    frmAbout about(this);
                    about.exec();
                });
            });
}

} // namespace kestal

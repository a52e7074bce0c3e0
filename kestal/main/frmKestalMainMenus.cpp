// The menu bar of the main window, and the keys that reach what the mouse reaches: the
// tabs, the Panic List, removing the History's filter.

#include "frmAbout.h"
#include "frmKestalMain.h"
#include "frmKestalProperties.h"

#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QTabBar>
#include <array>

namespace kestal {

// In a crisis the Panic List is one key away, and the key is written on the button.
const QKeySequence frmKestalMain::PanicListKey = QKeySequence(Qt::Key_F12);

void frmKestalMain::UIBuildMenus() {
    const auto item = [](QMenu* menu, const QString& name, int index, const QString& caption) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QStringLiteral("%1Item(%2)").arg(name).arg(index));
        return action;
    };
    const auto separator = [](QMenu* menu, const QString& name, int index) {
        menu->addSeparator()->setObjectName(QStringLiteral("%1Item(%2)").arg(name).arg(index));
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
    // A filter that matches nothing leaves no row to right-click: the way back must need
    // none. Escape on the History does the same.
    separator(tools, QStringLiteral("mnuTools"), 1);
    mnuRemoveFilter_ =
        item(tools, QStringLiteral("mnuTools"), 2, QStringLiteral("&Remove Filter\\Sort"));
    mnuRemoveFilter_->setShortcut(QKeySequence(Qt::Key_Escape));
    mnuRemoveFilter_->setEnabled(false);
    connect(mnuRemoveFilter_, &QAction::triggered, this, [this] {
        guarded(QStringLiteral("mnuRemoveFilterSort_Click"), [this] { removeFilterSort(); });
    });
    connect(item(tools, QStringLiteral("mnuTools"), 3, QStringLiteral("Find &Visits...")),
            &QAction::triggered, this, &frmKestalMain::FindVisits);

    QMenu* reports = menu(QStringLiteral("mnuReports"), QStringLiteral("&Reports"));
    const std::array<const char*, PageCount> reportCaptions = {"Current &Visits",
                                                               "Future &Bookings", "&History"};
    for (int page = 0; page < PageCount; ++page)
        connect(item(reports, QStringLiteral("mnuReports"), page,
                     QString::fromUtf8(reportCaptions[page])),
                &QAction::triggered, this, [this, page] { PrintList(page); });
    separator(reports, QStringLiteral("mnuReports"), PageCount);
    QAction* panic =
        item(reports, QStringLiteral("mnuReports"), PageCount + 1, QStringLiteral("&Panic List"));
    panic->setShortcut(PanicListKey);
    connect(panic, &QAction::triggered, this, [this] { PrintList(PageCurrent); });

    QMenu* help = menu(QStringLiteral("mnuHelp"), QStringLiteral("&Help"));
    connect(item(help, QStringLiteral("mnuHelp"), 0, QStringLiteral("&Contents")),
            &QAction::triggered, this, &frmKestalMain::HelpContents);
    separator(help, QStringLiteral("mnuHelp"), 1);
    connect(item(help, QStringLiteral("mnuHelp"), 2, QStringLiteral("&About")), &QAction::triggered,
            this, [this] {
                guarded(QStringLiteral("mnuHelp_Click"), [this] {
                    frmAbout about(this);
                    about.exec();
                });
            });
}

// The keys of tabbed windows everywhere; the lists' own keys (arrows, Home, End) stay theirs.
void frmKestalMain::UIBuildTabKeys() {
    const auto step = [this](int by) {
        const int count = tabVIS_->count();
        tabVIS_->setCurrentIndex((tabVIS_->currentIndex() + by + count) % count);
    };
    const std::array<std::pair<QKeySequence, int>, 5> keys = {{
        {QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1},
        {QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
        {QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1},
    }};
    for (const auto& [key, by] : keys)
        connect(new QShortcut(key, this), &QShortcut::activated, this,
                [step, by = by] { step(by); });
}

// Removing is offered only where there is something to remove.
void frmKestalMain::UIUpdateRemoveFilter() {
    if (mnuRemoveFilter_)
        mnuRemoveFilter_->setEnabled(currentPage_ == PageHistory && historyRefined_);
}

} // namespace kestal

/*
 * Drives real widgets with QTest the way a user would: clicks aimed at the middle of grid cells or
 * record-selector rows, a keyboard choice from a popup menu, and readers that turn a grid column
 * or a PDF back into text. Popup handling uses a polling timer, and that timer only fires while
 * the event loop runs, either inside open or during the short wait after it.
 */
#include "WindowGestures.h"

#include "DataGrid.h"
#include "RecordsetModel.h"
#include "frmKestalMain.h"

#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QProcess>
#include <QTableView>
#include <QTimer>
#include <QtTest>

namespace testsupport {

// Polls every 10 ms for the active popup. The timer and everything the lambda captures live in
// this stack frame, so they only act until the function returns. Only the first menu seen is
// handled. The entry is chosen only if choose matches an enabled entry's text exactly, ampersands
// included; otherwise the menu is closed.
PopupSeen withPopup(const std::function<void()>& open, const QString& choose) {
    PopupSeen seen;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        poll.stop();
        seen.shown = true;
        QAction* target = nullptr;
        for (QAction* a : menu->actions()) {
            if (a->isSeparator() || !a->isVisible())
                continue;
            seen.entries << a->text();
            if (a->isEnabled())
                seen.enabled << a->text();
            if (a->isEnabled() && a->text() == choose)
                target = a;
        }
        if (target) {
            menu->setActiveAction(target);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            menu->close();
        }
    });
    poll.start();
    open();
    // A menu that opens later than the click would still be seen here.
    QTest::qWait(60);
    return seen;
}

void rightClickRecordSelector(forms::DataGrid* grid, int row) {
    QHeaderView* side = grid->view()->verticalHeader();
    // Aims at the vertical middle of the row's header section, in the header viewport's
    // coordinates.
    const int y = side->sectionViewportPosition(row) + side->sectionSize(row) / 2;
    QTest::mouseClick(side->viewport(), Qt::RightButton, {}, QPoint(side->width() / 2, y));
}

namespace {

QPoint cellCentre(forms::DataGrid* grid, int row, const QString& field) {
    const int column = grid->model()->fieldIndex(field);
    return grid->view()->visualRect(grid->model()->index(row, column)).center();
}

} // namespace

void rightClickCell(forms::DataGrid* grid, int row, const QString& field) {
    QTest::mouseClick(grid->view()->viewport(), Qt::RightButton, {}, cellCentre(grid, row, field));
}

void doubleClickCell(forms::DataGrid* grid, int row, const QString& field) {
    QTest::mouseDClick(grid->view()->viewport(), Qt::LeftButton, {}, cellCentre(grid, row, field));
}

QStringList columnTexts(forms::DataGrid* grid, const QString& field) {
    QStringList out;
    const int column = grid->model()->fieldIndex(field);
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        out << grid->cellText(row, column);
    return out;
}

std::unique_ptr<kestal::frmKestalMain> showMainWindow() {
    auto w = std::make_unique<kestal::frmKestalMain>();
    w->show();
    // When the window never becomes active, it is destroyed as the unique pointer leaves scope.
    if (!QTest::qWaitForWindowActive(w.get())) {
        return nullptr;
    }
    return w;
}

QString pdfText(const QString& file) {
    QProcess p;
    // The -layout text goes to standard output. A process that never starts, runs past 30 seconds
    // or exits non-zero gives an empty string.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace testsupport

// Where the user left the window: its place, size and state, and the widths they gave the
// lists' columns, kept in the user's settings between runs. The place is kept as the
// window's Top, Left, Height and Width in twips and its WindowState (0 normal, 1
// minimised, 2 maximised), the properties the standard routines save and restore.

#include "Column.h"
#include "DataGrid.h"
#include "Measures.h"
#include "RegistryUtils.h"
#include "ScreenTwips.h"
#include "frmKestalMain.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTableView>

namespace kestal {
namespace {

const QString kSettingsApp = QStringLiteral("Kestal");
const QString kColumnsSection = QStringLiteral("Columns");
enum WindowStateValue { StateNormal = 0, StateMinimised = 1, StateMaximised = 2 };

QString columnsKey(int page) {
    return QStringLiteral("frmKestalMain.tdbVIS(%1)").arg(page);
}

} // namespace

// A maximised or minimised window keeps the place it returns to.
QRect frmKestalMain::placedGeometry() const {
    return windowState() & (Qt::WindowMaximized | Qt::WindowMinimized) ? normalGeometry()
                                                                       : geometry();
}

double frmKestalMain::Top() const {
    return kv::ui::pixelsToTwipsY(this, placedGeometry().y());
}
double frmKestalMain::Left() const {
    return kv::ui::pixelsToTwipsX(this, placedGeometry().x());
}
double frmKestalMain::Height() const {
    return kv::ui::pixelsToTwipsY(this, placedGeometry().height());
}
double frmKestalMain::Width() const {
    return kv::ui::pixelsToTwipsX(this, placedGeometry().width());
}
int frmKestalMain::WindowStateCode() const {
    if (windowState() & Qt::WindowMinimized)
        return StateMinimised;
    return windowState() & Qt::WindowMaximized ? StateMaximised : StateNormal;
}

void frmKestalMain::setTop(double twips) {
    QRect r = geometry();
    r.moveTop(kv::ui::twipsToPixelsY(this, twips));
    setGeometry(r);
}
void frmKestalMain::setLeft(double twips) {
    QRect r = geometry();
    r.moveLeft(kv::ui::twipsToPixelsX(this, twips));
    setGeometry(r);
}
void frmKestalMain::setHeight(double twips) {
    resize(width(), kv::ui::twipsToPixelsY(this, twips));
}
void frmKestalMain::setWidth(double twips) {
    resize(kv::ui::twipsToPixelsX(this, twips), height());
}
// A window left minimised comes back as a normal one: a desk program that starts hidden
// looks as if it never started.
void frmKestalMain::setWindowStateCode(int state) {
    QWidget::setWindowState(state == StateMaximised ? Qt::WindowMaximized : Qt::WindowNoState);
}

void frmKestalMain::UIRestorePlaces() {
    const brindle::RegistryUtils settings;
    settings.RestorePositions(kSettingsApp, objectName(), this);
    // A place on a screen that is no longer there is brought onto the primary one.
    const QRect placed = placedGeometry();
    bool visible = false;
    for (const QScreen* screen : QGuiApplication::screens())
        visible = visible || screen->availableGeometry().intersects(placed);
    if (!visible && QGuiApplication::primaryScreen()) {
        const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
        resize(placed.size().boundedTo(room.size()));
        move(room.topLeft());
    }

    for (int page = 0; page < PageCount; ++page) {
        const QString stored =
            settings.GetREGSetting(kSettingsApp, kColumnsSection, columnsKey(page));
        for (const QString& pair : stored.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString field = pair.section(QLatin1Char('='), 0, 0);
            bool ok = false;
            const double mm = pair.section(QLatin1Char('='), 1).toDouble(&ok);
            if (ok && mm > 0 && !field.isEmpty())
                columnWidthsMM_[page][field] = mm;
        }
    }
}

void frmKestalMain::UISavePlaces() const {
    const brindle::RegistryUtils settings;
    settings.SavePositions(kSettingsApp, objectName(), this);
    for (int page = 0; page < PageCount; ++page) {
        QStringList pairs;
        for (auto it = columnWidthsMM_[page].cbegin(); it != columnWidthsMM_[page].cend(); ++it)
            pairs << it.key() + QLatin1Char('=') + QString::number(it.value(), 'f', 1);
        pairs.sort();
        settings.SetREGSetting(kSettingsApp, kColumnsSection, columnsKey(page),
                               pairs.join(QLatin1Char(';')));
    }
}

// Widths the user drags are remembered; those the window sets itself while it lays a list
// out are not, nor the last column's, which takes whatever width is spare.
void frmKestalMain::UIWatchColumnWidths(int page) {
    QHeaderView* header = tdbVIS_[page]->view()->horizontalHeader();
    connect(header, &QHeaderView::sectionResized, this,
            [this, page, header](int logical, int, int newSize) {
                if (placingColumns_ > 0)
                    return;
                forms::Column* column = tdbVIS_[page]->column(logical);
                if (!column || !column->isVisible())
                    return;
                for (int later = logical + 1; later < header->count(); ++later)
                    if (!header->isSectionHidden(later)) {
                        columnWidthsMM_[page][column->dataField()] =
                            kv::ui::pixelsToTwipsX(this, newSize) / kv::kTwipsPerMM;
                        return;
                    }
            });
}

// Runs after the list's own widths are set.
void frmKestalMain::PageVISApplyRememberedWidths(int page) {
    for (auto it = columnWidthsMM_[page].cbegin(); it != columnWidthsMM_[page].cend(); ++it)
        if (forms::Column* column = tdbVIS_[page]->column(it.key()); column && column->isVisible())
            column->setWidthMM(it.value());
}

} // namespace kestal

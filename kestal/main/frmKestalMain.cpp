/*
 * Main window showing three visit lists (current visits, future bookings, history), each a grid
 * bound to its own data control and filled from a fixed statement in pageLayouts. Each tab carries
 * a key such as "VisitCurrent-0", whose trailing number names the page. PageVISShow makes that
 * page's frame the only visible one and reads the list only while pageDirty_ marks it. Pages are
 * marked dirty at start, by PageVISMarkAllDirty, and when the database change counter has moved
 * since the last look, which is checked on window activation and before each reload. The first
 * read waits until the window is first shown or activated, and failures inside these steps are
 * reported through guarded.
 */
#include "frmKestalMain.h"

#include "Clock.h"
#include "Column.h"
#include "DataControl.h"
#include "DataGrid.h"
#include "ErrObject.h"
#include "Format.h"
#include "KestalFindVisits.h"
#include "KvFilters.h"
#include "frmMenus.h" // KvFilters.h reads its menu window inline
#include "mdlKestalMain.h"
#include "mdlKvBaseErrorUtils.h"
#include "mdlKvBaseSQLUtils.h"
#include "mdlKvDataControlUtils.h"
#include "mdlKvKestalCamUtils.h"
#include "mdlKvLDAOUtils.h"
#include "mdlKvTrueDBGrid7xUtils.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>
#include <array>
#include <vector>

namespace kestal {
namespace {

// Passed to the grid's date and time column helpers for every Date and Time column.
const QString kDateFormat = QStringLiteral("dd/mm/yy");
const QString kTimeFormat = QStringLiteral("hh:nn");

// Key columns are hidden and get no caption; Date and Time columns go through the grid helpers
// with width and format; Text columns get only a width.
enum class ColumnKind { Key, Text, Date, Time };

struct ColumnLayout {
    const char* field;
    const char* caption;
    // In millimetres; 0 on hidden key columns.
    double widthMM;
    ColumnKind kind;
};

// The number after the hyphen in tabKey must equal the entry's index in pageLayouts, since
// pageOfKey reads the page back from it.
struct PageLayout {
    const char* tabCaption;
    const char* tabKey;
    const char* keyField;
    const char* statement;
    std::vector<ColumnLayout> columns;
};

// The three lists: tab, key field, statement and columns in display order.
const std::array<PageLayout, frmKestalMain::PageCount>& pageLayouts() {
    static const std::array<PageLayout, frmKestalMain::PageCount> layouts = {{
        {"Current",
         "VisitCurrent-0",
         "VisitID",
         "SELECT VisitID, VTIndicator, VisitorName, CompanyName, VehicleReg, HostName"
         ", DateIn, TimeIn\r\nFROM vwVisitsCurrent\r\nORDER BY VisitID;",
         {{"VisitID", "", 0, ColumnKind::Key},
          {"VTIndicator", "VT", 5, ColumnKind::Text},
          {"VisitorName", "Visitor Name", 30, ColumnKind::Text},
          {"CompanyName", "Company", 35, ColumnKind::Text},
          {"VehicleReg", "Vehicle Reg", 18, ColumnKind::Text},
          {"HostName", "Host", 30, ColumnKind::Text},
          {"DateIn", "Date In", 14, ColumnKind::Date},
          {"TimeIn", "Time In", 12, ColumnKind::Time}}},
        {"Future",
         "VisitFuture-1",
         "BookingID",
         "SELECT BookingID, VTIndicator, VisitorName, CompanyName, HostName"
         ", BookedDate, BookedTime, CreateDate\r\nFROM vwVisitsFuture\r\nORDER BY BookingID;",
         {{"BookingID", "", 0, ColumnKind::Key},
          {"VTIndicator", "VT", 5, ColumnKind::Text},
          {"VisitorName", "Visitor Name", 30, ColumnKind::Text},
          {"CompanyName", "Company", 35, ColumnKind::Text},
          {"HostName", "Host", 30, ColumnKind::Text},
          {"BookedDate", "Date", 14, ColumnKind::Date},
          {"BookedTime", "Time", 12, ColumnKind::Time},
          {"CreateDate", "Created", 14, ColumnKind::Date}}},
        {"History",
         "VisitHistory-2",
         "VisitID",
         "SELECT VisitID, VTIndicator, VisitorName, CompanyName, HostName"
         ", DateIn, TimeIn, DateOut, TimeOut, BookoutMode \r\nFROM vwVisitsHistory\r\n"
         "ORDER BY DateIn DESC;",
         {{"VisitID", "", 0, ColumnKind::Key},
          {"VTIndicator", "VT", 5, ColumnKind::Text},
          {"VisitorName", "Visitor Name", 30, ColumnKind::Text},
          {"CompanyName", "Company", 35, ColumnKind::Text},
          {"HostName", "Host", 30, ColumnKind::Text},
          {"DateIn", "Date In", 14, ColumnKind::Date},
          {"TimeIn", "Time In", 12, ColumnKind::Time},
          {"DateOut", "Date Out", 14, ColumnKind::Date},
          {"TimeOut", "Time Out", 13, ColumnKind::Time},
          {"BookoutMode", "BM", 6, ColumnKind::Text}}},
    }};
    return layouts;
}

// The page of a tab key: the number after its hyphen; -1 when there is none.
int pageOfKey(const QString& tabKey) {
    // The text after the last hyphen is parsed and must lie in 0..PageCount-1. "VisitHistory-2"
    // gives 2; "Visit" has no hyphen, so the whole text fails to parse and gives -1; "X-7" is out
    // of range and gives -1.
    bool ok = false;
    const int page = tabKey.section(QLatin1Char('-'), -1).toInt(&ok);
    return ok && page >= 0 && page < frmKestalMain::PageCount ? page : -1;
}

} // namespace

// Order matters: the change counter is taken before any list exists, UISetupAllPages selects the
// first tab without reading, and the Camera button is enabled only when CameraPresent() says so.
frmKestalMain::frmKestalMain(QWidget* parent) : QMainWindow(parent) {
    popupPage_ = -1;
    popupItem_ = -1;
    popupKey_.reset();
    mKvFilters = std::make_unique<quillon::KvFilters>();
    connectFilters();

    // Every list is read when first shown; only later changes by others count.
    if (SystemDB.Database)
        changesSeen_ = SystemDB.Database->ChangeCounter();
    setObjectName(QStringLiteral("frmKestalMain"));
    setWindowTitle(AppTitle());
    UIBuild();
    UISetupAllPages();
    UIRestorePlaces();
    cmdAction_[0]->setEnabled(CameraPresent());
}

frmKestalMain::~frmKestalMain() {
    if (mKvFilters)
        mKvFilters->Shutdown();
}

// Each page gets a frame holding a grid whose data control is owned by the window, not by the
// frame. Every grid signal is connected with its page captured by value, so each handler knows
// which list it came from.
void frmKestalMain::UIBuild() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);

    fmeSection_ = new QFrame(central);
    fmeSection_->setObjectName(QStringLiteral("fmeSection"));
    auto* section = new QVBoxLayout(fmeSection_);
    section->setContentsMargins(0, 0, 0, 0);
    section->setSpacing(0);

    tabVIS_ = new QTabBar(fmeSection_);
    tabVIS_->setObjectName(QStringLiteral("tabVIS"));
    tabVIS_->setExpanding(false);
    section->addWidget(tabVIS_);

    for (int page = 0; page < PageCount; ++page) {
        const PageLayout& layout = pageLayouts()[page];
        const int tab = tabVIS_->addTab(QString::fromUtf8(layout.tabCaption));
        // selectedPage and selectTabOfPage find pages through this key rather than through the
        // tab's position.
        tabVIS_->setTabData(tab, QString::fromUtf8(layout.tabKey));

        auto* frame = new QFrame(fmeSection_);
        frame->setObjectName(QStringLiteral("fmeVISPages(%1)").arg(page));
        frame->setFrameShape(QFrame::StyledPanel);
        auto* inner = new QVBoxLayout(frame);
        inner->setContentsMargins(4, 4, 4, 4);

        auto* data = new forms::DataControl(this);
        data->setObjectName(QStringLiteral("datVIS(%1)").arg(page));
        auto* grid = new forms::DataGrid(frame);
        grid->setObjectName(QStringLiteral("tdbVIS(%1)").arg(page));
        grid->setDataControl(data);
        // A maximised window gives its spare width to the last column.
        grid->view()->horizontalHeader()->setStretchLastSection(true);
        inner->addWidget(grid);
        // Every frame is added with stretch 1, but PageVISShow keeps only one visible, so the
        // shown page takes the space.
        section->addWidget(frame, 1);

        fmeVISPages_[page] = frame;
        tdbVIS_[page] = grid;
        datVIS_[page] = data;

        connect(grid, &forms::DataGrid::rightClicked, this,
                [this, page](int row, int column, bool onSelector, const QPoint& at) {
                    gridRightClicked(page, row, column, onSelector, at);
                });
        connect(grid, &forms::DataGrid::rowDoubleClicked, this,
                [this, page](int row) { gridDoubleClicked(page, row); });
        UIWatchColumnWidths(page);
        connect(grid, &forms::DataGrid::rightClickedOutsideRows, this,
                [this, page] { gridRightClickedOutsideRows(page); });
        connect(grid, &forms::DataGrid::menuKeyPressed, this,
                [this, page](int row, int column, const QPoint& at) {
                    gridMenuKey(page, row, column, at);
                });
    }
    // Changing tabs shows the new page and rereads it only if it is dirty.
    connect(tabVIS_, &QTabBar::currentChanged, this,
            [this](int) { PageVISShow(selectedTabKey(), true); });

    layout->addWidget(fmeSection_, 1);
    layout->addWidget(UIBuildActions());
    setCentralWidget(central);

    UIBuildStatusBar();

    tmrPopupMenu_ = new QTimer(this);
    tmrPopupMenu_->setObjectName(QStringLiteral("tmrPopupMenu"));
    // Fires every 50 ms once started, calling tmrPopupMenuTick.
    tmrPopupMenu_->setInterval(50);
    connect(tmrPopupMenu_, &QTimer::timeout, this, &frmKestalMain::tmrPopupMenuTick);

    UIBuildMenus();
    UIBuildTabKeys();
    UIBuildPopupMenus();
    resize(860, 560);
}

// Index 0 opens the camera setup, index 1 adds a visit, and index 2 prints a list.
QFrame* frmKestalMain::UIBuildActions() {
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("fmeActions"));
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 0, 0, 0);
    const std::array<std::pair<const char*, const char*>, 3> buttons = {{
        {"Camera", "Click to view camera"},
        {"Visit", "Click to add visit"},
        {"Panic List", "Click to print current list"},
    }};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QPushButton(QString::fromUtf8(buttons[i].first), frame);
        button->setObjectName(QStringLiteral("cmdAction(%1)").arg(i));
        button->setToolTip(QString::fromUtf8(buttons[i].second));
        row->addWidget(button);
        cmdAction_[i] = button;
    }
    row->addStretch(1);
    connect(cmdAction_[0], &QPushButton::clicked, this, [this] { LaunchCameraConfig(this); });
    connect(cmdAction_[1], &QPushButton::clicked, this, &frmKestalMain::cmdAddClicked);
    // The Panic List's key is written on the button, where it is found in a crisis.
    cmdAction_[2]->setText(cmdAction_[2]->text() + QStringLiteral(" (") +
                           PanicListKey.toString(QKeySequence::NativeText) + QLatin1Char(')'));
    // Always prints the current-visits list, whichever tab is shown.
    connect(cmdAction_[2], &QPushButton::clicked, this, [this] { PrintList(PageCurrent); });
    return frame;
}

// The first tab is selected and its page shown without reading anything: the first list
// is read when the window becomes active.
void frmKestalMain::UISetupAllPages() {
    // Every page starts dirty, so each is read the first time it is shown. The blocker keeps
    // setCurrentIndex from emitting currentChanged, which would reread through the handler above;
    // PageVISShow is then called with reload false.
    pageDirty_.fill(true);
    const QSignalBlocker quiet(tabVIS_);
    tabVIS_->setCurrentIndex(0);
    PageVISShow(selectedTabKey(), false);
}

bool frmKestalMain::event(QEvent* e) {
    // The first list is read when the window first becomes active, or once it has been
    // shown where the desktop does not activate new windows (focus-stealing prevention, no
    // window manager). Later activations read only what another copy of the program changed:
    // re-reading on every activation would retry a list that failed to open after each of
    // the window's own boxes, box after box.
    if (e->type() == QEvent::WindowActivate && firstShown_) {
        // Only when the counter moved are pages marked dirty; the selected page is then shown
        // again, and it is read only if it was marked.
        if (PageVISNoteOutsideChanges())
            PageSECTIONShow();
    } else if (e->type() == QEvent::WindowActivate) {
        firstSectionShow();
    } else if (e->type() == QEvent::Show && !firstShown_)
        QTimer::singleShot(0, this, &frmKestalMain::firstSectionShow);
    return QMainWindow::event(e);
}

void frmKestalMain::closeEvent(QCloseEvent* e) {
    UISavePlaces();
    QMainWindow::closeEvent(e);
}

void frmKestalMain::changeEvent(QEvent* e) {
    if (e->type() == QEvent::WindowStateChange) {
        const auto* change = static_cast<QWindowStateChangeEvent*>(e);
        // Restoring from minimised shows the selected page again, which checks for outside changes
        // and reads only if the page is dirty.
        if ((change->oldState() & Qt::WindowMinimized) && !(windowState() & Qt::WindowMinimized))
            PageSECTIONShow();
    }
    QMainWindow::changeEvent(e);
}

void frmKestalMain::firstSectionShow() {
    if (firstShown_)
        return;
    // Set before the show, so an activation arriving during the first read does not start another
    // first read.
    firstShown_ = true;
    PageSECTIONShow();
}

void frmKestalMain::PageSECTIONShow() {
    guarded(QStringLiteral("PageSECTIONShow"), [this] { PageVISShow(selectedTabKey(), true); });
}

// A failure inside a window event is reported under the procedure's name and goes no
// further: the event loop must never see it.
void frmKestalMain::guarded(const QString& title, const std::function<void()>& body,
                            const kv::Value& doing) {
    try {
        body();
    } catch (const std::exception& e) {
        // An empty doing is passed as null.
        kv::ERRNotify(kv::ErrObject::fromException(e, AppTitle()), title,
                      doing.isEmpty() ? kv::Value::null() : doing);
    }
}

QString frmKestalMain::selectedTabKey() const {
    // With no current tab, tabData gives an empty value, so the key is empty and pageOfKey answers
    // -1.
    return tabVIS_->tabData(tabVIS_->currentIndex()).toString();
}

int frmKestalMain::selectedPage() const {
    return pageOfKey(selectedTabKey());
}

void frmKestalMain::selectTabOfPage(int page) {
    // Setting the index emits currentChanged, so the page is shown and read through the tab
    // handler.
    const QString key = QString::fromUtf8(pageLayouts().at(page).tabKey);
    for (int tab = 0; tab < tabVIS_->count(); ++tab)
        if (tabVIS_->tabData(tab).toString() == key)
            tabVIS_->setCurrentIndex(tab);
}

QString frmKestalMain::keyFieldOf(int page) {
    return QString::fromUtf8(pageLayouts().at(page).keyField);
}

void frmKestalMain::PageVISShow(const QString& tabKey, bool reload) {
    guarded(QStringLiteral("PageVISShow"), [&] {
        // An unknown key leaves the visible page and currentPage_ as they were.
        const int page = pageOfKey(tabKey);
        if (page < 0)
            return;
        for (int i = 0; i < PageCount; ++i)
            fmeVISPages_[i]->setVisible(i == page);
        currentPage_ = page;
        PageVISSetupCmdAdd(page);
        UIUpdateRemoveFilter();
        if (reload) {
            // Outside changes are noted before reading, so a page another copy changed is marked
            // dirty and read now.
            PageVISNoteOutsideChanges();
            PageVISReload(page);
        }
    });
}

void frmKestalMain::PageVISReload(int page) {
    // An out-of-range page or a clean page is left as it is.
    if (page >= 0 && page < PageCount && pageDirty_[page])
        PageVISLoad(page);
}

void frmKestalMain::PageVISMarkAllDirty(bool showNow) {
    pageDirty_.fill(true);
    if (showNow)
        PageVISShow(selectedTabKey(), true);
}

// The counter is read before any list, so a change committed while a list is being read
// is seen (once more) at the next look rather than never.
bool frmKestalMain::PageVISNoteOutsideChanges() {
    if (!SystemDB.Database)
        return false;
    const quint64 now = SystemDB.Database->ChangeCounter();
    if (now == changesSeen_)
        return false;
    changesSeen_ = now;
    // A refined history list is not marked, so an outside change does not replace the rows the
    // user narrowed it to.
    for (int page = 0; page < PageCount; ++page)
        if (page != PageHistory || !historyRefined_)
            pageDirty_[page] = true;
    return true;
}

void frmKestalMain::PageVISSelectRecord(int page, qint32 id, const QString& keyField) {
    // Nothing happens for a key of 0 or less, an out-of-range page or a list without a recordset.
    if (id <= 0 || page < 0 || page >= PageCount || !datVIS_[page]->hasRecordset())
        return;
    kv::KvDataControlFind(this, *datVIS_[page], kv::KvSQLNumber(id, keyField).toText());
}

// An open recordset is enough (an empty list still shows its columns); a list that could
// not be opened stays dirty and is tried again when its page is next shown.
void frmKestalMain::PageVISLoad(int page) {
    // A counter rather than a flag: PageVISSetupColumns raises it again inside this call, and each
    // rollback restores only its own step, even on the early return below.
    const QScopedValueRollback placing(placingColumns_, placingColumns_ + 1);
    std::shared_ptr<dao::Recordset> rs = kv::KvDAOGetRecordsetRO(
        SystemDB, QString::fromUtf8(pageLayouts()[page].statement), dao::dbOpenDynaset, true);
    // The recordset is given to the control before it is checked.
    datVIS_[page]->setRecordset(rs);
    if (!kv::KvDAORecordsetIsValid(rs.get()))
        return;
    // Only a valid recordset clears the dirty mark; a failed open leaves the page to be tried
    // again.
    pageDirty_[page] = false;
    if (page == PageHistory) {
        // A fresh history read undoes any refinement, so the remove-filter control is brought up
        // to date.
        historyRefined_ = false;
        UIUpdateRemoveFilter();
    }
    PageVISSetupColumns(page);
}

void frmKestalMain::PageVISSetupColumns(int page) {
    const QScopedValueRollback placing(placingColumns_, placingColumns_ + 1);
    forms::DataGrid& grid = *tdbVIS_[page];
    kv::KvGridSetupList(grid);
    for (const ColumnLayout& layout : pageLayouts()[page].columns) {
        forms::Column* column = grid.column(QString::fromUtf8(layout.field));
        // Fields the recordset does not return are skipped.
        if (!column)
            continue;
        switch (layout.kind) {
        case ColumnKind::Key:
            kv::KvGridHideColumn(*column);
            // continue, not break, so hidden key columns are not given a caption.
            continue;
        case ColumnKind::Date:
            kv::KvGridDateColumn(*column, layout.widthMM, kDateFormat);
            break;
        case ColumnKind::Time:
            kv::KvGridTimeColumn(*column, layout.widthMM, kTimeFormat);
            break;
        case ColumnKind::Text:
            column->setWidthMM(layout.widthMM);
            break;
        }
        column->setCaption(QString::fromUtf8(layout.caption));
    }
    if (page == PageHistory) {
        // The history grid's caption is set to a single space.
        grid.setCaption(QStringLiteral(" "));
        if (forms::Column* mode = grid.column(QStringLiteral("BookoutMode")))
            mode->setHeaderToolTip(QStringLiteral("Bookout Mode"));
    }
    // Applied after the layout widths, so remembered widths replace the defaults from pageLayouts.
    PageVISApplyRememberedWidths(page);
    kv::KvGridLockByRecordset(grid, datVIS_[page]->recordset());
}

QString frmKestalMain::ReportHeader(int page, const QDate& day) {
    // Same order as pageLayouts, and each title ends in a space before "printed date: ".
    static const std::array<const char*, PageCount> titles = {
        "Current Visitors Report ", "Future Bookings Report ", "History Report "};
    // Page 1 gives "Future Bookings Report printed date: " followed by the day as kv::Format
    // renders "dd mmmm yyyy"; a page outside 0..2 makes at() throw std::out_of_range.
    return QString::fromUtf8(titles.at(page)) + QStringLiteral("printed date: ") +
           kv::Format(day, QStringLiteral("dd mmmm yyyy"));
}

} // namespace kestal

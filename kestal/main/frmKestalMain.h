#pragma once
// The reception desk's working window: three read-only lists (visitors on site, future
// bookings, visit history) on the pages of one tab strip, the action buttons under them,
// the menus, the status bar, the row popup menus and the History list's filter menu.
//
// Lists are read lazily: every page starts dirty, a page is read when it is shown while
// dirty, and only an action (book-out, cancel, an entry window that saved) marks the
// pages dirty again.

#include "Value.h"

#include <QByteArray>
#include <QHash>
#include <QKeySequence>
#include <QMainWindow>
#include <QPoint>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QTabBar;
class QTimer;

namespace forms {
class DataControl;
class DataGrid;
} // namespace forms

namespace quillon {
class KvFilters;
}

namespace kestal {

class KestalFindVisits;

class frmKestalMain : public QMainWindow {
    Q_OBJECT
    // The window's place in twips and its state (0 normal, 1 minimised, 2 maximised),
    // under the names the settings routines save and restore.
    Q_PROPERTY(double Top READ Top WRITE setTop)
    Q_PROPERTY(double Left READ Left WRITE setLeft)
    Q_PROPERTY(double Height READ Height WRITE setHeight)
    Q_PROPERTY(double Width READ Width WRITE setWidth)
    Q_PROPERTY(int WindowState READ WindowStateCode WRITE setWindowStateCode)

public:
    enum Page : int { PageCurrent = 0, PageFuture = 1, PageHistory = 2 };
    static constexpr int PageCount = 3;
    // Prints the Panic List from anywhere in the window.
    static const QKeySequence PanicListKey;

    explicit frmKestalMain(QWidget* parent = nullptr);
    ~frmKestalMain() override;

    // Controls, under the names the window gives them (also their object names).
    QTabBar* tabVIS() const { return tabVIS_; }
    forms::DataGrid* tdbVIS(int page) const { return tdbVIS_.at(page); }
    forms::DataControl* datVIS(int page) const { return datVIS_.at(page); }
    QPushButton* cmdAction(int index) const { return cmdAction_.at(index); }
    // The popup menu of a page's rows.
    QMenu* mnuVISPopup(int page) const { return mnuVISPopup_.at(page); }
    QTimer* tmrPopupMenu() const { return tmrPopupMenu_; }
    quillon::KvFilters* filters() const { return mKvFilters.get(); }

    // Window state.
    bool PageDirty(int page) const { return pageDirty_.at(page); }
    int CurrentPage() const { return currentPage_; }
    int PopupPage() const { return popupPage_; }
    int PopupItem() const { return popupItem_; }
    forms::DataGrid* PopupGrid() const { return popupGrid_; }
    forms::DataControl* PopupData() const { return popupData_; }

    // Shows the page of a tab key ("VisitCurrent-0"...) and hides the others; with
    // reload, reads the page's list when it is dirty.
    void PageVISShow(const QString& tabKey, bool reload);
    // Reads a page's list when its dirty flag is set.
    void PageVISReload(int page);
    // Marks every page dirty; with showNow, shows the selected tab's page with reload.
    void PageVISMarkAllDirty(bool showNow);
    // Marks the lists dirty when another copy of the program changed the file since the
    // window last looked; true when it did. A filtered or sorted History keeps its rows
    // until the user removes the filter.
    bool PageVISNoteOutsideChanges();
    // Makes the row whose key field equals id the current row of the page.
    void PageVISSelectRecord(int page, qint32 id, const QString& keyField);

    // Entry windows. Each gives the number of the record saved, or Null.
    kv::Value OpenVisitForm(const kv::Value& visitID);
    kv::Value OpenVisitFromBooking(const kv::Value& bookingID);
    kv::Value OpenBookingForm(const kv::Value& bookingID);
    void PrintVisitBadge(qint32 visitID);

    // Books a visitor out: normal ("N") or administrative ("A").
    void BookOutVisit(qint32 visitID, bool adminBookOut);
    // Print preview of a page's list as it stands (filter and sort included).
    void PrintList(int page);
    // Opens the help document with the desktop's viewer.
    void HelpContents();
    // The search window over every visit; a visit selected there is opened and shown in
    // its list.
    void FindVisits();
    KestalFindVisits* findVisits() const { return findVisits_.get(); }

    double Top() const;
    double Left() const;
    double Height() const;
    double Width() const;
    int WindowStateCode() const;
    void setTop(double twips);
    void setLeft(double twips);
    void setHeight(double twips);
    void setWidth(double twips);
    void setWindowStateCode(int state);

    // The header line of a page's report printed on the given day.
    static QString ReportHeader(int page, const QDate& day);

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    enum class Entry { Visit, VisitFromBooking, Booking };
    // An entry of a row popup menu and the command it runs on the row's key.
    struct PopupEntry {
        const char* caption; // "-": a separator, which runs nothing
        std::function<void(const kv::Value& key)> run;
    };

    static void guarded(const QString& title, const std::function<void()>& body,
                        const kv::Value& doing = kv::Value());
    static QString keyFieldOf(int page);

    // Building the window.
    void UIBuild();
    void UIBuildMenus();
    void UIBuildTabKeys();
    void UIBuildStatusBar();
    void UIUpdateRemoveFilter();
    void UIRestorePlaces();
    void UISavePlaces() const;
    void UIWatchColumnWidths(int page);
    QRect placedGeometry() const;
    void UIBuildPopupMenus();
    QFrame* UIBuildActions();
    void UISetupAllPages();
    void PageSECTIONShow();
    void firstSectionShow();

    // Lists.
    void PageVISSetupCmdAdd(int page);
    void PageVISLoad(int page);
    void PageVISSetupColumns(int page);
    void PageVISApplyRememberedWidths(int page);
    QString selectedTabKey() const;
    int selectedPage() const;
    void selectTabOfPage(int page);

    // Row actions.
    void gridRightClicked(int page, int row, int column, bool onRecordSelector,
                          const QPoint& globalPos);
    void gridDoubleClicked(int page, int row);
    void gridRightClickedOutsideRows(int page);
    void gridMenuKey(int page, int row, int column, const QPoint& globalPos);
    void popupChosen(int page, int item);
    void tmrPopupMenuTick();
    std::array<std::vector<PopupEntry>, PageCount> popupEntries();
    kv::Value popupRowKey(int page, const QByteArray& bookmark) const;
    // Opens an entry window on a key (Null for a new record) and selects what it saved.
    void openEntryWindow(Entry entry, const kv::Value& key, int page);
    void cmdAddClicked();
    void cancelFutureBooking(qint32 bookingID);

    // History filters.
    void connectFilters();
    void showFilterMenu(int row, int column);
    void applyFilter(const kv::Value& clause);
    void applySort(const kv::Value& clause);
    void applyFind(const kv::Value& clause);
    void removeFilterSort();
    void markFiltered();

    QTabBar* tabVIS_ = nullptr;
    QFrame* fmeSection_ = nullptr;
    std::array<QFrame*, PageCount> fmeVISPages_{};
    std::array<forms::DataGrid*, PageCount> tdbVIS_{};
    std::array<forms::DataControl*, PageCount> datVIS_{};
    std::array<QPushButton*, 3> cmdAction_{};
    std::array<QMenu*, PageCount> mnuVISPopup_{};
    std::array<std::vector<PopupEntry>, PageCount> popupEntries_;
    QTimer* tmrPopupMenu_ = nullptr;
    QAction* mnuRemoveFilter_ = nullptr;

    std::array<bool, PageCount> pageDirty_{true, true, true};
    int currentPage_ = 0;
    int popupPage_ = -1;
    int popupItem_ = -1;
    std::optional<QByteArray> popupKey_;
    forms::DataGrid* popupGrid_ = nullptr;
    forms::DataControl* popupData_ = nullptr;
    bool tickBusy_ = false;
    bool doubleClickBusy_ = false;
    bool firstShown_ = false;
    quint64 changesSeen_ = 0;
    bool historyRefined_ = false; // a filter or sort is in force on History
    int placingColumns_ = 0;      // the window itself is setting column widths
    std::array<QHash<QString, double>, PageCount> columnWidthsMM_; // by field, user's own

    std::unique_ptr<quillon::KvFilters> mKvFilters;
    std::unique_ptr<KestalFindVisits> findVisits_;
};

} // namespace kestal

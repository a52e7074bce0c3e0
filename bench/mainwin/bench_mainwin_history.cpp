// The main window's History tab over a data file of 1,000,000 visits. Prints:
//   - the time from selecting the tab to its first rows on screen,
//   - the time until the grid knows every row while the window idles,
//   - the time to reach the last row with Ctrl+End, and by dragging the scroll bar to the
//     bottom until the last row shows,
// each with the longest time the window's event loop was held up (what the user feels as
// a freeze), and the memory the process holds afterwards.
//
//   bench_mainwin_history [folder]
//
// The folder holds KestalDAT.MDB. Without one, the file is made in a temporary folder by
// dao_history_bench from the same build folder (which also prints its own figures).

#include "Dao.h"
#include "DataControl.h"
#include "DataGrid.h"
#include "InstallFolder.h"
#include "MillionVisitFile.h"
#include "RecordsetModel.h"
#include "frmKestalMain.h"
#include "mdlKestalMain.h"
#include "mdlKvDataControlUtils.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

using kestal::frmKestalMain;

namespace {

constexpr int kLimitMs = 120000;

long residentMb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong() / 1024;
    return 0;
}

struct Figure {
    double ms = 0;
    qint64 longestStallMs = 0;
    bool reached = false;
};

// Runs the event loop until done() holds, measuring the longest gap between two turns of
// a 5 ms timer; `act` runs first, inside the measurement.
Figure measure(const std::function<void()>& act, const std::function<bool()>& done) {
    Figure f;
    QElapsedTimer total;
    QElapsedTimer gap;
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout,
                     [&] { f.longestStallMs = std::max(f.longestStallMs, gap.restart()); });
    total.start();
    gap.start();
    tick.start();
    act();
    while (!(f.reached = done()) && total.elapsed() < kLimitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    f.longestStallMs = std::max(f.longestStallMs, gap.elapsed());
    f.ms = total.nsecsElapsed() / 1e6;
    return f;
}

// The figure, its goal, and the longest stall against the stall goal.
void print(const char* what, const Figure& f, const char* goal) {
    std::printf("%-44s %9.0f ms  %-12s longest stall %6lld ms (goal <= 50)%s\n", what, f.ms, goal,
                static_cast<long long>(f.longestStallMs), f.reached ? "" : "   (NOT REACHED)");
    std::fflush(stdout);
}

// A shown window, its first list read.
std::unique_ptr<frmKestalMain> openWindow(Figure* startUp = nullptr) {
    std::unique_ptr<frmKestalMain> w;
    const Figure f = measure(
        [&] {
            w = std::make_unique<frmKestalMain>();
            w->resize(1000, 700);
            w->show();
        },
        [&] { return w->isVisible() && w->datVIS(0)->hasRecordset(); });
    if (startUp)
        *startUp = f;
    return w;
}

const QString kColumns = QStringLiteral(
    "SELECT VisitID, VTIndicator, VisitorName, CompanyName, HostName, DateIn, TimeIn, DateOut, "
    "TimeOut, BookoutMode FROM vwVisitsHistory ");

// The whole History list filtered or sorted as its right-click menu does it, until the new
// rows are in the grid.
Figure refineHistory(frmKestalMain& w, bool sort, const QString& clause) {
    forms::DataControl* data = w.datVIS(2);
    forms::RecordsetModel* model = w.tdbVIS(2)->model();
    data->setRecordset(kestal::SystemDB.Database->OpenRecordset(
        kColumns + QStringLiteral("ORDER BY DateIn DESC"), dao::dbOpenDynaset, dao::dbReadOnly));
    const dao::Recordset* whole = data->recordset();
    return measure(
        [&] {
            if (sort)
                kv::KvDataControlSort(&w, *data, clause);
            else
                kv::KvDataControlFilter(&w, *data, QLatin1Char('(') + clause + QLatin1Char(')'));
        },
        [&] { return !data->isPending() && data->recordset() != whole && model->rowCount() > 0; });
}

bool lastRowShown(frmKestalMain& w) {
    forms::RecordsetModel* model = w.tdbVIS(2)->model();
    QTableView* view = w.tdbVIS(2)->view();
    if (!model->allFetched() || model->rowCount() == 0)
        return false;
    return view->rowAt(view->viewport()->height() - 2) == model->rowCount() - 1 ||
           view->rowAt(view->viewport()->height() / 2) == model->rowCount() - 1;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QTemporaryDir made;
    QString folder = millionVisitFolder(argc, argv, made);
    if (folder.isEmpty())
        return 1;
    kv::setInstallFolder(folder);
    Figure startUp;
    QElapsedTimer opening;
    opening.start();
    if (!kestal::OpenSystemDatabase()) {
        std::fprintf(stderr, "the data file in %s did not open\n", qPrintable(folder));
        return 1;
    }
    const double openMs = opening.nsecsElapsed() / 1e6;
    std::printf("History tab of the main window, %s\n", qPrintable(folder));
    {
        auto w = openWindow(&startUp);
        startUp.ms += openMs;
        print("start-up: data file opened, window shown", startUp, "(<= 1000)");
        forms::RecordsetModel* model = w->tdbVIS(2)->model();
        print("select History: first rows shown",
              measure([&] { w->tabVIS()->setCurrentIndex(2); },
                      [&] { return model->rowCount() > 0; }),
              "(<= 50)");
        const Figure all = measure([] {}, [&] { return model->allFetched(); });
        print("every row known while idle", all, "(<= 1000)");
        std::printf("%-44s %9d\n", "rows", model->rowCount());
        print("filter by a company: first rows shown",
              refineHistory(*w, false, QStringLiteral("CompanyName = \"Company 17\"")),
              "(see dao)");
        print("sort by visitor name: first rows shown",
              refineHistory(*w, true, QStringLiteral("VisitorName")), "(see dao)");
        QTableView* view = w->tdbVIS(2)->view();
        print("then Ctrl+End: last row of the sorted list",
              measure(
                  [&] {
                      view->setFocus();
                      QKeyEvent key(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
                      QApplication::sendEvent(view, &key);
                  },
                  [&] { return lastRowShown(*w); }),
              "");
    }
    // Ctrl+End and the scroll bar over a file just changed (the count is made again), and
    // once more over the unchanged file (the reader keeps its count).
    for (const bool changed : {true, false}) {
        auto w = openWindow();
        if (changed)
            touchMillionVisitFile(*kestal::SystemDB.Database);
        QTableView* view = w->tdbVIS(2)->view();
        print(changed ? "select History, Ctrl+End at once: last row"
                      : "the same, file unchanged since its count",
              measure(
                  [&] {
                      w->tabVIS()->setCurrentIndex(2);
                      view->setFocus();
                      QKeyEvent key(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
                      QApplication::sendEvent(view, &key);
                  },
                  [&] { return lastRowShown(*w); }),
              "(<= 100)");
    }
    {
        auto w = openWindow();
        touchMillionVisitFile(*kestal::SystemDB.Database);
        QScrollBar* bar = w->tdbVIS(2)->view()->verticalScrollBar();
        print("select History, scroll bar to the bottom",
              measure([&] { w->tabVIS()->setCurrentIndex(2); },
                      [&] {
                          bar->setValue(bar->maximum());
                          return lastRowShown(*w);
                      }),
              "");
    }
    std::printf("%-44s %9s     %s\n", "printing the History report", "-",
                "see bench_mainwin_print");
    std::printf("%-44s %9ld MB  (<= 64)\n", "resident memory at the end", residentMb());
    kv::KvDAOCloseConnection(kestal::SystemDB);
    return 0;
}

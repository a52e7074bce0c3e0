// The History report of the main window over a data file of 1,000,000 visits, printed to
// PDF the way the Reports menu prints it, with its progress window. Prints:
//   - the time from the menu to the progress window (the list read, its counting begun),
//   - the whole print: wall and CPU time, time per 1,000 rows, pages, file size,
//   - the longest time the window stopped answering while printing,
//   - the peak resident memory of the process and what printing added to it,
//   - a second print cancelled part-way: the time from Cancel to the progress window gone
//     and to the print stopped with its file removed,
//   - the preview: opened on page 1, and the last page drawn.
//
//   bench_mainwin_print [folder]
//
// The folder holds KestalDAT.MDB. Without one, the file is made in a temporary folder by
// dao_history_bench from the same build folder.

#include "Dao.h"
#include "DataControl.h"
#include "InstallFolder.h"
#include "KestalReport.h"
#include "MillionVisitFile.h"
#include "PrintProgress.h"
#include "ReportPreview.h"
#include "frmKestalMain.h"
#include "mdlKestalMain.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>

using kestal::frmKestalMain;
using kestal::KestalReport;

namespace {

long statusKb(const char* field) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').first().toLong();
    return 0;
}

double cpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// What a 5 ms timer sees while `act` runs its own event loops: the longest gap between
// two turns, and each turn handed to `watch` with the time since the start.
struct Watched {
    double ms = 0;
    double cpuMs = 0;
    qint64 longestStallMs = 0;
    long peakRssKb = 0;
};

Watched watch(const std::function<void()>& act, const std::function<void(double)>& onTurn) {
    Watched w;
    QElapsedTimer total;
    QElapsedTimer gap;
    QTimer tick;
    tick.setInterval(5);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        w.longestStallMs = std::max(w.longestStallMs, gap.restart());
        w.peakRssKb = std::max(w.peakRssKb, statusKb("VmRSS:"));
        onTurn(total.nsecsElapsed() / 1e6);
    });
    const double cpu0 = cpuMs();
    total.start();
    gap.start();
    tick.start();
    act();
    w.ms = total.nsecsElapsed() / 1e6;
    w.cpuMs = cpuMs() - cpu0;
    return w;
}

forms::PrintProgress* shownProgress() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<forms::PrintProgress*>(top); p && p->isVisible())
            return p;
    return nullptr;
}

void printHistory(frmKestalMain& w) {
    w.findChild<QAction*>(QStringLiteral("mnuReportsItem(2)"))->trigger();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QTemporaryDir made;
    const QString folder = millionVisitFolder(argc, argv, made);
    if (folder.isEmpty())
        return 1;
    kv::setInstallFolder(folder);
    if (!kestal::OpenSystemDatabase()) {
        std::fprintf(stderr, "the data file in %s did not open\n", qPrintable(folder));
        return 1;
    }
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("history.pdf"));
    KestalReport::setPreviewFile(pdf);

    auto w = std::make_unique<frmKestalMain>();
    w->resize(1000, 700);
    w->show();
    QApplication::processEvents();
    std::printf("History report of the main window printed to PDF, %s\n", qPrintable(folder));

    // The whole report.
    const long rssBefore = statusKb("VmRSS:");
    double progressShownMs = -1;
    double lastTurnMs = 0;
    double stallShownMs = 0; // the longest, once the progress window is up
    int pages = 0;
    const Watched whole = watch([&] { printHistory(*w); },
                                [&](double at) {
                                    if (forms::PrintProgress* p = shownProgress()) {
                                        if (progressShownMs < 0)
                                            progressShownMs = at;
                                        else
                                            stallShownMs = std::max(stallShownMs, at - lastTurnMs);
                                        pages = p->maximum();
                                    }
                                    lastTurnMs = at;
                                });
    const int rows = w->datVIS(frmKestalMain::PageHistory)->recordset()
                         ? [&] {
                               auto c = w->datVIS(frmKestalMain::PageHistory)->recordset()->Clone();
                               c->MoveLast();
                               return c->RecordCount();
                           }()
                         : 0;
    const qint64 bytes = QFileInfo(pdf).size();
    std::printf("%-46s %9d rows, %d pages, %.1f MB of PDF\n", "printed", rows, pages,
                bytes / 1048576.0);
    std::printf("%-46s %9.0f ms  (the list read, its first rows counted)\n",
                "menu to progress window shown", progressShownMs);
    std::printf("%-46s %9.0f ms  wall, %.0f ms CPU\n", "whole report", whole.ms, whole.cpuMs);
    std::printf("%-46s %9.2f ms  wall, %.2f ms CPU\n", "per 1,000 rows", whole.ms * 1000 / rows,
                whole.cpuMs * 1000 / rows);
    std::printf("%-46s %9lld ms  (goal <= 50)\n", "longest stall of the window, menu to end",
                static_cast<long long>(whole.longestStallMs));
    std::printf("%-46s %9.0f ms  (goal <= 50)\n", "longest stall once the progress window is up",
                stallShownMs);
    std::printf("%-46s %9ld MB  (%ld MB before printing; goal <= 64)\n",
                "peak resident memory while printing", whole.peakRssKb / 1024, rssBefore / 1024);
    std::fflush(stdout);

    // Cancelled a few seconds in.
    QFile::remove(pdf);
    double cancelAt = -1;
    double hiddenAt = -1;
    int cancelledPage = 0;
    forms::PrintProgress* cancelled = nullptr;
    const Watched stopped = watch([&] { printHistory(*w); },
                                  [&](double at) {
                                      forms::PrintProgress* p = shownProgress();
                                      if (!cancelled && p && p->value() >= 200) {
                                          cancelled = p;
                                          cancelledPage = p->value();
                                          cancelAt = at;
                                          p->findChild<QPushButton*>()->click();
                                          if (!p->isVisible())
                                              hiddenAt = at;
                                      } else if (cancelled && hiddenAt < 0 && !p) {
                                          hiddenAt = at;
                                      }
                                  });
    const bool left = !QDir(out.path()).entryList(QDir::Files).isEmpty();
    std::printf("%-46s %9d\n", "cancelled at page", cancelledPage);
    std::printf("%-46s %9.1f ms\n", "Cancel to progress window gone",
                hiddenAt >= 0 ? hiddenAt - cancelAt : -1.0);
    std::printf("%-46s %9.1f ms  (%s)\n", "Cancel to print stopped, file removed",
                cancelAt >= 0 ? stopped.ms - cancelAt : -1.0,
                left ? "A FILE WAS LEFT" : "no file left");
    std::fflush(stdout);

    // The preview over the same list.
    KestalReport::setPreviewFile(QString());
    double openedAt = -1;
    double lastAt = -1;
    const Watched preview = watch([&] { printHistory(*w); },
                                  [&](double at) {
                                      for (QWidget* top : QApplication::topLevelWidgets()) {
                                          auto* v = qobject_cast<forms::ReportPreview*>(top);
                                          if (!v || !v->isVisible() || openedAt >= 0)
                                              continue;
                                          openedAt = at;
                                          QElapsedTimer t;
                                          t.start();
                                          v->showPage(v->pageCount());
                                          lastAt = t.nsecsElapsed() / 1e6;
                                          v->reject();
                                      }
                                  });
    std::printf("%-46s %9.0f ms\n", "preview opened on page 1", openedAt);
    std::printf("%-46s %9.0f ms\n", "preview: last page drawn", lastAt);
    std::printf("%-46s %9ld MB\n", "peak resident memory of the process (VmHWM)",
                statusKb("VmHWM:") / 1024);
    (void)preview;
    w.reset();
    kv::KvDAOCloseConnection(kestal::SystemDB);
    return 0;
}

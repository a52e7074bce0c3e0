// Signing a visitor in on a data file of 1,000,000 visits (5,000 companies, 20,000
// visitors). Prints the median and the slowest of:
//   - opening the visit window for a new visit (created, lists read, shown),
//   - OK on a filled-in window until the visit is committed and the window hidden (the
//     badge question answered No at once),
//   - the save transaction alone.
//
//   bench_visit_signin [folder]
//
// The folder holds KestalDAT.MDB. Without one, the file is made in a temporary folder by
// dao_history_bench from the same build folder (which also prints its own figures).

#include "ActionStrip.h"
#include "Clock.h"
#include "DataCombo.h"
#include "DataControl.h"
#include "InstallFolder.h"
#include "KestalLookups.h"
#include "MillionVisitFile.h"
#include "ScriptedPrompter.h"
#include "VisitRecords.h"
#include "frmKestalVisit.h"
#include "mdlKestalMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <vector>

using kestal::frmKestalVisit;

namespace {

constexpr int kRuns = 41;

struct Spread {
    double median = 0;
    double slowest = 0;
};

Spread spreadOf(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

void print(const char* what, const Spread& s) {
    std::printf("%-52s median %8.2f ms   slowest %8.2f ms\n", what, s.median, s.slowest);
}

std::unique_ptr<frmKestalVisit> openForm() {
    auto form = std::make_unique<frmKestalVisit>();
    form->setVisitID(kv::Value::null());
    form->setDataChanged(false);
    form->show();
    QCoreApplication::processEvents();
    return form;
}

// Company n with its first visitor, host n and visit type n, chosen as a user would.
void fill(frmKestalVisit& form, int n) {
    kestal::KestalLookups* lk = form.lookups();
    lk->DATALoadCompanies(*lk->datVisits(0), QStringLiteral("Company %1").arg(1 + n % 5000), 0);
    lk->UISelectCompany();
    lk->tcbVisit(1)->setCurrentIndex(0);
    lk->tcbVisit(2)->setBoundValue(1 + n % 300);
    lk->tcbVisit(3)->setBoundValue(1 + n % 8);
}

int signInRuns(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QTemporaryDir made;
    const QString folder = millionVisitFolder(argc, argv, made);
    if (folder.isEmpty())
        return 1;
    kv::setInstallFolder(folder);
    auto prompter = kv::ScriptedPrompter::install();
    if (!kestal::OpenSystemDatabase()) {
        std::fprintf(stderr, "the data file in %s did not open\n", qPrintable(folder));
        return 1;
    }
    std::printf("Signing in, %s\n", qPrintable(folder));

    std::vector<double> opens, oks, saves;
    QElapsedTimer t;
    for (int run = 0; run < kRuns; ++run) {
        t.start();
        auto form = openForm();
        opens.push_back(t.nsecsElapsed() / 1e6);

        fill(*form, run);
        prompter->answer(kv::MsgResult::No); // "Print Badge?"
        auto* ok = form->actionStrip()->findChild<QPushButton*>(QStringLiteral("cmdActionStrip0"));
        t.start();
        ok->click();
        oks.push_back(t.nsecsElapsed() / 1e6);
        if (form->isVisible() || !form->DataChanged()) {
            std::fprintf(stderr, "run %d: the visit was not saved\n", run);
            return 1;
        }
    }
    for (int run = 0; run < kRuns; ++run) {
        kestal::records::VisitRecord r;
        r.VisitorID = 1 + run;
        r.HostID = 1;
        r.VTID = 1;
        t.start();
        if (!kestal::records::SaveVisit(kestal::SystemDB, r, 0, kv::Clock::now())) {
            std::fprintf(stderr, "save %d failed\n", run);
            return 1;
        }
        saves.push_back(t.nsecsElapsed() / 1e6);
    }
    print("open the visit window (new visit)", spreadOf(opens));
    print("OK pressed -> visit committed, window hidden", spreadOf(oks));
    print("save transaction alone", spreadOf(saves));
    std::printf("%-52s %d\n", "runs", kRuns);
    return prompter->unexpected() == 0 ? 0 : 1;
}

} // namespace

// An engine error while saving ends the run with its message rather than an abort.
int main(int argc, char** argv) {
    try {
        return signInRuns(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

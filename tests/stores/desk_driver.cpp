// A receptionist at one desk, loaded into a real copy of the program (KESTAL_TEST_DRIVER).
// It answers the program's boxes with a scripted prompter and, once the main window is up:
//   1. says "ready" and waits for the file KESTAL_DESK_GO;
//   2. signs in every visitor of the company KESTAL_DESK_COMPANY, one visit each, through
//      the main window's add button and the visit window (no badge);
//   3. says "signed" and waits for the file KESTAL_DESK_CHECK, written once every desk
//      has signed its visitors in;
//   4. prints the Panic List at once into KESTAL_DESK_OUT/panic.pdf, then goes to another
//      window and back, and writes the names the Current list shows then
//      (KESTAL_DESK_OUT/current.txt) and the text of every box it was shown
//      (KESTAL_DESK_OUT/boxes.txt);
//   5. ends the program with 0, or 1 at the first gesture that could not be made.
// What it says goes to standard output, one line each.

#include "ActionStrip.h"
#include "DataCombo.h"
#include "DataControl.h"
#include "DataGrid.h"
#include "EntryWindows.h"
#include "KestalLookups.h"
#include "KestalReport.h"
#include "RecordsetModel.h"
#include "ScriptedPrompter.h"
#include "WindowGestures.h"
#include "frmKestalMain.h"
#include "frmKestalVisit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <cstdio>

using kestal::frmKestalMain;
using kestal::frmKestalVisit;

namespace {

std::shared_ptr<kv::ScriptedPrompter> prompter;

void say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

bool waitForFile(const QString& path) {
    return QTest::qWaitFor([&] { return QFile::exists(path); }, 600000);
}

bool writeLines(const QString& path, const QStringList& lines) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    f.write(lines.join(QLatin1Char('\n')).toUtf8());
    return true;
}

frmKestalMain* mainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<frmKestalMain*>(w); main && main->isVisible())
            return main;
    return nullptr;
}

// Chooses the company, the visitor at `row` of its list, the first host and visit type,
// and presses OK. Answers how many visitors the company has.
int fillAndSave(frmKestalVisit* form, const QString& company, int row) {
    kestal::KestalLookups* lk = form->lookups();
    const int companyRow =
        testsupport::gridTexts(lk->tdbVIS(), QStringLiteral("CompanyName")).indexOf(company);
    lk->datVisits(0)->moveToRow(companyRow);
    QTest::keyClick(lk->tdbVIS()->view(), Qt::Key_Return);
    const auto choose = [&](int list, int at, const QString& key) {
        forms::DataCombo* combo = lk->tcbVisit(list);
        combo->setBoundValue(combo->listModel()->value(at, key));
    };
    const int visitors = lk->tcbVisit(1)->listRowCount();
    choose(1, row, QStringLiteral("VisitorID"));
    choose(2, 0, QStringLiteral("HostID"));
    choose(3, 0, QStringLiteral("VTID"));
    form->actionStrip()->findChild<QPushButton*>(QStringLiteral("cmdActionStrip0"))->click();
    return visitors;
}

bool signInAll(frmKestalMain* w, const QString& company) {
    int visitors = 1;
    for (int row = 0; row < visitors; ++row) {
        prompter->answer(kv::MsgResult::No); // "Print Badge?"
        visitors = 0;
        const bool opened =
            testsupport::withModal([&] { w->cmdAction(1)->click(); },
                                   [&](QWidget* modal) {
                                       if (auto* form = qobject_cast<frmKestalVisit*>(modal))
                                           visitors = fillAndSave(form, company, row);
                                   });
        if (!opened || visitors <= row)
            return false;
    }
    return true;
}

// The user goes to another window and comes back to the main window.
bool reactivate(frmKestalMain* w) {
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    if (!QTest::qWaitForWindowActive(&elsewhere))
        return false;
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}

int run() {
    const QString company = qEnvironmentVariable("KESTAL_DESK_COMPANY");
    const QDir out(qEnvironmentVariable("KESTAL_DESK_OUT"));
    frmKestalMain* w = nullptr;
    if (!QTest::qWaitFor([&] { return (w = mainWindow()) != nullptr; }, 60000) ||
        !QTest::qWaitForWindowActive(w))
        return 1;
    say("ready");
    if (!waitForFile(qEnvironmentVariable("KESTAL_DESK_GO")) || !signInAll(w, company))
        return 1;
    say("signed");
    if (!waitForFile(qEnvironmentVariable("KESTAL_DESK_CHECK")))
        return 1;

    const qsizetype listed = w->tdbVIS(frmKestalMain::PageCurrent)->model()->rowCount();
    std::printf("listed before printing: %lld\n", static_cast<long long>(listed));
    kestal::KestalReport::setPreviewFile(out.filePath(QStringLiteral("panic.pdf")));
    w->cmdAction(2)->click();
    if (!reactivate(w))
        return 1;
    const QStringList current = testsupport::gridTexts(w->tdbVIS(frmKestalMain::PageCurrent),
                                                       QStringLiteral("VisitorName"));
    QStringList boxes;
    for (const kv::MessageRequest& m : prompter->messages())
        boxes << m.text;
    if (!writeLines(out.filePath(QStringLiteral("current.txt")), current) ||
        !writeLines(out.filePath(QStringLiteral("boxes.txt")), boxes))
        return 1;
    say("done");
    return 0;
}

} // namespace

extern "C" Q_DECL_EXPORT void kestalTestDriver() {
    prompter = kv::ScriptedPrompter::install();
    QTimer::singleShot(0, [] { QCoreApplication::exit(run()); });
}

#pragma once
// What the tests of the program's windows hold: the program over a fresh data file (a
// KestalFixture) and the window under test. A test class derives from ProgramTest of its
// window, from EntryWindowTest or from MainWindowTest, and calls startProgram from init and
// closeProgram from cleanup.

#include "Clock.h"
#include "EntryWindows.h"
#include "KestalEntryWindow.h"
#include "KestalFixture.h"
#include "ScriptedPrompter.h"
#include "WindowGestures.h"
#include "frmKestalMain.h"

#include <QDateTime>
#include <QObject>
#include <QTabBar>
#include <QtTest>
#include <memory>

namespace testsupport {

template <class Window> class ProgramTest : public QObject {
protected:
    // A fresh data file, opened as the program's connection; with a moment, the clock
    // stands still there. False, with the test failed, when the file could not be had.
    bool startProgram(const QDateTime& now = QDateTime()) {
        fx_ = std::make_unique<KestalFixture>();
        if (!fx_->error().isEmpty()) {
            QTest::qFail(qPrintable(fx_->error()), __FILE__, __LINE__);
            return false;
        }
        if (now.isValid())
            kv::Clock::setFixed(now);
        return true;
    }
    // The window goes before its data file. With noPromptsLeft, the test fails when the
    // program asked anything the test did not expect.
    void closeProgram(bool noPromptsLeft = false) {
        w_.reset();
        if (noPromptsLeft && fx_)
            QCOMPARE(fx_->prompter().calls().size(), 0);
        fx_.reset();
    }
    kv::ScriptedPrompter& prompter() { return fx_->prompter(); }

    std::unique_ptr<KestalFixture> fx_;
    std::unique_ptr<Window> w_;
};

class MainWindowTest : public ProgramTest<kestal::frmKestalMain> {
protected:
    // The main window, shown and active; false when it never became active.
    [[nodiscard]] bool showWindow() {
        w_ = showMainWindow();
        return w_ != nullptr;
    }
    void selectTab(int page) { w_->tabVIS()->setCurrentIndex(page); }
};

// The tests of an entry window (visit or booking) worked on directly.
template <class Window> class EntryWindowTest : public ProgramTest<Window> {
protected:
    kestal::KestalLookups* lk() { return this->w_->lookups(); }
    void ok() { pressOK(this->w_.get()); }
    void cancel() { pressCancel(this->w_.get()); }
};

} // namespace testsupport

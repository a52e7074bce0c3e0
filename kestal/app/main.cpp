#include "KestalMain.h"
#include "QtPrompter.h"
#include "TestPatternDriver.h"

#include <QApplication>
#include <QIcon>
#include <QLibrary>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <sys/stat.h>

namespace {

// Tests of several desks at once drive real copies of the program. When KESTAL_TEST_DRIVER
// names a library, it is loaded and its kestalTestDriver() runs before start-up: it may put
// a scripted prompter in place and queue the gestures of a receptionist. The executable
// exports its symbols for such a library. Unset, as at every site, nothing is loaded.
bool startTestDriver() {
    const QString driver = qEnvironmentVariable("KESTAL_TEST_DRIVER");
    if (driver.isEmpty())
        return true;
    QLibrary library(driver);
    const auto start = reinterpret_cast<void (*)()>(library.resolve("kestalTestDriver"));
    if (!start) {
        std::fprintf(stderr, "KESTAL_TEST_DRIVER: %s\n", qPrintable(library.errorString()));
        return false;
    }
    start();
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    // Every receptionist of the desk's group shares the data folder: the pictures, log and
    // settings one of them writes, the others must be able to replace.
    ::umask(::umask(0) & ~S_IWGRP);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestal"));
    // The desktop ties the window to its launcher (kestal.desktop) by this name, and shows
    // the launcher's icon for it.
    QGuiApplication::setDesktopFileName(QStringLiteral("kestal"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/kestal.png")));
    kv::QtPrompter::install();
    // A developer without a camera sees the camera windows work on a moving pattern.
    if (qEnvironmentVariableIsSet("KESTAL_TEST_PATTERN_CAMERA"))
        capture::installTestPattern();
    if (!startTestDriver())
        return 3;
    kestal::Main();
    // Without the data file Main has told the user and shown no window: nothing to run.
    const QWindowList windows = QGuiApplication::topLevelWindows();
    if (std::none_of(windows.begin(), windows.end(), [](QWindow* w) { return w->isVisible(); }))
        return 0;
    return QApplication::exec();
}

#include "KestalMain.h"
#include "QtPrompter.h"
#include "TestPatternDriver.h"

#include <QApplication>
#include <QIcon>
#include <QWindow>
#include <algorithm>
#include <sys/stat.h>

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
    kestal::Main();
    // Without the data file Main has told the user and shown no window: nothing to run.
    const QWindowList windows = QGuiApplication::topLevelWindows();
    if (std::none_of(windows.begin(), windows.end(), [](QWindow* w) { return w->isVisible(); }))
        return 0;
    return QApplication::exec();
}

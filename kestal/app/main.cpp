#include "KestalMain.h"
#include "QtPrompter.h"
#include "TestPatternDriver.h"

#include <QApplication>
#include <QWindow>
#include <algorithm>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestal"));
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

// helpdoc: turns the Markdown user guide into the PDF help document, over Qt's own Markdown
// reader and PDF writer, so the build needs no typesetting system.
//
//   helpdoc GUIDE.md OUTPUT.pdf
//
// Pictures are found relative to the guide's folder and shrunk to the width of the text.
#include "HelpDocument.h"

#include <QGuiApplication>
#include <cstdio>

namespace {
// The tool reports its own failures; the toolkit's remarks about the missing desktop
// session (no runtime folder) would only clutter the build's output.
void quietToolkit(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        fprintf(stderr, "helpdoc: %s\n", qPrintable(message));
}
} // namespace

int main(int argc, char* argv[]) {
    qInstallMessageHandler(quietToolkit);
    // Laying out text needs fonts, not a screen: the build may run where there is none.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        fputs("Usage: helpdoc GUIDE.md OUTPUT.pdf\n", stderr);
        return 1;
    }
    const QString problem = helpdoc::writePdf(args.at(1), args.at(2));
    if (!problem.isEmpty()) {
        fprintf(stderr, "helpdoc: %s\n", qPrintable(problem));
        return 2;
    }
    return 0;
}

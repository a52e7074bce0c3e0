/*
 * Opens one empty, titled main window and runs the Qt event loop until the application quits.
 */
#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Tollan Lite"));
    w.resize(900, 600);
    w.show();
    return QApplication::exec();
}

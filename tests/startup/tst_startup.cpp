// Start-up: error reporting prepared, the data file opened into the one connection, the
// print adjustment loaded and the main window shown; or the messages, in their order,
// and no window when the file is missing or refused.
#include "Dao.h"
#include "InstallFolder.h"
#include "Installation.h"
#include "KestalMain.h"
#include "RegistryUtils.h"
#include "mdlKestalMain.h"
#include "mdlKvBaseErrorUtils.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QtTest>
#include <optional>

using namespace kv;

namespace {

QList<QMainWindow*> shownMainWindows() {
    QList<QMainWindow*> found;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* m = qobject_cast<QMainWindow*>(w); m && m->isVisible())
            found << m;
    }
    return found;
}

void closeMainWindows() {
    for (QMainWindow* w : shownMainWindows()) {
        w->close();
        delete w;
    }
}

void compareBox(const MessageRequest& box, const QString& text, const QString& caption) {
    QCOMPARE(box.text, text);
    QCOMPARE(box.caption, caption);
    QCOMPARE(box.icon, MsgIcon::Critical);
    QCOMPARE(box.buttons, MsgButtons::OK);
}

} // namespace

class TstStartup : public QObject {
    Q_OBJECT

    // The installation of the test running: made in init, and ended in cleanup only after
    // its windows are closed, which save their places in its settings folders.
    std::optional<testsupport::Installation> installed_;

private slots:
    void init() { installed_.emplace(); }
    void cleanup() {
        closeMainWindows();
        installed_.reset();
    }

    void missingFileTwoMessagesInOrderAndNoWindow() {
        testsupport::Installation& inst = *installed_;
        kestal::Main();
        const QList<MessageRequest> boxes = inst.prompter->messages();
        QCOMPARE(boxes.size(), 2);
        compareBox(boxes[0], "A vital system file cannot be found!", "Tollan Lite");
        compareBox(boxes[1], "Unable to open vital system data files!", "Tollan Lite");
        QVERIFY(shownMainWindows().isEmpty());
        QVERIFY(!KvDAOIsConnected(kestal::SystemDB));
        // Error reporting was prepared first: named, logging, into the installation folder.
        QCOMPARE(ERRAppName(), "Tollan Lite");
        QVERIFY(ERRLogEnabled());
        QCOMPARE(QDir(ERRLogFolder()).canonicalPath(), QDir(installFolder()).canonicalPath());
        // The log names where the file was looked for and how to make one.
        const QStringList logs = QDir(installFolder()).entryList({QStringLiteral("Err-*.log")});
        QCOMPARE(logs.size(), 1);
        QFile log(QDir(installFolder()).filePath(logs[0]));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString line = QString::fromUtf8(log.readAll());
        QVERIFY2(line.contains(inst.dataFile()), qPrintable(line));
        QVERIFY2(line.contains(QStringLiteral("kestaldb create")), qPrintable(line));
    }

    // A folder of the data file's name is not the data file.
    void folderInPlaceOfTheFileIsMissing() {
        testsupport::Installation& inst = *installed_;
        QVERIFY(QDir().mkpath(inst.dataFile()));
        QVERIFY(!kestal::OpenSystemDatabase());
        QCOMPARE(inst.prompter->messages().size(), 1);
        compareBox(inst.prompter->messages()[0], "A vital system file cannot be found!",
                   "Tollan Lite");
    }

    void wrongPasswordEngineBoxThenUnable() {
        testsupport::Installation& inst = *installed_;
        inst.makeDataFile("another password")->Close();
        inst.prompter->answer(MsgResult::No);
        kestal::Main();
        const QList<MessageRequest> boxes = inst.prompter->messages();
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes[0].caption, "Open DAO Connection To JET");
        QVERIFY(boxes[0].text.startsWith("Error '3031'\r\n"));
        QCOMPARE(boxes[0].buttons, MsgButtons::YesNo);
        compareBox(boxes[1], "Unable to open vital system data files!", "Tollan Lite");
        QVERIFY(shownMainWindows().isEmpty());
        QVERIFY(!KvDAOIsConnected(kestal::SystemDB));
    }

    void opensTheFileLoadsTheAdjustmentAndShowsTheMainWindow() {
        testsupport::Installation& inst = *installed_;
        inst.makeDataFile()->Close();
        brindle::RegistryUtils().SetREGSetting("Kestal", "Printer", "AdjustX", "-3",
                                               brindle::kvlRegHiveLocalMachine);
        kestal::Main();
        QVERIFY(inst.prompter->calls().isEmpty());
        QVERIFY(KvDAOIsConnected(kestal::SystemDB));
        QCOMPARE(kestal::SystemDB.Kind, 1);
        QCOMPARE(kestal::SystemDB.JetPassword.toText(), "rt415mw302");
        QCOMPARE(QFileInfo(kestal::SystemDB.DatabaseFile.toText()).canonicalFilePath(),
                 QFileInfo(inst.dataFile()).canonicalFilePath());
        QCOMPARE(kestal::PrintAdjust.AdjustX, qint16(-3));
        QCOMPARE(kestal::PrintAdjust.AdjustY, qint16(0));
        const QList<QMainWindow*> windows = shownMainWindows();
        QCOMPARE(windows.size(), 1);
        QCOMPARE(windows[0]->windowTitle(), "Tollan Lite");
        QVERIFY(windows[0]->parentWidget() == nullptr);
        QVERIFY(windows[0]->findChild<QMenuBar*>());
        QVERIFY(windows[0]->findChild<QStatusBar*>());
    }

    // Opening again replaces the connection: the earlier database is closed first.
    void reopeningClosesTheEarlierConnection() {
        testsupport::Installation& inst = *installed_;
        inst.makeDataFile()->Close();
        QVERIFY(kestal::OpenSystemDatabase());
        const std::shared_ptr<dao::Database> first = kestal::SystemDB.Database;
        QVERIFY(kestal::OpenSystemDatabase());
        QVERIFY(!first->isOpen());
        QVERIFY(kestal::SystemDB.Database->isOpen());
        QVERIFY(inst.prompter->calls().isEmpty());
    }
};

QTEST_MAIN(TstStartup)
#include "tst_startup.moc"

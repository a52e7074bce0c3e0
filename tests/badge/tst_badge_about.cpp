// The About box: what it shows, the licence document and the system-information tool.

#include "BadgeFixture.h"
#include "RegistryStore.h"
#include "frmAbout.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

using kestal::frmAbout;

namespace {

// Writes a string value under the local-machine hive, creating the key. A failed QVERIFY here
// returns only from this helper, so the test goes on, but the failure is still recorded.
void setMachineValue(const QString& path, const QString& name, const QString& data) {
    const auto key = reg::Key::create(reg::Hive::LocalMachine, path);
    QVERIFY(key && key->setValue(name, data));
}

} // namespace

// Once registered through QDesktopServices::setUrlHandler, receives file URLs in place of the
// desktop's viewer and keeps them in order, so the test can check what would have been opened.
class ViewerStub : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

class TestBadgeAbout : public QObject {
    Q_OBJECT

    std::unique_ptr<BadgeFixture> fx;

private slots:
    // Each test gets a fresh installation, and QVERIFY2 shows the fixture's error text when the
    // install or the database open failed.
    void init() {
        fx = std::make_unique<BadgeFixture>();
        QVERIFY2(fx->error().isEmpty(), qPrintable(fx->error()));
    }
    void cleanup() {
        // Fails the test if the prompter counted any unexpected box during it.
        QCOMPARE(fx->prompter().unexpected(), 0);
        fx.reset();
    }

    void aboutShowsTitleAndVersion() {
        frmAbout about;
        QCOMPARE(about.windowTitle(), QStringLiteral("About Tollan Lite"));
        QCOMPARE(about.lblTitle()->text(), QStringLiteral("Tollan Lite"));
        // The version label must be "Version " followed by exactly three numbers separated by
        // dots.
        QVERIFY(QRegularExpression(QStringLiteral("^Version \\d+\\.\\d+\\.\\d+$"))
                    .match(about.lblVersion()->text())
                    .hasMatch());
        QCOMPARE(about.cmdSysInfo()->text(), QStringLiteral("&System Info..."));
        QCOMPARE(about.cmdLicence()->text(), QStringLiteral("&Licence"));
        QVERIFY(about.cmdOK()->isDefault());
        QVERIFY(!about.picIcon()->pixmap().isNull());
    }

    void licenceDocument_data() {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("opened"); // "" for the failure box
        QTest::newRow("licence.txt") << QStringList{"licence.txt"} << "licence.txt";
        QTest::newRow("only license.txt") << QStringList{"license.txt"} << "license.txt";
        // When both files exist the "licence" spelling wins, and "license.txt" is used only when
        // it is the only one.
        QTest::newRow("both") << QStringList{"license.txt", "licence.txt"} << "licence.txt";
        QTest::newRow("neither") << QStringList{} << "";
    }
    void licenceDocument() {
        QFETCH(QStringList, present);
        QFETCH(QString, opened);
        for (const QString& name : present) {
            // The name is appended without a separator, which relies on folder() ending in one.
            QFile f(fx->folder() + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("terms\n");
        }
        // Only the case without a document expects the failure box, so its OK answer is queued
        // before the click.
        if (opened.isEmpty())
            fx->prompter().answer(kv::MsgResult::OK);
        ViewerStub viewer;
        // Routing file URLs to the stub keeps the click from opening a real viewer. The handler is
        // removed right after the click so that later code uses the normal one.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &viewer, "open");
        frmAbout about;
        about.cmdLicence()->click();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        if (!opened.isEmpty()) {
            QCOMPARE(viewer.opened, QList<QUrl>{QUrl::fromLocalFile(fx->folder() + opened)});
            return;
        }
        QVERIFY(viewer.opened.isEmpty());
        const auto boxes = fx->prompter().messages();
        QCOMPARE(boxes.size(), 1);
        // The failure text ends in CR LF, and that line end is part of the comparison.
        QCOMPARE(boxes[0].text, QStringLiteral("Unable to load licence document\r\n"));
        QCOMPARE(boxes[0].icon, kv::MsgIcon::Exclamation);
    }

    void systemInformationTool() {
        // PATH is restored when the test returns, even after a failed check, because QCOMPARE
        // returns from the function and the destructor still runs.
        struct RestorePath {
            QByteArray path = qgetenv("PATH");
            ~RestorePath() { qputenv("PATH", path); }
        } restore;
        // PATH names a folder that is never created, so no program can be found through it and the
        // tool lookup comes back empty.
        qputenv("PATH", fx->file(QStringLiteral("no-programs")).toUtf8());
        QCOMPARE(frmAbout::SystemInfoTool(), QString());
        fx->prompter().answer(kv::MsgResult::OK);
        frmAbout about;
        about.cmdSysInfo()->click();
        QCOMPARE(fx->prompter().messages().size(), 1);
        QCOMPARE(fx->prompter().messages()[0].text,
                 QStringLiteral("System Information Is Unavailable At This Time"));
        QCOMPARE(fx->prompter().messages()[0].buttons, kv::MsgButtons::OK);

        // The folder of the second key counts only when the tool is in it.
        const QString tools = fx->file(QStringLiteral("tools"));
        QVERIFY(QDir().mkpath(tools));
        setMachineValue(QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"),
                        QStringLiteral("MSINFO"), tools);
        QCOMPARE(frmAbout::SystemInfoTool(), QString());
        // An empty file is enough, since only the file's presence is checked.
        QFile exe(tools + QStringLiteral("/MSINFO32.EXE"));
        QVERIFY(exe.open(QIODevice::WriteOnly));
        exe.close();
        QCOMPARE(frmAbout::SystemInfoTool(), tools + QStringLiteral("/MSINFO32.EXE"));

        // The first key wins, and the program it names is run.
        const QString script = fx->file(QStringLiteral("sysinfo.sh"));
        const QString marker = fx->file(QStringLiteral("sysinfo-ran"));
        QFile s(script);
        QVERIFY(s.open(QIODevice::WriteOnly));
        // The script only creates the marker file, so the marker's existence shows that the button
        // ran the program.
        s.write(("#!/bin/sh\n: > '" + marker + "'\n").toUtf8());
        s.close();
        QVERIFY(s.setPermissions(s.permissions() | QFileDevice::ExeOwner));
        setMachineValue(QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"),
                        QStringLiteral("PATH"), script);
        QCOMPARE(frmAbout::SystemInfoTool(), script);
        about.cmdSysInfo()->click();
        // QTRY_VERIFY polls until the marker appears, because the program runs apart from the test
        // and may finish after click() has returned.
        QTRY_VERIFY(QFile::exists(marker));
        // The count is still one, so running the tool raised no new message.
        QCOMPARE(fx->prompter().messages().size(), 1);
    }

    // With BADGE_SCREENSHOTS set to a folder, the picture of the box is kept there.
    void aboutDraws() {
        frmAbout about;
        about.show();
        // Waits until the window is on screen, so that grab() draws its real contents.
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        const QImage image = about.grab().toImage();
        const QString keep = qEnvironmentVariable("BADGE_SCREENSHOTS");
        if (!keep.isEmpty())
            image.save(QDir(keep).filePath(QStringLiteral("about.png")));
        // Samples every third pixel; more than five distinct colours shows that the box drew more
        // than a plain background.
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); y += 3)
            for (int x = 0; x < image.width(); x += 3)
                colours.insert(image.pixel(x, y));
        QVERIFY(colours.size() > 5);
    }
};

QTEST_MAIN(TestBadgeAbout)
#include "tst_badge_about.moc"

// The properties dialog and the About box over a temporary installation: what they show,
// what OK and Cancel write, Browse and Reset with their boxes, the save-failed box, the
// licence document and the system-information tool; and the main window's entries.

#include "ActionStrip.h"
#include "BadgeFixture.h"
#include "PictureBox.h"
#include "PrintVisitBadge.h"
#include "RegistryStore.h"
#include "frmKestalMain.h"
#include "frmKestalProperties.h"
#include "mdlKestalMain.h"
#include "mdlKestalPictureUtils.h"

#include <QAction>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QtTest>

using kestal::frmKestalProperties;

namespace {

// Key under LocalMachine where the dialog stores the print adjustment. stored() reads values back
// from it.
const QString kPrinterKey = QStringLiteral("Software\\Orvane Software\\Kestal\\Printer");

// SHA-1 of a file's bytes, used only to compare files. An unreadable file gives an empty array, so
// two missing files compare as equal.
QByteArray digest(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
}

// Raw bytes of the LocalMachine hive file. Comparing them before and after shows whether OK wrote
// anything. An unreadable hive gives an empty array.
QByteArray machineHive() {
    QFile f(reg::hiveFilePath(reg::Hive::LocalMachine));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns nullopt both when the key can't be opened for reading and when queryValue finds no
// value.
std::optional<QString> stored(const QString& name) {
    const auto key = reg::Key::open(reg::Hive::LocalMachine, kPrinterKey, reg::Access::Read);
    return key ? key->queryValue(name) : std::nullopt;
}

} // namespace

// Each test builds the dialog over a fresh fixture. cleanup requires the prompter's unexpected()
// count to be zero.
class TestBadgeProperties : public QObject {
    Q_OBJECT

    std::unique_ptr<BadgeFixture> fx;
    // Paths of the working company picture (DEF002.jpg) and "no snapshot" picture (DEF001.jpg),
    // reset by init for each test.
    QString company, noSnapshot;

private slots:
    void init() {
        fx = std::make_unique<BadgeFixture>();
        QVERIFY2(fx->error().isEmpty(), qPrintable(fx->error()));
        company = fx->pictureFolder() + QStringLiteral("/DEF002.jpg");
        noSnapshot = fx->pictureFolder() + QStringLiteral("/DEF001.jpg");
    }
    void cleanup() {
        QCOMPARE(fx->prompter().unexpected(), 0);
        fx.reset();
    }

    // PrintAdjust is set before the dialog is built, because the sliders take their values from
    // it: 2 for horizontal, -3 for vertical.
    void opensOnThePicturesWithTheSettingsShown() {
        kestal::PrintAdjust = {2, -3};
        frmKestalProperties d;
        QCOMPARE(d.windowTitle(), QStringLiteral("Tollan Properties"));
        QCOMPARE(d.tabProp()->count(), 2);
        QCOMPARE(d.tabProp()->tabText(0), QStringLiteral("Pictures"));
        // Each tab's data key ends in a dash and the page index, which PageOfKey parses.
        QCOMPARE(d.tabProp()->tabData(0).toString(), QStringLiteral("PropPictures-0"));
        QCOMPARE(d.tabProp()->tabText(1), QStringLiteral("Printer Adjust"));
        QCOMPARE(d.tabProp()->tabData(1).toString(), QStringLiteral("PropPrintAdjust-1"));
        QCOMPARE(d.tabProp()->currentIndex(), 0);
        QVERIFY(!d.fmePropPages(0)->isHidden());
        QVERIFY(d.fmePropPages(1)->isHidden());
        // The dialog shows the fixture's pictures at their own sizes: 200x60 for company and
        // 160x120 for "no snapshot".
        QCOMPARE(d.imgBadge(0)->Picture().size(), QSize(200, 60));
        QCOMPARE(d.imgBadge(1)->Picture().size(), QSize(160, 120));
        QCOMPARE(d.sldPrintAdjust(0)->value(), 2);
        QCOMPARE(d.sldPrintAdjust(1)->value(), -3);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(d.sldPrintAdjust(i)->minimum(), -5);
            QCOMPARE(d.sldPrintAdjust(i)->maximum(), 5);
            QCOMPARE(d.sldPrintAdjust(i)->singleStep(), 1);
            QCOMPARE(d.sldPrintAdjust(i)->pageStep(), 1);
        }
        QCOMPARE(d.sldPrintAdjust(0)->orientation(), Qt::Horizontal);
        QCOMPARE(d.sldPrintAdjust(1)->orientation(), Qt::Vertical);
        QCOMPARE(d.lblPrintAdjust(0)->text(), QStringLiteral("Horizontal"));
        QCOMPARE(d.lblPrintAdjust(1)->text(),
                 QStringLiteral("V\r\ne\r\nr\r\nt\r\ni\r\nc\r\na\r\nl"));
        QCOMPARE(d.lblPrintAdjust(2)->text(), QStringLiteral("Adjustment to the ID badge print "
                                                             "position.\r\nAdjustment units are "
                                                             "in millimetres.\r\n<left "
                                                             "negative>, <right positive>.\r\n<up "
                                                             "negative>, <down positive>."));
        // Opening the dialog and filling it does not count as a change.
        QVERIFY(!d.DataChanged());
        // Switching tabs must hide page 0 and show page 1.
        d.tabProp()->setCurrentIndex(1);
        QVERIFY(d.fmePropPages(0)->isHidden());
        QVERIFY(!d.fmePropPages(1)->isHidden());
    }

    // The page is the number after the dash; a key without a dash gives -1.
    void pageOfKey_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("page");
        QTest::newRow("pictures") << "PropPictures-0" << 0;
        QTest::newRow("adjust") << "PropPrintAdjust-1" << 1;
        QTest::newRow("no dash") << "PropPictures" << -1;
    }
    void pageOfKey() {
        QFETCH(QString, key);
        QFETCH(int, page);
        QCOMPARE(frmKestalProperties::PageOfKey(key), page);
    }

    // OK with nothing changed still accepts and closes the dialog. It leaves the hive bytes and
    // the company picture as they were and makes no prompter call.
    void okWithoutChangeWritesNothing() {
        const QByteArray hive = machineHive();
        const QByteArray picture = digest(company);
        frmKestalProperties d;
        d.show();
        emit d.actionStrip()->OKClicked();
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(!d.DataChanged());
        QCOMPARE(machineHive(), hive);
        QCOMPARE(digest(company), picture);
        QCOMPARE(fx->prompter().calls().size(), 0);
    }

    // OK stores both values as text: AdjustX "-5", and AdjustY "0" even though that slider was
    // never touched. It also updates the global adjustment, so the next badge's "ID#:" starts at
    // 7.62 - 5 + 59.27 = 61.89 mm.
    void sliderThenOkStoresAndMovesTheNextBadge() {
        frmKestalProperties d;
        d.show();
        d.sldPrintAdjust(0)->setValue(-5);
        emit d.actionStrip()->OKClicked();
        QVERIFY(!d.isVisible());
        QVERIFY(d.DataChanged());
        QCOMPARE(stored(QStringLiteral("AdjustX")), std::optional<QString>(QStringLiteral("-5")));
        QCOMPARE(stored(QStringLiteral("AdjustY")), std::optional<QString>(QStringLiteral("0")));
        QCOMPARE(kestal::PrintAdjust.AdjustX, qint16(-5));

        const QString pdf = fx->file(QStringLiteral("moved.pdf"));
        fx->prompter().answerPrinter(true, pdf);
        QCOMPARE(kestal::PrintVisitBadge(fx->addVisit({})), kestal::BadgePrint::Printed);
        const PdfWord id = pdfWord(pdfWords(pdf), QStringLiteral("ID#:"));
        QVERIFY(qAbs(id.left - (7.62 - 5 + 59.27)) <= 0.3);
    }

    // Browse only changes the open dialog, so DataHasChanged turns true. Cancel then leaves the
    // working file's bytes as they were, and DataChanged is false.
    void browseThenCancelLeavesTheWorkingFile() {
        const QByteArray before = digest(company);
        const QString chosen = fx->file(QStringLiteral("logo.jpg"));
        QVERIFY(writePicture(chosen, 100, 30, Qt::red, "jpg"));
        fx->prompter().answerFile(chosen);
        frmKestalProperties d;
        d.show();
        d.cmdBrowseClick(0);
        QCOMPARE(d.imgBadge(0)->Picture().size(), QSize(100, 30));
        QVERIFY(d.DataHasChanged());
        emit d.actionStrip()->CancelClicked();
        QVERIFY(!d.isVisible());
        QVERIFY(!d.DataChanged());
        QCOMPARE(digest(company), before);

        const auto calls = fx->prompter().calls();
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls[0].file.title, QStringLiteral("Select An Image for the 'Company'"));
        QCOMPARE(calls[0].file.filter,
                 QStringLiteral("Image Files (*.jpg *.bmp);;All Files (*.*)"));
        // The file dialog opens in the user's home folder.
        QCOMPARE(calls[0].file.initialFolder, QDir::homePath());
    }

    void browseThenOkWritesThePicture_data() {
        QTest::addColumn<int>("index");
        QTest::newRow("company") << 0;
        QTest::newRow("no snapshot") << 1;
    }
    // After OK the working file has the chosen file's exact bytes, even though a .bmp is written
    // under a .jpg name.
    void browseThenOkWritesThePicture() {
        QFETCH(int, index);
        const QString chosen = fx->file(QStringLiteral("chosen.bmp"));
        QVERIFY(writePicture(chosen, 80, 60, Qt::green));
        fx->prompter().answerFile(chosen);
        frmKestalProperties d;
        d.show();
        d.cmdBrowseClick(index);
        emit d.actionStrip()->OKClicked();
        QVERIFY(!d.isVisible());
        QVERIFY(d.DataChanged());
        QCOMPARE(digest(index == 0 ? company : noSnapshot), digest(chosen));
        QCOMPARE(fx->prompter().calls()[0].file.title,
                 index == 0 ? QStringLiteral("Select An Image for the 'Company'")
                            : QStringLiteral("Select An Image for the 'Visitor with no Snapshot'"));
    }

    // A file with a .jpg name but no image data raises one OK-only box. The dialog keeps the old
    // picture and records no change.
    void aFileThatIsNoPictureIsRefused() {
        const QString notes = fx->file(QStringLiteral("notes.jpg"));
        QFile f(notes);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("these are not pixels");
        f.close();
        fx->prompter().answerFile(notes);
        fx->prompter().answer(kv::MsgResult::OK);
        frmKestalProperties d;
        d.show();
        d.cmdBrowseClick(1);
        QCOMPARE(fx->prompter().messages().size(), 1);
        QCOMPARE(fx->prompter().messages()[0].buttons, kv::MsgButtons::OK);
        QCOMPARE(d.imgBadge(1)->Picture().size(), QSize(160, 120));
        QVERIFY(!d.DataHasChanged());
    }

    // Reset writes the factory picture as soon as Yes is answered, while No leaves the file alone.
    // A later Cancel does not undo it. The company factory file is DEF102.jpg.
    void resetActsAtOnceAndCancelKeepsIt() {
        const QString factory = fx->pictureFolder() + QStringLiteral("/DEF102.jpg");
        const QString other = fx->file(QStringLiteral("other.bmp"));
        QVERIFY(writePicture(other, 50, 50, Qt::blue));
        // Replaces the company picture first, so that the reset has something to change.
        QVERIFY(kestal::SetCompanyPictureFile(other));

        frmKestalProperties d;
        d.show();
        fx->prompter().answer(kv::MsgResult::No);
        d.cmdResetClick(0);
        QCOMPARE(digest(company), digest(other));
        fx->prompter().answer(kv::MsgResult::Yes);
        d.cmdResetClick(0);
        QCOMPARE(digest(company), digest(factory));
        QCOMPARE(d.imgBadge(0)->Picture().size(), QSize(200, 60));
        // After the reset, the dialog shows the factory picture and has nothing pending for OK.
        QVERIFY(!d.DataHasChanged());
        emit d.actionStrip()->CancelClicked();
        QCOMPARE(digest(company), digest(factory));

        const auto boxes = fx->prompter().messages();
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes[0].caption, QStringLiteral("Reset Default Image"));
        QCOMPARE(boxes[0].text, QStringLiteral("Restore the system default company image?\r\n\r\n"
                                               "**WARNING** This change will take effect "
                                               "immediately - <Cancel> will not undo!"));
        QCOMPARE(boxes[0].buttons, kv::MsgButtons::YesNo);
        QCOMPARE(boxes[0].icon, kv::MsgIcon::Question);
        QCOMPARE(boxes[0].defaultButton, 2);
    }

    // Browse and then Reset on the same picture: the reset wins, and OK leaves the "no snapshot"
    // file equal to its factory file DEF101.jpg, not the chosen one. The file answer and the Yes
    // are queued in the order the dialog asks for them.
    void resetAfterBrowseIsWhatOkKeeps() {
        const QString chosen = fx->file(QStringLiteral("chosen.bmp"));
        QVERIFY(writePicture(chosen, 80, 60, Qt::green));
        fx->prompter().answerFile(chosen);
        fx->prompter().answer(kv::MsgResult::Yes);
        frmKestalProperties d;
        d.show();
        d.cmdBrowseClick(1);
        d.cmdResetClick(1);
        QCOMPARE(fx->prompter().messages()[0].caption,
                 QStringLiteral("Reset Default Visitor Image"));
        emit d.actionStrip()->OKClicked();
        QCOMPARE(digest(noSnapshot), digest(fx->pictureFolder() + QStringLiteral("/DEF101.jpg")));
    }

    // When saving fails, OK leaves the dialog open, DataChanged false and the global AdjustY at 0.
    // One exclamation box reports the failure.
    void aFailedSaveKeepsTheDialogOpen() {
        // A settings folder below a plain file can never be written.
        QFile blocker(fx->file(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // Points the machine settings folder at a path below a plain file, so that creating the
        // folder fails.
        qputenv("KESTAL_MACHINE_SETTINGS_DIR",
                (blocker.fileName() + QStringLiteral("/m")).toUtf8());
        fx->prompter().answer(kv::MsgResult::OK);
        frmKestalProperties d;
        d.show();
        d.sldPrintAdjust(1)->setValue(4);
        emit d.actionStrip()->OKClicked();
        QVERIFY(d.isVisible());
        QVERIFY(!d.DataChanged());
        QCOMPARE(kestal::PrintAdjust.AdjustY, qint16(0));
        const auto boxes = fx->prompter().messages();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, QStringLiteral("Save failed - please try again or contact system "
                                               "adminstrator of the problem persists"));
        QCOMPARE(boxes[0].caption, QStringLiteral("Data Save"));
        QCOMPARE(boxes[0].icon, kv::MsgIcon::Exclamation);
    }

    // Both pages of the dialog draw their controls; with
    // BADGE_SCREENSHOTS set to a folder, the pictures are kept there to be looked at.
    void dialogsDraw() {
        kestal::PrintAdjust = {-2, 3};
        frmKestalProperties d;
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // Empty when the variable is unset, and then no screenshots are saved.
        const QString keep = qEnvironmentVariable("BADGE_SCREENSHOTS");
        const auto grabbed = [&keep](QWidget& w, const QString& name) {
            const QImage image = w.grab().toImage();
            if (!keep.isEmpty())
                image.save(QDir(keep).filePath(name));
            // Samples every third pixel in each direction and counts the distinct colours. A page
            // that drew nothing would give too few to pass the thresholds of 20 and 5 below.
            QSet<QRgb> colours;
            for (int y = 0; y < image.height(); y += 3)
                for (int x = 0; x < image.width(); x += 3)
                    colours.insert(image.pixel(x, y));
            return colours.size();
        };
        QVERIFY(grabbed(d, QStringLiteral("properties-pictures.png")) > 20);
        d.tabProp()->setCurrentIndex(1);
        QVERIFY(grabbed(d, QStringLiteral("properties-adjust.png")) > 5);
    }

    void mainWindowEntriesAreEnabled() {
        kestal::frmKestalMain w;
        // These names are the actions' object names exactly as written. Each action must exist and
        // be enabled.
        for (const char* name : {"mnuToolsItem(0)", "mnuHelpItem(2)", "mnuVISPopupItem(0,5)"}) {
            const auto* action = w.findChild<QAction*>(QString::fromLatin1(name));
            QVERIFY2(action && action->isEnabled(), name);
        }
    }
};

// QTEST_MAIN creates the application object that the dialog and window tests need.
QTEST_MAIN(TestBadgeProperties)
#include "tst_badge_properties.moc"

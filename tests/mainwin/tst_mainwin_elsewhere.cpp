// Two copies of the program on one data file: what the other copy changes reaches this
// window's lists without anyone asking, and the Panic List always names who is on site
// at the moment it is printed. The other copy is a real process.
#include "Clock.h"
#include "DataControl.h"
#include "DataGrid.h"
#include "KestalReport.h"
#include "ProgramTest.h"
#include "WindowGestures.h"
#include "frmKestalMain.h"
#include "mdlKestalMain.h"

#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTabBar>
#include <QtTest>

using kestal::frmKestalMain;
using kestal::KestalReport;
using namespace testsupport;

namespace {
const QDate kToday(2026, 12, 7);
} // namespace

class TstMainWinElsewhere : public MainWindowTest {
    Q_OBJECT
    QString pdf_;
    qint32 ann_ = 0;
    qint32 bob_ = 0;

    // The receptionist at the other desk books a visitor out.
    bool otherCopyBooksOut(qint32 visitID) {
        QProcess other;
        other.start(QStringLiteral(BOOKOUT_HELPER_EXE), {fx_->folder(), QString::number(visitID)});
        return other.waitForFinished(30000) && other.exitStatus() == QProcess::NormalExit &&
               other.exitCode() == 0;
    }
    // The user goes to another window and comes back.
    bool reactivate() {
        QWidget elsewhere;
        elsewhere.show();
        elsewhere.activateWindow();
        if (!QTest::qWaitForWindowActive(&elsewhere))
            return false;
        w_->activateWindow();
        return QTest::qWaitForWindowActive(w_.get());
    }
    QStringList onSite() const {
        return columnTexts(w_->tdbVIS(frmKestalMain::PageCurrent), QStringLiteral("VisitorName"));
    }

private slots:
    void init() {
        if (!startProgram(QDateTime(kToday, QTime(14, 30))))
            return;
        pdf_ = fx_->folder() + QStringLiteral("panic.pdf");
        KestalReport::setPreviewFile(pdf_);
        ann_ = fx_->addVisit(QStringLiteral("Ann Archer"), QStringLiteral("Acme"), kToday,
                             QTime(8, 0));
        bob_ =
            fx_->addVisit(QStringLiteral("Bob Brown"), QStringLiteral("Acme"), kToday, QTime(9, 0));
        QVERIFY(showWindow());
        QCOMPARE(onSite(), (QStringList{"Ann Archer", "Bob Brown"}));
    }
    void cleanup() {
        KestalReport::setPreviewFile(QString());
        closeProgram(true);
    }

    void panicListIsReadWhenPrinted_data() {
        QTest::addColumn<int>("shownPage");
        QTest::newRow("current shown") << int(frmKestalMain::PageCurrent);
        QTest::newRow("future shown") << int(frmKestalMain::PageFuture);
    }
    // Nothing happens in this window between the other desk's book-out and the button.
    void panicListIsReadWhenPrinted() {
        QFETCH(int, shownPage);
        w_->tabVIS()->setCurrentIndex(shownPage);
        QVERIFY(otherCopyBooksOut(bob_));
        w_->cmdAction(2)->click();
        const QString text = pdfText(pdf_);
        QVERIFY2(text.contains(QStringLiteral("Ann Archer")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("Bob Brown")), qPrintable(text));
        QCOMPARE(onSite(), QStringList{"Ann Archer"});
    }

    void listsFollowTheOtherCopy_data() {
        QTest::addColumn<QString>("gesture");
        QTest::newRow("window activated") << "activate";
        QTest::newRow("tab shown again") << "tab";
    }
    void listsFollowTheOtherCopy() {
        QFETCH(QString, gesture);
        QVERIFY(otherCopyBooksOut(bob_));
        if (gesture == QLatin1String("activate")) {
            QVERIFY(reactivate());
        } else {
            w_->tabVIS()->setCurrentIndex(frmKestalMain::PageFuture);
            w_->tabVIS()->setCurrentIndex(frmKestalMain::PageCurrent);
        }
        QCOMPARE(onSite(), QStringList{"Ann Archer"});
        QVERIFY(!w_->PageDirty(frmKestalMain::PageCurrent));
    }

    // Without a change elsewhere, coming back to the window reads nothing again.
    void activationWithoutChangesReadsNothing() {
        const dao::Recordset* listed = w_->datVIS(frmKestalMain::PageCurrent)->recordset();
        QVERIFY(reactivate());
        QCOMPARE(w_->datVIS(frmKestalMain::PageCurrent)->recordset(), listed);
    }

    // A History the user narrowed keeps what they asked for; the rows come back in full,
    // the other desk's book-out included, when the filter is removed.
    void aFilteredHistoryIsKept() {
        fx_->addVisit(QStringLiteral("Cat Cole"), QStringLiteral("Birch"), kToday, QTime(7, 0),
                      QStringLiteral("N"));
        fx_->addVisit(QStringLiteral("Dan Dale"), QStringLiteral("Cedar"), kToday, QTime(7, 0),
                      QStringLiteral("N"));
        w_->tabVIS()->setCurrentIndex(frmKestalMain::PageHistory);
        forms::DataGrid* grid = w_->tdbVIS(frmKestalMain::PageHistory);
        const int catRow =
            columnTexts(grid, QStringLiteral("VisitorName")).indexOf(QStringLiteral("Cat Cole"));
        QVERIFY(withPopup([&] { rightClickCell(grid, catRow, QStringLiteral("VisitorName")); },
                          QStringLiteral("Filter By Selection"))
                    .shown);
        QTRY_COMPARE(columnTexts(grid, QStringLiteral("VisitorName")), QStringList{"Cat Cole"});

        QVERIFY(otherCopyBooksOut(bob_));
        QVERIFY(reactivate());
        QCOMPARE(columnTexts(grid, QStringLiteral("VisitorName")), QStringList{"Cat Cole"});
        QCOMPARE(grid->caption(), QStringLiteral("  Filtered"));

        QVERIFY(withPopup([&] { rightClickCell(grid, 0, QStringLiteral("VisitorName")); },
                          QStringLiteral("Remove Filter\\Sort"))
                    .shown);
        QVERIFY(columnTexts(grid, QStringLiteral("VisitorName")).contains("Bob Brown"));
    }

    // A Panic List that cannot be read prints nothing: an empty list would say nobody is
    // on site. The failure has its box.
    void anUnreadablePanicListIsNotPrinted() {
        kestal::SystemDB.Database->Close();
        w_->cmdAction(2)->click();
        QVERIFY(!QFile::exists(pdf_));
        QVERIFY(!fx_->prompter().messages().isEmpty());
        fx_->prompter().clear();
    }
};

QTEST_MAIN(TstMainWinElsewhere)
#include "tst_mainwin_elsewhere.moc"

// A long History report printed with its progress window: every row and page number in
// the PDF read back, Cancel and Escape stopping the print (or the count before it) with no
// file left, the preview
// drawing pages on demand and printing from its Print button, and a file that cannot be
// written reported as a printer error.
#include "Clock.h"
#include "DataGrid.h"
#include "KestalReport.h"
#include "PrintProgress.h"
#include "ProgramTest.h"
#include "ReportPreview.h"
#include "WindowGestures.h"
#include "frmKestalMain.h"
#include "mdlKestalMain.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>
#include <QtTest>

using kestal::frmKestalMain;
using kestal::KestalReport;
using namespace testsupport;

namespace {

constexpr int kRows = 2000;

// Runs `act` on the first shown window of type W that appears while `trigger` runs (the
// window of a modal loop or of a print's progress); false when none appeared.
template <typename W>
bool whileShown(const std::function<void()>& trigger, const std::function<void(W*)>& act) {
    bool seen = false;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* w = qobject_cast<W*>(top);
            if (!w || !w->isVisible() || seen)
                continue;
            seen = true;
            watch.stop();
            act(w);
            return;
        }
    });
    watch.start();
    trigger();
    return seen;
}

} // namespace

class TstMainWinPrinting : public MainWindowTest {
    Q_OBJECT
    QString pdf_;

    // kRows booked-out visits, each of its own visitor "Visitor 0001"... so that every row
    // can be found in the printed text.
    void addHistory() {
        fx_->addVisit(QStringLiteral("Seed Visitor"), QStringLiteral("Acme"), QDate(2026, 12, 1),
                      QTime(9, 0), QStringLiteral("N"));
        kestal::SystemDB.Database->Execute(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                           "i < %1) INSERT INTO Visitor (VisitorName, CompanyID) SELECT "
                           "printf('Visitor %04d', i), CompanyID FROM n, Visitor WHERE "
                           "VisitorName = 'Seed Visitor'")
                .arg(kRows),
            dao::dbSQLPassThrough);
        kestal::SystemDB.Database->Execute(
            QStringLiteral("INSERT INTO Visits (VisitorID, HostID, VTID, VehicleReg, DateIn, "
                           "TimeIn, DateOut, TimeOut, Archive, AdminBookOut, BookoutMode) SELECT "
                           "v.VisitorID, s.HostID, s.VTID, s.VehicleReg, s.DateIn, s.TimeIn, "
                           "s.DateOut, s.TimeOut, s.Archive, s.AdminBookOut, s.BookoutMode FROM "
                           "Visitor v, Visits s WHERE substr(v.VisitorName, 1, 8) = 'Visitor ' AND "
                           "s.VisitID = (SELECT Min(VisitID) FROM Visits)"),
            dao::dbSQLPassThrough);
    }
    void printHistory() { w_->findChild<QAction*>(QStringLiteral("mnuReportsItem(2)"))->trigger(); }
    // The report's file and any file a print left beside it.
    QStringList filesLeft() const {
        return QDir(fx_->folder()).entryList({QStringLiteral("report*")}, QDir::Files);
    }

private slots:
    void init() {
        if (!startProgram(QDateTime(QDate(2026, 12, 7), QTime(14, 30))))
            return;
        pdf_ = fx_->folder() + QStringLiteral("report.pdf");
        KestalReport::setPreviewFile(pdf_);
        addHistory();
        QVERIFY(showWindow());
    }
    void cleanup() {
        KestalReport::setPreviewFile(QString());
        closeProgram();
    }

    // The progress window follows the pages, and the report still has every row once and
    // each page its own "Page n of N".
    void everyRowAndPageWithProgress() {
        QString label;
        int maximum = 0;
        QVERIFY(whileShown<forms::PrintProgress>([&] { printHistory(); },
                                                 [&](forms::PrintProgress* p) {
                                                     label = p->labelText();
                                                     maximum = p->maximum();
                                                 }));
        const QString text = pdfText(pdf_);
        const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        const int count = static_cast<int>(pages.size());
        QCOMPARE(maximum, count);
        QVERIFY2(label.startsWith(QStringLiteral("Printing page ")) &&
                     label.endsWith(QStringLiteral(" of %1").arg(count)),
                 qPrintable(label));
        QVERIFY(count > forms::PrintProgress::kQuietPages);
        for (int n = 1; n <= count; ++n) {
            const QString page = pages[n - 1].simplified();
            QVERIFY2(page.contains(QStringLiteral("History Report printed date: 07 December 2026")),
                     qPrintable(page));
            QVERIFY2(page.contains(QStringLiteral("Page %1 of %2").arg(n).arg(count)),
                     qPrintable(page));
        }
        QSet<QString> visitors;
        int printed = 0;
        for (const QRegularExpressionMatch& m :
             QRegularExpression(QStringLiteral("Visitor \\d{4}")).globalMatch(text)) {
            visitors.insert(m.captured());
            ++printed;
        }
        QCOMPARE(printed, kRows);
        QCOMPARE(visitors.size(), kRows);
        QCOMPARE(filesLeft(), QStringList{QStringLiteral("report.pdf")});
        QCOMPARE(fx_->prompter().calls().size(), 0);
    }

    // A short list prints without the window coming up at all.
    void panicListPrintsWithoutProgress() {
        QVERIFY(!whileShown<forms::PrintProgress>([&] { w_->cmdAction(2)->click(); },
                                                  [](forms::PrintProgress*) {}));
        QVERIFY(pdfText(pdf_).contains(QStringLiteral("Current Visitors Report")));
    }

    void cancelStopsThePrint_data() {
        QTest::addColumn<bool>("escape");
        QTest::addColumn<bool>("earlierFile");
        QTest::newRow("Cancel button") << false << false;
        QTest::newRow("Escape key") << true << false;
        QTest::newRow("over an earlier report") << false << true;
    }
    // Cancel stops at the page in hand: no half-made report, no temporary file, no box; an
    // earlier report of the same name is left as it was. The next print is whole again.
    void cancelStopsThePrint() {
        QFETCH(bool, escape);
        QFETCH(bool, earlierFile);
        const QByteArray earlier("%PDF-1.4 an earlier report\n");
        if (earlierFile) {
            QFile f(pdf_);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(earlier);
        }
        int cancelledAt = 0;
        int pages = 0;
        QVERIFY(whileShown<forms::PrintProgress>([&] { printHistory(); },
                                                 [&](forms::PrintProgress* p) {
                                                     cancelledAt = p->value();
                                                     pages = p->maximum();
                                                     if (escape) {
                                                         QWidget* focus = p->focusWidget();
                                                         QTest::keyClick(focus ? focus : p,
                                                                         Qt::Key_Escape);
                                                     } else {
                                                         p->findChild<QPushButton*>()->click();
                                                     }
                                                 }));
        QVERIFY(cancelledAt < pages);
        QVERIFY(!w_->findChild<forms::PrintProgress*>());
        if (earlierFile) {
            QFile f(pdf_);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), earlier);
            QCOMPARE(filesLeft(), QStringList{QStringLiteral("report.pdf")});
        } else {
            QCOMPARE(filesLeft(), QStringList());
        }
        QCOMPARE(fx_->prompter().calls().size(), 0);

        printHistory();
        QVERIFY(pdfText(pdf_).contains(QStringLiteral("Page %1 of %1").arg(pages)));
    }

    // A list long enough to be counted in slices shows the count, and Cancel stops it there
    // before any page is made.
    void cancelWhileCounting() {
        for (int doubling = 0; doubling < 4; ++doubling)
            kestal::SystemDB.Database->Execute(QStringLiteral(
                "INSERT INTO Visits (VisitorID, HostID, VTID, DateIn, TimeIn, DateOut, TimeOut, "
                "Archive, AdminBookOut, BookoutMode) SELECT VisitorID, HostID, VTID, DateIn, "
                "TimeIn, DateOut, TimeOut, Archive, AdminBookOut, BookoutMode FROM Visits"));
        w_->PageVISMarkAllDirty(true);
        QString label;
        QVERIFY(whileShown<forms::PrintProgress>([&] { printHistory(); },
                                                 [&](forms::PrintProgress* p) {
                                                     label = p->labelText();
                                                     p->findChild<QPushButton*>()->click();
                                                 }));
        QVERIFY2(label.startsWith(QStringLiteral("Counting rows: ")), qPrintable(label));
        QCOMPARE(filesLeft(), QStringList());
        QCOMPARE(fx_->prompter().calls().size(), 0);
    }

    // A report that cannot be written says so once, as a printer error, and leaves nothing.
    void unwritableFileIsAPrinterError() {
        KestalReport::setPreviewFile(fx_->folder() + QStringLiteral("missing/report.pdf"));
        printHistory();
        const QList<kv::MessageRequest> boxes = fx_->prompter().messages();
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes[0].text.contains(QStringLiteral("Printer error")),
                 qPrintable(boxes[0].text));
        QVERIFY(!QFileInfo::exists(fx_->folder() + QStringLiteral("missing")));
    }

    // The preview opens on page 1 of all pages, draws any page asked for, and its Print
    // button prints the whole report to the file chosen in the printer dialog.
    void previewPrintsFromItsButton() {
        KestalReport::setPreviewFile(QString());
        fx_->prompter().answerPrinter(true, pdf_);
        int pages = 0;
        QVERIFY(whileShown<forms::ReportPreview>([&] { printHistory(); },
                                                 [&](forms::ReportPreview* preview) {
                                                     pages = preview->pageCount();
                                                     preview->showPage(pages);
                                                     QCOMPARE(preview->page(), pages);
                                                     preview->findChild<QPushButton*>()->click();
                                                     preview->reject();
                                                 }));
        QVERIFY(pages > forms::PrintProgress::kQuietPages);
        const QString text = pdfText(pdf_).simplified();
        QVERIFY2(text.contains(QStringLiteral("Page %1 of %1").arg(pages)),
                 qPrintable(text.left(500)));
        QVERIFY(text.contains(QStringLiteral("Visitor 0001")));
        QCOMPARE(fx_->prompter().unexpected(), 0);
    }
};

QTEST_MAIN(TstMainWinPrinting)
#include "tst_mainwin_printing.moc"

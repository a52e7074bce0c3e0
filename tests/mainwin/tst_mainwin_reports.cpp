// Printed lists, read back from the PDF the report writes, and the help document.
#include "Clock.h"
#include "DataGrid.h"
#include "InstallFolder.h"
#include "KestalReport.h"
#include "ProgramTest.h"
#include "WindowGestures.h"
#include "frmKestalMain.h"

#include <QAction>
#include <QDesktopServices>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QUrl>
#include <QtTest>

using kestal::frmKestalMain;
using namespace testsupport;
using kestal::KestalReport;

// Stands in for the desktop's document viewer: remembers what it was asked to open.
class ViewerStub : public QObject {
    Q_OBJECT
public:
    // Each URL handed to the stub, in call order; helpDocument compares the whole list with a
    // one-element list, so a second open call fails that check.
    QList<QUrl> opened;
public slots:
    // QDesktopServices calls this by its name, "open", once the stub is registered as the
    // file-scheme handler, so it has to stay a slot taking a const QUrl&.
    void open(const QUrl& url) { opened << url; }
};

// Each test starts the program with its clock set to 7 December 2026, 14:30, which is why every
// report header is expected to read "printed date: 07 December 2026".
class TstMainWinReports : public MainWindowTest {
    Q_OBJECT
    QString pdf_;

    // Returns the whole text of the PDF that the last report wrote to pdf_. Pages are separated by
    // form-feed characters, which pagesOfALongFilteredList splits on.
    QString printed() const { return pdfText(pdf_); }
    // Lines of the report text with runs of spaces made single.
    static QString squeezed(const QString& text) { return text.simplified(); }

private slots:
    // If startProgram fails, the test returns without seeding. Otherwise it adds one record for
    // each report: a visit onsite today, an archived visit on 1 December, and a booking for 9
    // December.
    void init() {
        if (!startProgram(QDateTime(QDate(2026, 12, 7), QTime(14, 30))))
            return;
        // With a preview file set, a print writes this PDF. The printing tests show that an empty
        // path brings up the preview window instead.
        pdf_ = fx_->folder() + QStringLiteral("report.pdf");
        KestalReport::setPreviewFile(pdf_);
        fx_->addVisit(QStringLiteral("Olive Onsite"), QStringLiteral("Acme"), QDate(2026, 12, 7),
                      QTime(8, 5));
        fx_->addVisit(QStringLiteral("Hugo History"), QStringLiteral("Birch"), QDate(2026, 12, 1),
                      QTime(9, 0), QStringLiteral("A"));
        fx_->addBooking(QStringLiteral("Fiona Future"), QStringLiteral("Cedar"), QDate(2026, 12, 9),
                        QTime(10, 0));
    }
    // The preview file goes back to an empty path before the program closes.
    void cleanup() {
        KestalReport::setPreviewFile(QString());
        closeProgram();
    }

    // Each row gives the Reports menu item, its expected header, the strings that must appear and
    // the strings that must not. The absent lists check that each report holds only its own page's
    // records and no ID column.
    void reportsMenu_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("current") << 0 << "Current Visitors Report printed date: 07 December 2026"
                                 << QStringList{"Vehicle Reg", "Olive Onsite", "AB12 CDE", "08:05"}
                                 << QStringList{"Hugo History", "Fiona Future", "VisitID"};
        QTest::newRow("future") << 1 << "Future Bookings Report printed date: 07 December 2026"
                                << QStringList{"Created", "Fiona Future", "09/12/26", "10:00"}
                                << QStringList{"Olive Onsite", "BookingID"};
        QTest::newRow("history") << 2 << "History Report printed date: 07 December 2026"
                                 << QStringList{"Date Out", "BM", "Hugo History", "01/12/26"}
                                 << QStringList{"Olive Onsite", "Fiona Future"};
    }
    // Each report is its page's list, read first when the page was never shown.
    void reportsMenu() {
        QFETCH(int, item);
        QFETCH(QString, header);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        QVERIFY(showWindow());
        // Menu actions are found by object name. The QVERIFY stops the test before a null action
        // is triggered.
        auto* action = w_->findChild<QAction*>(QStringLiteral("mnuReportsItem(%1)").arg(item));
        QVERIFY(action);
        action->trigger();
        // simplified() collapses runs of whitespace, so multi-word headers match however the text
        // extraction spaced the words.
        const QString text = squeezed(printed());
        QVERIFY2(text.contains(header), qPrintable(text));
        // The three seeded records fit on one page, so each report must be exactly one page long.
        QVERIFY2(text.contains(QStringLiteral("Page 1 of 1")), qPrintable(text));
        for (const QString& s : present)
            QVERIFY2(text.contains(s), qPrintable(s));
        for (const QString& s : absent)
            QVERIFY2(!text.contains(s), qPrintable(s));
        // No message box or other prompt may have been asked for.
        QCOMPARE(fx_->prompter().calls().size(), 0);
    }

    // cmdAction(2) must print the current visitors list even while the Future page is shown. The
    // checks below find the current header and none of the future page's rows or title.
    void panicListIsAlwaysTheCurrentList() {
        QVERIFY(showWindow());
        w_->tabVIS()->setCurrentIndex(frmKestalMain::PageFuture);
        w_->cmdAction(2)->click();
        const QString text = squeezed(printed());
        QVERIFY2(
            text.contains(QStringLiteral("Current Visitors Report printed date: 07 December 2026")),
            qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Olive Onsite")));
        QVERIFY(!text.contains(QStringLiteral("Fiona Future")));
        QVERIFY(!text.contains(QStringLiteral("Future Bookings Report")));
    }

    // Every page carries the header and its own "Page n of N"; rows follow the list's
    // order with any filter in force.
    void pagesOfALongFilteredList() {
        // Visits where i % 3 == 0 (i = 0, 3, …, 297, which is 100 visits) go to Birch and the rest
        // go to Acme. Dates run from 1 January 2026 plus i days, so a higher i means a later
        // visit. The names are zero-padded to three digits.
        for (int i = 0; i < 300; ++i)
            fx_->addVisit(QStringLiteral("Visitor %1").arg(i, 3, 10, QLatin1Char('0')),
                          i % 3 ? QStringLiteral("Acme") : QStringLiteral("Birch"),
                          QDate(2026, 1, 1).addDays(i), QTime(9, 0), QStringLiteral("N"));
        QVERIFY(showWindow());
        w_->tabVIS()->setCurrentIndex(frmKestalMain::PageHistory);
        forms::DataGrid* grid = w_->tdbVIS(frmKestalMain::PageHistory);
        // Right-clicks row 1's CompanyName cell and chooses "Filter Excluding Selection". The
        // compare below expects row 0 to then be Birch, and the printed text must contain no Acme
        // at all.
        QVERIFY(withPopup([&] { rightClickCell(grid, 1, QStringLiteral("CompanyName")); },
                          QStringLiteral("Filter Excluding Selection"))
                    .shown);
        QCOMPARE(grid->cellText(0, grid->column(QStringLiteral("CompanyName"))->index()),
                 QStringLiteral("Birch"));
        w_->findChild<QAction*>(QStringLiteral("mnuReportsItem(2)"))->trigger();

        // SkipEmptyParts drops the empty piece after the final form feed, so the list length
        // equals the page count.
        const QStringList pages = printed().split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        const int count = static_cast<int>(pages.size());
        // About a hundred Birch rows must spread over at least two pages, so page numbering is
        // tested beyond "1 of 1".
        QVERIFY2(count >= 2, qPrintable(QString::number(count)));
        for (int n = 1; n <= count; ++n) {
            const QString page = squeezed(pages[n - 1]);
            QVERIFY2(page.contains(QStringLiteral("History Report printed date: 07 December 2026")),
                     qPrintable(page));
            QVERIFY2(page.contains(QStringLiteral("Page %1 of %2").arg(n).arg(count)),
                     qPrintable(page));
        }
        const QString all = squeezed(printed());
        QVERIFY(!all.contains(QStringLiteral("Acme")));
        // Newest first: visitor 297 (the last Birch visit) comes before visitor 000.
        QVERIFY(all.indexOf(QStringLiteral("Visitor 297")) <
                all.indexOf(QStringLiteral("Visitor 000")));
        // Confirms that the oldest Birch visit, i = 0, was printed.
        QVERIFY(all.contains(QStringLiteral("Visitor 000")));
    }

    // The header is printed large: 18 points high words, against small body text.
    void headerIsLarge() {
        QVERIFY(showWindow());
        w_->cmdAction(2)->click();
        QProcess p;
        // The -bbox option makes pdftotext write each word as an HTML element carrying its box
        // coordinates, and "-" sends that output to stdout.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf_, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(30000));
        const QString html = QString::fromUtf8(p.readAllStandardOutput());
        // Returns yMax minus yMin for the first match of the word, or -1 when the word is absent,
        // so a missing word fails both the > 16 and > 0 checks. For example, yMin 100.0 and yMax
        // 118.5 give 18.5.
        const auto height = [&](const QString& word) {
            const QRegularExpression re(
                QStringLiteral("yMin=\"([0-9.]+)\"[^>]*yMax=\"([0-9.]+)\">%1<").arg(word));
            const QRegularExpressionMatch m = re.match(html);
            return m.hasMatch() ? m.captured(2).toDouble() - m.captured(1).toDouble() : -1.0;
        };
        QVERIFY2(height(QStringLiteral("Visitors")) > 16, qPrintable(html.left(2000)));
        // "Onsite" comes from the body row "Olive Onsite". It must be found, and it must be
        // smaller than 12.
        QVERIFY(height(QStringLiteral("Onsite")) > 0);
        QVERIFY(height(QStringLiteral("Onsite")) < 12);
    }

    void helpDocument_data() {
        QTest::addColumn<bool>("present");
        QTest::newRow("missing") << false;
        QTest::newRow("present") << true;
    }
    void helpDocument() {
        QFETCH(bool, present);
        ViewerStub viewer;
        // Routes file URLs opened through QDesktopServices to the stub rather than to a desktop
        // viewer. The handler is unset straight after the trigger.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &viewer, "open");
        const QString help = fx_->folder() + QStringLiteral("KestalHelp.pdf");
        if (present) {
            QFile f(help);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Only a PDF header is written. The file's contents are never read; only its existence
            // matters to this test.
            f.write("%PDF-1.4\n");
        }
        QVERIFY(showWindow());
        w_->findChild<QAction*>(QStringLiteral("mnuHelpItem(0)"))->trigger();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        if (present) {
            QCOMPARE(viewer.opened, QList<QUrl>{QUrl::fromLocalFile(help)});
            QCOMPARE(fx_->prompter().calls().size(), 0);
            return;
        }
        QVERIFY(viewer.opened.isEmpty());
        // A missing document gives exactly one exclamation box with a single OK button, under the
        // program's caption.
        const QList<kv::MessageRequest> boxes = fx_->prompter().messages();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, QStringLiteral("Unable to load help document\r\n"
                                               "Adobe Acrobat Reader(c) may be downloaded from\r\n"
                                               "https://www.orvane-software.example/kestal"));
        QCOMPARE(boxes[0].icon, kv::MsgIcon::Exclamation);
        QCOMPARE(boxes[0].buttons, kv::MsgButtons::OK);
        QCOMPARE(boxes[0].caption, QStringLiteral("Tollan Lite"));
    }

    // A build makes the user guide into its own installation folder, so Help opens the
    // real document from a fresh build.
    void helpDocumentOfTheBuild() {
        ViewerStub viewer;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &viewer, "open");
        QVERIFY(showWindow());
        // Points the install folder at the test executable's own directory, so Help looks for
        // KestalHelp.pdf there.
        kv::setInstallFolder(QCoreApplication::applicationDirPath());
        w_->findChild<QAction*>(QStringLiteral("mnuHelpItem(0)"))->trigger();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        const QString help = QCoreApplication::applicationDirPath() + "/KestalHelp.pdf";
        QCOMPARE(viewer.opened, QList<QUrl>{QUrl::fromLocalFile(help)});
        QCOMPARE(fx_->prompter().calls().size(), 0);
    }
};

// QTEST_MAIN supplies main(), which creates the application object and runs every private slot,
// each test between init and cleanup.
QTEST_MAIN(TstMainWinReports)
#include "tst_mainwin_reports.moc"

// The time from PrintVisitBadge to a finished PDF file (printer choice answered at once),
// beside the time of painting the same page (the same texts, fonts and pictures at the
// same places) on a PDF printer with nothing but QPainter. Prints the first (cold) print
// and the median and slowest of the rest.
//
//   bench_badge_print [copy.pdf]
//
// The installation is made by kestaldb (from the same build folder) in a temporary folder;
// the visitor has a 640 x 480 JPEG snapshot, as the camera leaves. With an argument, the
// last badge printed is copied there to be looked at.

#include "BadgeLayout.h"
#include "Dao.h"
#include "InstallFolder.h"
#include "PrintVisitBadge.h"
#include "ScriptedPrompter.h"
#include "mdlKestalMain.h"
#include "mdlKestalPictureUtils.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// measure takes kRuns + 1 timings: one cold run, then 30 for the median and the slowest.
constexpr int kRuns = 30;

struct Figures {
    double first = 0, median = 0, slowest = 0;
};

// After the cold first run is removed, the 30 sorted timings give the median at index 15, the
// upper of the two middle values, and the slowest as the last.
Figures measure(const std::function<void()>& once) {
    std::vector<double> ms;
    for (int i = 0; i <= kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        once();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    Figures f;
    f.first = ms.front();
    ms.erase(ms.begin());
    std::sort(ms.begin(), ms.end());
    f.median = ms[ms.size() / 2];
    f.slowest = ms.back();
    return f;
}

// Adds a company, visitor 1234, a host and a visit through engine statements, then reads the
// largest VisitID back as the id of the visit to print.
qint32 addVisit() {
    dao::Database& db = *kestal::SystemDB.Database;
    db.Execute(QStringLiteral("INSERT INTO Company (CompanyName) VALUES (\"Northwind Traders\")"));
    db.Execute(QStringLiteral("INSERT INTO Visitor (VisitorID, VisitorName, CompanyID) "
                              "SELECT 1234, \"Margaret Peacock\", CompanyID FROM Company"));
    db.Execute(QStringLiteral("INSERT INTO Host (HostName) VALUES (\"Andrew Fuller\")"));
    db.Execute(QStringLiteral("INSERT INTO Visits (VisitorID, HostID, VTID, DateIn, TimeIn) "
                              "SELECT 1234, HostID, VTID, #5-Mar-2026#, #09:30# FROM Host, "
                              "VisitType WHERE VTIndicator=\"V\""));
    const auto rs = db.OpenRecordset(QStringLiteral("SELECT MAX(VisitID) AS ID FROM Visits"),
                                     dao::dbOpenSnapshot);
    return rs->value(QStringLiteral("ID")).toInt32();
}

// Writes a 640 x 480 gradient as visitor 1234's JPEG snapshot at quality 90; mkpath comes first
// because the picture folder need not exist yet.
void writeSnapshot() {
    QImage snapshot(640, 480, QImage::Format_RGB32);
    QPainter p(&snapshot);
    QLinearGradient g(0, 0, 640, 480);
    g.setColorAt(0, QColor(0x30, 0x50, 0x80));
    g.setColorAt(1, QColor(0xe0, 0xc0, 0x90));
    p.fillRect(snapshot.rect(), g);
    p.end();
    QDir().mkpath(kestal::VisitorPictureFolder(1234));
    snapshot.save(kestal::VisitorPictureFile(1234, QStringLiteral("jpg")), "jpg", 90);
}

// The same page as the badge, painted directly: white frame, two pictures, nine texts.
void paintBare(const QString& pdf, const QImage& company, const QImage& visitor,
               const QStringList& texts) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    // Zero margins make millimetres on the page start at its corner, so the layout's frame offsets
    // land where they do on the badge.
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    QPainter painter(&printer);
    // This gives printer dots per millimetre: at 1200 dpi it is about 47.24, so a 10 mm box
    // becomes about 472 dots.
    const double d = printer.resolution() / 25.4;
    const auto px = [d](const QRectF& mm) {
        return QRectF(mm.x() * d, mm.y() * d, mm.width() * d, mm.height() * d);
    };
    const QPointF frame(kestal::badge::kFrameLeftMM, kestal::badge::kFrameTopMM);
    painter.fillRect(px({frame, QSizeF(kestal::badge::kFrameWidthMM, 62.87)}), Qt::white);
    painter.drawImage(px(kestal::badge::imagePlaces()[0].boxMM.translated(frame)), company);
    painter.drawImage(px(kestal::badge::imagePlaces()[1].boxMM.translated(frame)), visitor);
    for (const kestal::badge::LabelPlace& s : kestal::badge::labelPlaces()) {
        // Passing the printer gives the font its size in the printer's resolution rather than the
        // screen's.
        painter.setFont(QFont(kestal::badge::badgeFont(s.points), &printer));
        // Each label place names its text by index into texts, so the list must hold an entry for
        // every index the layout uses.
        painter.drawText(px(s.designMM.translated(frame)), static_cast<int>(s.alignment),
                         texts.at(s.index));
    }
}

} // namespace

int main(int argc, char** argv) {
    // An offscreen platform lets the benchmark run without a display, unless the caller already
    // chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir, machine, user;
    // The settings folders point at empty temporary folders, so the run neither reads nor changes
    // the machine's or the user's settings.
    qputenv("KESTAL_MACHINE_SETTINGS_DIR", machine.path().toUtf8());
    qputenv("KESTAL_USER_SETTINGS_DIR", user.path().toUtf8());

    QProcess tool;
    tool.start(QCoreApplication::applicationDirPath() + QStringLiteral("/kestaldb"),
               {QStringLiteral("create"), dir.path()});
    // A kestaldb run that takes over 60 seconds or exits nonzero ends the benchmark with status 1.
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0) {
        std::fprintf(stderr, "kestaldb create failed\n");
        return 1;
    }
    kv::setInstallFolder(dir.path());
    // The scripted prompter is installed before anything may ask the user, so no dialog waits for
    // input.
    const auto prompter = kv::ScriptedPrompter::install();
    if (!kestal::OpenSystemDatabase()) {
        std::fprintf(stderr, "the data file did not open\n");
        return 1;
    }
    const qint32 visitID = addVisit();
    writeSnapshot();

    const QString pdf = dir.filePath(QStringLiteral("badge.pdf"));
    bool allPrinted = true;
    const Figures badge = measure([&] {
        // Each print asks for a printer again, so the answer, accepting and writing to pdf, is
        // queued before every call.
        prompter->answerPrinter(true, pdf);
        // The print call comes first in the &&, so every run still prints after an earlier one has
        // failed.
        allPrinted = kestal::PrintVisitBadge(visitID) == kestal::BadgePrint::Printed && allPrinted;
    });
    const qint64 badgeBytes = QFileInfo(pdf).size();
    if (argc > 1) {
        // The old copy is removed first because QFile::copy will not overwrite an existing file.
        QFile::remove(QString::fromLocal8Bit(argv[1]));
        QFile::copy(pdf, QString::fromLocal8Bit(argv[1]));
    }

    const QImage company = kestal::GetCompanyPicture();
    const QImage visitor(kestal::VisitorPictureFile(1234, QStringLiteral("jpg")));
    // The texts are written out by hand to match the badge, and the id is padded to six digits, so
    // visit 7 reads ID#: 000007.
    const QStringList texts = {QStringLiteral("Margaret Peacock"),
                               QStringLiteral("Northwind Traders"),
                               QStringLiteral("VALID UNTIL"),
                               QStringLiteral("05Mar2026"),
                               QStringLiteral("HOSTED BY"),
                               QStringLiteral("Andrew Fuller"),
                               QStringLiteral("V"),
                               QStringLiteral("Visitor"),
                               QStringLiteral("ID#: %1").arg(visitID, 6, 10, QLatin1Char('0'))};
    const QString barePdf = dir.filePath(QStringLiteral("bare.pdf"));
    const Figures bare = measure([&] { paintBare(barePdf, company, visitor, texts); });

    std::printf("badge to PDF, %d runs after a first one (goal: 200 ms)\n", kRuns);
    std::printf("  %-34s first %7.1f ms  median %7.1f ms  slowest %7.1f ms  %6lld bytes%s\n",
                "PrintVisitBadge -> finished PDF", badge.first, badge.median, badge.slowest,
                static_cast<long long>(badgeBytes), allPrinted ? "" : "  (A PRINT FAILED)");
    std::printf("  %-34s first %7.1f ms  median %7.1f ms  slowest %7.1f ms  %6lld bytes\n",
                "same page, bare QPainter", bare.first, bare.median, bare.slowest,
                static_cast<long long>(QFileInfo(barePdf).size()));
    // The exit status is 1 if any of the 31 badge prints failed.
    kv::KvDAOCloseConnection(kestal::SystemDB);
    return allPrinted ? 0 : 1;
}

// Badges printed to PDF and read back: where each text lands, which lines show, the
// numbers and dates as printed, the pictures, the printer choice and a printer that fails.

#include "BadgeFixture.h"
#include "BadgeLayout.h"
#include "PictureBox.h"
#include "PrintVisitBadge.h"
#include "frmKestalBadge.h"
#include "mdlKestalMain.h"
#include "mdlKestalPictureUtils.h"

#include <QColor>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPrinterInfo>
#include <QtTest>

using kestal::BadgePrint;

namespace {

// Allowed gap in millimetres between where a word is read from the PDF and where the layout puts
// its box. It applies to both x and y in the geometry test.
constexpr double kToleranceMM = 0.3;

// The first word of each element as the default visit prints it, with the element's
// place within the frame; label 6 is centred in its box, the others start at its left.
struct Expected {
    // The text of the word exactly as pdfWord must find it in the printed PDF.
    const char* word;
    // Index into kestal::badge::labelPlaces(). Only index 6 is compared by its centre; every other
    // index is compared by its left edge.
    int label;
};
// These words are what the fixture's default visit prints, one entry per label. If the fixture's
// default names or date change, this table must change with them.
const Expected kElements[] = {{"Vera", 0},      {"Acme", 1},    {"VALID", 2},
                              {"05Mar2026", 3}, {"HOSTED", 4},  {"Hana", 5},
                              {"V", 6},         {"Visitor", 7}, {"ID#:", 8}};

// Gives the design rectangle of one label in millimetres, relative to the frame's top-left corner.
// The tests shift it by the frame origin before comparing.
const kestal::badge::LabelPlace& place(int label) {
    return kestal::badge::labelPlaces().at(label);
}

} // namespace

// Each test function gets a fresh BadgeFixture from init. Before the fixture is dropped, cleanup
// checks that the prompter's unexpected() count is zero.
class TestBadgePrint : public QObject {
    Q_OBJECT

private:
    // Built anew by init for every test function and released by cleanup.
    std::unique_ptr<BadgeFixture> fx;

    // Deletes any old PDF of the same name first, so a file left over from an earlier run can't
    // pass as this run's output. It then accepts the printer choice with that PDF as the target
    // and prints. For example, visit 42 gives badge-42.pdf in the fixture's folder. A result other
    // than expected only logs a warning, so the caller must check the PDF itself.
    QString print(qint32 visitID, BadgePrint expected = BadgePrint::Printed) {
        QString pdf = fx->file(QStringLiteral("badge-%1.pdf").arg(visitID));
        QFile::remove(pdf);
        fx->prompter().answerPrinter(true, pdf);
        const BadgePrint result = kestal::PrintVisitBadge(visitID);
        if (result != expected)
            qWarning("PrintVisitBadge gave %d", static_cast<int>(result));
        return pdf;
    }

    // Keeps the words in the order pdfWords gives them. visitNumberIsSixDigitsAtLeast relies on
    // that order to read the word that follows "ID#:".
    QStringList texts(const QString& pdf) {
        QStringList all;
        for (const PdfWord& w : pdfWords(pdf))
            all << w.text;
        return all;
    }

private slots:
    // A fixture that reports an error stops the test here, before anything is printed.
    void init() {
        fx = std::make_unique<BadgeFixture>();
        QVERIFY2(fx->error().isEmpty(), qPrintable(fx->error()));
    }
    void cleanup() {
        QCOMPARE(fx->prompter().unexpected(), 0);
        fx.reset();
    }

    // Adjustments in whole millimetres, inside the -5..5 range of the properties dialog's sliders.
    void elementsLandWhereTheLayoutPutsThem_data() {
        QTest::addColumn<int>("adjustX");
        QTest::addColumn<int>("adjustY");
        QTest::newRow("design place") << 0 << 0;
        QTest::newRow("left 3, down 2") << -3 << 2;
        QTest::newRow("left 5, up 5") << -5 << -5;
    }
    void elementsLandWhereTheLayoutPutsThem() {
        QFETCH(int, adjustX);
        QFETCH(int, adjustY);
        // PrintAdjust is global. It is set before printing so that PrintVisitBadge places the
        // frame with it.
        kestal::PrintAdjust = {static_cast<qint16>(adjustX), static_cast<qint16>(adjustY)};
        const qint32 id = fx->addVisit({});
        const QList<PdfWord> words = pdfWords(print(id));
        // The frame origin is the design place plus the adjustment. The row "left 3, down 2" gives
        // 7.62 - 3 = 4.62 mm across and 15.875 + 2 = 17.875 mm down.
        const double frameLeft = 7.62 + adjustX;
        const double frameTop = 15.875 + adjustY;
        for (const Expected& e : kElements) {
            const PdfWord w = pdfWord(words, QString::fromLatin1(e.word));
            // A negative left edge is taken to mean the word was not found in the PDF.
            QVERIFY2(w.left >= 0, e.word);
            const QRectF box = place(e.label).designMM.translated(frameLeft, frameTop);
            // Label 6 is centred in its box, so its word's midpoint is compared with the box
            // centre. Vertically, every label compares its top edge.
            const double x = e.label == 6 ? (w.left + w.right) / 2 : w.left;
            const double expectedX = e.label == 6 ? box.center().x() : box.left();
            QVERIFY2(qAbs(x - expectedX) <= kToleranceMM,
                     qPrintable(QStringLiteral("%1: x %2, layout %3")
                                    .arg(QString::fromLatin1(e.word))
                                    .arg(x)
                                    .arg(expectedX)));
            QVERIFY2(qAbs(w.top - box.top()) <= kToleranceMM,
                     qPrintable(QStringLiteral("%1: y %2, layout %3")
                                    .arg(QString::fromLatin1(e.word))
                                    .arg(w.top)
                                    .arg(box.top())));
        }
    }

    // The hidden window holds the same layout: the frame where the adjustment puts it and
    // each element at its place in the frame, at the screen's resolution.
    void theWindowHasTheSameGeometry() {
        // Same adjustment as the "left 3, down 2" row, so the frame should sit at 4.62, 17.875 mm.
        kestal::PrintAdjust = {-3, 2};
        kestal::frmKestalBadge badge;
        const qint32 id = fx->addVisit({});
        badge.setVisitID(id);
        QVERIFY(badge.Filled());
        QCOMPARE(badge.VisitID(), id);
        QVERIFY(qAbs(badge.FramePositionMM().x() - 4.62) < 1e-5);
        QVERIFY(qAbs(badge.FramePositionMM().y() - 17.875) < 1e-5);
        // Dots per millimetre at the screen's resolution. At 96 dpi this is about 3.78, so 59.27
        // mm comes to about 224 px. The one-pixel tolerance absorbs the rounding to whole pixels.
        const double dots = badge.logicalDpiX() / 25.4;
        QVERIFY(qAbs(badge.fmeBadge()->x() - 4.62 * dots) <= 1);
        QVERIFY(qAbs(badge.lblBadge(8)->x() - 59.27 * dots) <= 1);
        QVERIFY(qAbs(badge.imgBadge(11)->width() - 30.16 * dots) <= 1);
        // A filled badge drops the frame's border; the empty badge below keeps it.
        QCOMPARE(badge.fmeBadge()->frameShape(), QFrame::NoFrame);
        // The visit number is printed in base 10, zero-padded to six digits.
        QCOMPARE(badge.lblBadge(8)->text(),
                 QStringLiteral("ID#: %1").arg(badge.VisitID(), 6, 10, QLatin1Char('0')));
        // Without a row nothing is filled and the frame keeps its border and design place.
        kestal::frmKestalBadge empty;
        // 999 has no row in the fixture. A missing row is not a read failure, so ReadFailed stays
        // false.
        empty.setVisitID(999);
        QVERIFY(!empty.Filled());
        QVERIFY(!empty.ReadFailed());
        QCOMPARE(empty.FramePositionMM(), QPointF(7.62, 15.875));
        QVERIFY(empty.fmeBadge()->frameShape() != QFrame::NoFrame);
        // Every one of the kLabelCount labels must stay empty, not only the ones the default visit
        // fills.
        for (int i = 0; i < kestal::badge::kLabelCount; ++i)
            QCOMPARE(empty.lblBadge(i)->text(), QString());
    }

    // This test only means something on a machine with no printers, so it is skipped everywhere
    // else.
    void noPrinterSetUpIsReported() {
        if (!QPrinterInfo::availablePrinterNames().isEmpty())
            QSKIP("this machine has a printer set up");
        // Accepts the printer choice without a PDF path and queues OK for the single message box
        // the test expects.
        fx->prompter().answerPrinter(true);
        fx->prompter().answer(kv::MsgResult::OK);
        QCOMPARE(kestal::PrintVisitBadge(fx->addVisit({})), BadgePrint::Failed);
        const QList<kv::MessageRequest> boxes = fx->prompter().messages();
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.first().text.contains(u"no printer is set up"),
                 qPrintable(boxes.first().text));
    }

    // Only the one-letter code S, in either case, hides the fields. "SS" and the empty code show
    // everything.
    void codeSHidesValidityAndHost_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("hidden");
        QTest::newRow("S") << "S" << true;
        QTest::newRow("s") << "s" << true;
        QTest::newRow("V") << "V" << false;
        QTest::newRow("SS") << "SS" << false;
        QTest::newRow("empty") << "" << false;
    }
    void codeSHidesValidityAndHost() {
        QFETCH(QString, code);
        QFETCH(bool, hidden);
        BadgeVisit v;
        v.vtCode = code;
        v.vtName = QStringLiteral("Kind");
        const QStringList all = texts(print(fx->addVisit(v)));
        QVERIFY(all.contains(QStringLiteral("Vera")));
        QVERIFY(all.contains(QStringLiteral("Kind")));
        // The validity and host words are hidden or shown together. The visitor's name and vtName
        // print in every row.
        for (const char* w : {"VALID", "UNTIL", "05Mar2026", "HOSTED", "BY", "Hana", "Host"})
            QVERIFY2(all.contains(QString::fromLatin1(w)) != hidden, w);
    }

    // Zero-padding widens the number to six digits but never cuts it: 42 prints as 000042, and
    // 1234567 keeps all seven digits.
    void visitNumberIsSixDigitsAtLeast_data() {
        QTest::addColumn<int>("visitID");
        QTest::addColumn<QString>("printed");
        QTest::newRow("42") << 42 << "000042";
        QTest::newRow("seven digits") << 1234567 << "1234567";
    }
    void visitNumberIsSixDigitsAtLeast() {
        QFETCH(int, visitID);
        QFETCH(QString, printed);
        BadgeVisit v;
        v.visitID = visitID;
        const QStringList all = texts(print(fx->addVisit(v)));
        const qsizetype at = all.indexOf(QStringLiteral("ID#:"));
        QVERIFY(at >= 0);
        // value() returns an empty string past the end of the list. So a missing number fails the
        // comparison instead of reading out of range.
        QCOMPARE(all.value(at + 1), printed);
    }

    // Apart from the "ID#:" caption, no printed word may contain a colon, so no time of day can
    // show next to the date.
    void dateShowsTheDayOnly() {
        const QStringList all = texts(print(fx->addVisit({})));
        QVERIFY(all.contains(QStringLiteral("05Mar2026")));
        for (const QString& w : all)
            QVERIFY2(!w.contains(u':') || w == QLatin1String("ID#:"), qPrintable(w));
    }

    // A null host leaves the host field blank. The "HOSTED" caption and the other fields still
    // print.
    void aNullHostPrintsEmpty() {
        BadgeVisit v;
        v.host = QString();
        const QStringList all = texts(print(fx->addVisit(v)));
        QVERIFY(all.contains(QStringLiteral("HOSTED")));
        QVERIFY(!all.contains(QStringLiteral("Hana")));
        QVERIFY(all.contains(QStringLiteral("Vera")));
    }

    // A visit with no row still produces a PDF, but with no text at all, not even the fixed
    // captions.
    void aVisitWithoutRowPrintsBlankFields() {
        const QString pdf = print(999);
        QVERIFY(QFile::exists(pdf));
        QCOMPARE(texts(pdf), QStringList());
    }

    // Company picture 200 x 60 and "no snapshot" 160 x 120 as kestaldb makes them.
    void picturesOnTheBadge_data() {
        QTest::addColumn<QString>("own");     // the visitor's own picture file, "" for none
        QTest::addColumn<bool>("noSnapshot"); // whether DEF001.jpg is there
        QTest::addColumn<QString>("sizes");
        // Sizes are listed in the order of the PDF's images. The company picture comes first, then
        // the visitor's own picture or the "no snapshot" one. Without either of those, only the
        // company picture is listed.
        QTest::newRow("no picture: no snapshot") << "" << true << "200x60 160x120";
        QTest::newRow("no picture, no default: blank") << "" << false << "200x60";
        QTest::newRow("own jpg") << "jpg" << true << "200x60 64x48";
        QTest::newRow("own bmp") << "bmp" << false << "200x60 64x48";
    }
    void picturesOnTheBadge() {
        QFETCH(QString, own);
        QFETCH(bool, noSnapshot);
        QFETCH(QString, sizes);
        BadgeVisit v;
        v.visitorID = 1234;
        const qint32 id = fx->addVisit(v);
        // Removes the "no snapshot" picture from the fixture's picture folder for rows that need
        // it absent.
        if (!noSnapshot)
            QVERIFY(QFile::remove(fx->pictureFolder() + QStringLiteral("/DEF001.jpg")));
        if (!own.isEmpty()) {
            QVERIFY(QDir().mkpath(kestal::VisitorPictureFolder(1234)));
            // A 64x48 picture of the visitor's own. The bmp row shows it is used even when the "no
            // snapshot" picture is missing.
            QVERIFY(writePicture(kestal::VisitorPictureFile(1234, own), 64, 48, Qt::red));
        }
        QStringList seen;
        for (const PdfImage& i : pdfImages(print(id)))
            seen << QStringLiteral("%1x%2").arg(i.width).arg(i.height);
        QCOMPARE(seen.join(u' '), sizes);
    }

    // A .jpg holding bytes that are no image must raise exactly one box naming
    // KestalVisitorPictureLoad. The badge must still print, with the "no snapshot" picture in
    // place of the visitor's.
    void anUnreadablePictureIsReportedAndTheBadgePrints() {
        BadgeVisit v;
        v.visitorID = 77;
        const qint32 id = fx->addVisit(v);
        QVERIFY(QDir().mkpath(kestal::VisitorPictureFolder(77)));
        QFile bad(kestal::VisitorPictureFile(77, QStringLiteral("jpg")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("not a picture at all");
        bad.close();
        fx->prompter().answer(kv::MsgResult::OK);
        const QString pdf = print(id);
        const QList<kv::MessageRequest> boxes = fx->prompter().messages();
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.first().text.contains(QStringLiteral("KestalVisitorPictureLoad")) ||
                     boxes.first().caption.contains(QStringLiteral("KestalVisitorPictureLoad")),
                 qPrintable(boxes.first().caption + u'|' + boxes.first().text));
        QVERIFY(texts(pdf).contains(QStringLiteral("Vera")));
        QCOMPARE(pdfImages(pdf).size(), 2); // the company and "no snapshot" pictures
    }

    // Declining the printer choice returns Cancelled. It creates no file and shows no message box.
    void cancellingThePrinterChoicePrintsNothing() {
        const qint32 id = fx->addVisit({});
        const QString pdf = fx->file(QStringLiteral("cancelled.pdf"));
        fx->prompter().answerPrinter(false, pdf);
        QCOMPARE(kestal::PrintVisitBadge(id), BadgePrint::Cancelled);
        QVERIFY(!QFile::exists(pdf));
        QCOMPARE(fx->prompter().messages().size(), 0);
    }

    // Two routes to failure: a printer name that does not exist with no file, and a PDF path
    // inside a folder that does not exist.
    void aPrinterThatFailsIsReported_data() {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<QString>("pdf");
        QTest::newRow("unknown printer") << "NoSuchPrinterHere"
                                         << "";
        QTest::newRow("unwritable file") << ""
                                         << "/nonexistent-folder/badge.pdf";
    }
    void aPrinterThatFailsIsReported() {
        QFETCH(QString, printer);
        QFETCH(QString, pdf);
        const qint32 id = fx->addVisit({});
        fx->prompter().answer(kv::MsgResult::OK);
        kv::PrinterRequest request;
        request.printerName = printer;
        request.outputFile = pdf;
        // PrintVisitBadgeOn takes the printer request directly, so no printer choice is queued.
        // Only the OK for the error box is queued.
        QCOMPARE(kestal::PrintVisitBadgeOn(id, request), BadgePrint::Failed);
        const QList<kv::MessageRequest> boxes = fx->prompter().messages();
        QCOMPARE(boxes.size(), 1);
        QVERIFY2((boxes.first().caption + boxes.first().text).contains(u"PrintVisitBadge"),
                 qPrintable(boxes.first().caption + u'|' + boxes.first().text));
    }
};

// QTEST_MAIN creates the application object that the widget tests need.
QTEST_MAIN(TestBadgePrint)
#include "tst_badge_print.moc"

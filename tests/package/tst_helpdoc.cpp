// The help tool run as the build runs it: a guide in, a PDF out, read back as text.
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Run {
    int code = -1;
    QString err;
};

// Starts HELPDOC_PROGRAM with the given arguments and waits up to 60 s. Standard output is never
// read; standard error is decoded in the local 8-bit encoding so the failure tests can search it
// for a message.
Run helpdoc(const QStringList& args) {
    QProcess p;
    p.start(HELPDOC_PROGRAM, args);
    p.waitForFinished(60000);
    // A crash or kill gives -1 instead of whatever exit code QProcess last held, so it can never
    // pass for the 0, 1 or 2 the tests expect.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardError())};
}

// The "-" argument sends the extracted text to standard output, and -layout keeps the text in its
// place on the page. An empty string comes back if pdftotext is absent or fails, which then fails
// every contains() check.
QString pdfText(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// pdfinfo prints the document's metadata, including its Title field; firstHeadingIsTheTitle
// searches that output.
QString pdfInfo(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

void write(const QString& path, const QByteArray& text) {
    QFile f(path);
    // QVERIFY returns from this helper only, so a failed open records a failure while the calling
    // test goes on to run the tool.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

} // namespace

class TstHelpDoc : public QObject {
    Q_OBJECT

private slots:
    // What the guide's Markdown becomes: headings, lists, tables and code keep their text,
    // the first heading titles the document, and every page carries its number.
    void guideBecomesPdf_data() {
        QTest::addColumn<QByteArray>("markdown");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("heading and paragraph")
            << QByteArray("# Desk guide\n\nSign visitors in.\n")
            << QStringList{"Desk guide", "Sign visitors in.", "Page 1 of 1"};
        QTest::newRow("list and emphasis")
            << QByteArray("# G\n\n- **Bookout Normal**: signed out\n- *Bookout Admin*\n")
            << QStringList{"Bookout Normal: signed out", "Bookout Admin"};
        QTest::newRow("table") << QByteArray("# G\n\n| Code | Name |\n|---|---|\n| V | Visitor |\n")
                               << QStringList{"Code", "Visitor"};
        QTest::newRow("code block")
            << QByteArray("# G\n\n```sh\nkestaldb check\n```\n") << QStringList{"kestaldb check"};
        // Two hundred paragraphs run past one page, so both the first and second page footers must
        // appear; the total page count is left unchecked.
        QTest::newRow("long guide numbers every page")
            << QByteArray("# G\n\n") + QByteArray("A line of the guide.\n\n").repeated(200)
            << QStringList{"Page 1 of", "Page 2 of"};
    }
    void guideBecomesPdf() {
        QFETCH(QByteArray, markdown);
        QFETCH(QStringList, texts);
        // Each data row gets a fresh folder, removed when the test function returns, so one row's
        // guide.pdf never satisfies another row's checks.
        QTemporaryDir dir;
        write(dir.filePath("guide.md"), markdown);
        const Run r = helpdoc({dir.filePath("guide.md"), dir.filePath("guide.pdf")});
        QCOMPARE(r.code, 0);
        // simplified() collapses the blanks and line breaks that -layout inserts, so a phrase such
        // as "Bookout Normal: signed out" still matches as one run of text.
        const QString text = pdfText(dir.filePath("guide.pdf")).simplified();
        for (const QString& t : texts)
            QVERIFY2(text.contains(t), qPrintable(t + " missing from: " + text.left(300)));
    }

    void firstHeadingIsTheTitle() {
        QTemporaryDir dir;
        // The first line is a plain paragraph and a level-two heading comes later, so the title
        // must come from the first "#" heading, not from the first line or the last heading.
        write(dir.filePath("guide.md"), "Intro line.\n\n# Tollan Lite user guide\n\n## More\n");
        QCOMPARE(helpdoc({dir.filePath("guide.md"), dir.filePath("guide.pdf")}).code, 0);
        QVERIFY(pdfInfo(dir.filePath("guide.pdf")).contains("Tollan Lite user guide"));
    }

    // A screenshot wider than the page is shrunk to the text's width: it reaches the right
    // edge of the text but never crosses into the margin, where it would be cut off.
    void widePictureFitsThePage() {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("images"));
        // 2400 px is far wider than the text area at any scale the tool could choose, so the
        // picture has to be shrunk.
        QImage wide(2400, 300, QImage::Format_RGB32);
        wide.fill(Qt::darkCyan);
        QVERIFY(wide.save(dir.filePath("images/wide.png")));
        write(dir.filePath("guide.md"), "# G\n\n![wide](images/wide.png)\n\nAfter.\n");
        QCOMPARE(helpdoc({dir.filePath("guide.md"), dir.filePath("guide.pdf")}).code, 0);
        QVERIFY(pdfText(dir.filePath("guide.pdf")).contains("After."));
        QProcess render;
        // At 50 dpi with -singlefile, only the first page is rendered, and it is written as
        // page.png with no page-number suffix.
        render.start("pdftoppm", {"-r", "50", "-png", "-singlefile", dir.filePath("guide.pdf"),
                                  dir.filePath("page")});
        QVERIFY(render.waitForFinished(60000));
        const QImage page(dir.filePath("page.png"));
        QVERIFY(!page.isNull());
        // 18 mm at 50 dpi: 18 / 25.4 * 50 = 35.43, rounded to 35 px.
        const int margin = qRound(18 / 25.4 * 50); // the guide's margins, 18 mm
        // Scans one pixel column from top to bottom for a colour near Qt::darkCyan, which is red
        // 0, green 128, blue 128. A tolerance of 40 per channel absorbs the blending that happens
        // during rendering.
        auto cyanIn = [&](int x) {
            for (int y = 0; y < page.height(); ++y) {
                const QColor c = page.pixelColor(x, y);
                if (c.red() < 40 && qAbs(c.green() - 128) < 40 && qAbs(c.blue() - 128) < 40)
                    return true;
            }
            return false;
        };
        // Four pixels inside the text's right edge must show the picture, and four pixels into the
        // margin must not. For a page W px wide, these are columns W-39 and W-31.
        QVERIFY(cyanIn(page.width() - margin - 4));
        QVERIFY(!cyanIn(page.width() - margin + 4));
    }

    // A broken picture link fails the build instead of shipping a guide with a hole.
    void failures_data() {
        QTest::addColumn<bool>("guideExists");
        QTest::addColumn<QByteArray>("markdown");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing picture")
            << true << QByteArray("# G\n\n![x](images/none.png)\n") << "images/none.png";
        // No file is written for this row, so the tool is handed a path that does not exist.
        QTest::newRow("missing guide") << false << QByteArray() << "cannot read";
    }
    void failures() {
        QFETCH(bool, guideExists);
        QFETCH(QByteArray, markdown);
        QFETCH(QString, message);
        QTemporaryDir dir;
        if (guideExists)
            write(dir.filePath("guide.md"), markdown);
        const Run r = helpdoc({dir.filePath("guide.md"), dir.filePath("guide.pdf")});
        // Exit code 2 marks bad input, as distinct from the usage error's 1 in the test below.
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
    }

    void usage() {
        // One argument where the tool needs both an input and an output path.
        const Run r = helpdoc({QStringLiteral("only-one.md")});
        QCOMPARE(r.code, 1);
        QVERIFY(r.err.contains("Usage"));
    }
};

QTEST_GUILESS_MAIN(TstHelpDoc)
#include "tst_helpdoc.moc"

// The picture folder on a temporary installation: where a visitor's picture lives, which
// file is read, what a save and a delete do, the working and factory copies.

#include "BadgeFixture.h"
#include "PictureBox.h"
#include "mdlKestalPictureUtils.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QtTest>

using namespace kestal;

namespace {

// Gives the SHA-1 of the file's bytes, used only to compare two files. A missing or unreadable
// file gives an empty array.
QByteArray digest(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
}

// The size of the image the target holds; (0, 0) means it shows nothing.
QSize shown(const forms::PictureTarget& target) {
    return target.Picture().size();
}

} // namespace

class TestBadgePictures : public QObject {
    Q_OBJECT

    std::unique_ptr<BadgeFixture> fx;

    // Makes paths relative to the installation folder, so the expected values need no
    // machine-specific prefix.
    QString rel(const QString& path) const { return QDir(fx->folder()).relativeFilePath(path); }
    void placePicture(qint32 visitorID, const QString& ext, int width) {
        QVERIFY(QDir().mkpath(VisitorPictureFolder(visitorID)));
        // Every picture is 10 pixels high, so its width tells which file was read. A png is
        // written with its format named; other extensions get their format from the file's suffix.
        QVERIFY(writePicture(VisitorPictureFile(visitorID, ext), width, 10, Qt::blue,
                             ext == QLatin1String("png") ? "png" : nullptr));
    }

private slots:
    void init() {
        fx = std::make_unique<BadgeFixture>();
        QVERIFY2(fx->error().isEmpty(), qPrintable(fx->error()));
    }
    void cleanup() {
        QCOMPARE(fx->prompter().unexpected(), 0);
        fx.reset();
    }

    void folderRule_data() {
        QTest::addColumn<int>("visitorID");
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("file");
        // The base name is the id padded to six digits. The folder path uses the four digits
        // before the last two, one level each: 001234 gives 0/0/1/2, and 1234567 gives 2/3/4/5.
        // The extension loses its dot and spaces but keeps its case.
        QTest::newRow("1234") << 1234 << ".jpg"
                              << "001234"
                              << "Cache.PIC/0/0/1/2"
                              << "Cache.PIC/0/0/1/2/001234.jpg";
        QTest::newRow("987654") << 987654 << "bmp"
                                << "987654"
                                << "Cache.PIC/9/8/7/6"
                                << "Cache.PIC/9/8/7/6/987654.bmp";
        QTest::newRow("seven digits") << 1234567 << " .bmp "
                                      << "1234567"
                                      << "Cache.PIC/2/3/4/5"
                                      << "Cache.PIC/2/3/4/5/1234567.bmp";
        QTest::newRow("1") << 1 << "BMP"
                           << "000001"
                           << "Cache.PIC/0/0/0/0"
                           << "Cache.PIC/0/0/0/0/000001.BMP";
        // Ids 0 and below have no folder and give a bare file name; a negative id uses its
        // absolute value, so -42 gives 000042.
        QTest::newRow("0") << 0 << ".jpg"
                           << "000000"
                           << ""
                           << "000000.jpg";
        QTest::newRow("negative") << -42 << ".jpg"
                                  << "000042"
                                  << ""
                                  << "000042.jpg";
    }
    void folderRule() {
        QFETCH(int, visitorID);
        QFETCH(QString, ext);
        QFETCH(QString, base);
        QFETCH(QString, folder);
        QFETCH(QString, file);
        QCOMPARE(VisitorPictureBaseName(visitorID), base);
        const QString f = VisitorPictureFolder(visitorID);
        // An empty folder column means VisitorPictureFolder returns an empty string, and the file
        // is then compared as a bare name, not relative to the installation.
        if (folder.isEmpty()) {
            QCOMPARE(f, QString());
            QCOMPARE(VisitorPictureFile(visitorID, ext), file);
        } else {
            // Folder paths end in a slash, so a file name can be appended to them directly.
            QVERIFY(f.endsWith(u'/'));
            QCOMPARE(rel(f), folder);
            QCOMPARE(rel(VisitorPictureFile(visitorID, ext)), file);
        }
    }

    void loadPrefersJpgAndFallsBackToTheDefault_data() {
        QTest::addColumn<int>("visitorID");
        QTest::addColumn<QStringList>("files"); // extensions placed, width 30 + index
        QTest::addColumn<bool>("blankIfNone");
        QTest::addColumn<QSize>("seen");
        // The size of the installation's no-snapshot picture, which GetNoSnapshotPicture(false)
        // also gives.
        const QSize noSnapshot(160, 120);
        // The bmp is placed first (width 30) and the jpg second (width 31), so a width of 31 shows
        // that the jpg was read.
        QTest::newRow("jpg over bmp")
            << 1234 << QStringList{"bmp", "jpg"} << false << QSize(31, 10);
        QTest::newRow("bmp alone") << 1234 << QStringList{"bmp"} << true << QSize(30, 10);
        // A png on its own counts as no picture, so the default shows.
        QTest::newRow("png is not read") << 1234 << QStringList{"png"} << false << noSnapshot;
        QTest::newRow("none, default") << 1234 << QStringList{} << false << noSnapshot;
        // With blankIfNone set and no picture found, the box is emptied rather than keeping its
        // earlier 5x5 image.
        QTest::newRow("none, blank") << 1234 << QStringList{} << true << QSize(0, 0);
        QTest::newRow("visitor 0") << 0 << QStringList{} << false << noSnapshot;
        QTest::newRow("preview -1, blank") << -1 << QStringList{} << true << QSize(0, 0);
    }
    void loadPrefersJpgAndFallsBackToTheDefault() {
        QFETCH(int, visitorID);
        QFETCH(QStringList, files);
        QFETCH(bool, blankIfNone);
        QFETCH(QSize, seen);
        for (int i = 0; i < files.size(); ++i)
            placePicture(visitorID, files[i], 30 + i);
        forms::PictureBox box;
        // Starting from a 5x5 image shows that each load replaces what was shown; a width of 5 in
        // the result would mean nothing was set.
        box.setPicture(QImage(5, 5, QImage::Format_RGB32)); // whatever it showed before
        KestalVisitorPictureLoad(visitorID, box, blankIfNone);
        QCOMPARE(shown(box), seen);
    }

    void anUnreadablePictureIsReportedUnderTheLoad() {
        // The file has a jpg name but holds no image, so reading it fails.
        QVERIFY(QDir().mkpath(VisitorPictureFolder(55)));
        QFile bad(VisitorPictureFile(55, QStringLiteral("jpg")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("garbage");
        bad.close();
        fx->prompter().answer(kv::MsgResult::OK);
        forms::PictureBox box;
        KestalVisitorPictureLoad(55, box, false);
        QCOMPARE(shown(box), QSize(160, 120)); // the default given before the failure stays
        const auto boxes = fx->prompter().messages();
        QCOMPARE(boxes.size(), 1);
        // The report must name KestalVisitorPictureLoad, in either the caption or the text.
        QVERIFY((boxes[0].caption + boxes[0].text).contains(u"KestalVisitorPictureLoad"));
    }

    void saveWritesABmpThatLoadsBack() {
        forms::PictureBox source;
        source.setPicture(QImage(64, 48, QImage::Format_RGB32));
        // Saving for an id that has no folder yet must create the nested folders.
        QVERIFY(KestalVisitorPictureSave(1234567, source));
        const QString bmp = VisitorPictureFile(1234567, QStringLiteral(".bmp"));
        QVERIFY(QFile::exists(bmp));
        // The reader must find BMP in the file itself, so the bytes are really BMP and not only
        // the name.
        QCOMPARE(QImageReader(bmp).format(), QByteArray("bmp"));
        forms::PictureBox back;
        KestalVisitorPictureLoad(1234567, back, true);
        QCOMPARE(shown(back), QSize(64, 48));
        // A second save replaces the first.
        source.setPicture(QImage(20, 10, QImage::Format_RGB32));
        QVERIFY(KestalVisitorPictureSave(1234567, source));
        KestalVisitorPictureLoad(1234567, back, true);
        QCOMPARE(shown(back), QSize(20, 10));
    }

    void saveRefuses_data() {
        QTest::addColumn<int>("visitorID");
        QTest::addColumn<bool>("picture");
        // A save is refused for an empty picture or for an id of 0 or below.
        QTest::newRow("empty picture") << 1234 << false;
        QTest::newRow("visitor 0") << 0 << true;
        QTest::newRow("negative visitor") << -7 << true;
    }
    void saveRefuses() {
        QFETCH(int, visitorID);
        QFETCH(bool, picture);
        forms::PictureBox source;
        if (picture)
            source.setPicture(QImage(8, 8, QImage::Format_RGB32));
        QVERIFY(!KestalVisitorPictureSave(visitorID, source));
        // No folder for low ids and no bare file for -7 (through its absolute value) may appear in
        // the picture folder.
        QVERIFY(!QDir(fx->pictureFolder() + QStringLiteral("/0")).exists());
        QVERIFY(!QFile::exists(fx->pictureFolder() + QStringLiteral("/000007.bmp")));
    }

    void deleteRemovesEveryExtensionOfTheVisitorOnly() {
        for (const char* ext : {"jpg", "bmp", "png"})
            placePicture(1234, QString::fromLatin1(ext), 10);
        // 1299 shares the folder 0/0/1/2 with 1234, so the delete must go by the visitor's base
        // name, not by the folder.
        placePicture(1299, QStringLiteral("jpg"), 10); // same folder, another visitor
        QVERIFY(KestalVisitorPictureDelete(1234));
        const QDir folder(VisitorPictureFolder(1234));
        // The folder itself stays after the visitor's files are gone.
        QVERIFY(folder.exists());
        QCOMPARE(folder.entryList(QDir::Files), QStringList{QStringLiteral("001299.jpg")});
        // Ids 0 and below return false and remove nothing, not even the file named after the
        // absolute value.
        QVERIFY(!KestalVisitorPictureDelete(0));
        QVERIFY(!KestalVisitorPictureDelete(-1299));
        QVERIFY(QFile::exists(VisitorPictureFile(1299, QStringLiteral("jpg"))));
    }

    void workingAndFactoryCopies() {
        // DEF002 and DEF001 are the working copies; the removals further down show that the resets
        // copy from DEF102 and DEF101.
        const QString company = fx->pictureFolder() + QStringLiteral("/DEF002.jpg");
        const QString noSnapshot = fx->pictureFolder() + QStringLiteral("/DEF001.jpg");
        QCOMPARE(GetCompanyPicture().size(), QSize(200, 60));
        QCOMPARE(GetNoSnapshotPicture(false).size(), QSize(160, 120));
        // Called with true, it gives a null image even though the working file exists.
        QVERIFY(GetNoSnapshotPicture(true).isNull());

        const QString chosen = fx->file(QStringLiteral("logo.bmp"));
        QVERIFY(writePicture(chosen, 120, 40, Qt::green));
        QVERIFY(SetCompanyPictureFile(chosen));
        QCOMPARE(GetCompanyPicture().size(), QSize(120, 40));
        QVERIFY(SetNoSnapshotPictureFile(chosen));
        QCOMPARE(GetNoSnapshotPicture(false).size(), QSize(120, 40));
        // An empty name or a missing file is refused, and the current picture stays at 120 by 40.
        QVERIFY(!SetCompanyPictureFile(QString()));
        QVERIFY(!SetCompanyPictureFile(fx->file(QStringLiteral("missing.jpg"))));
        QCOMPARE(GetCompanyPicture().size(), QSize(120, 40));

        QVERIFY(ResetCompanyPicture());
        QCOMPARE(GetCompanyPicture().size(), QSize(200, 60));
        QVERIFY(ResetNoSnapshotPicture());
        QCOMPARE(GetNoSnapshotPicture(false).size(), QSize(160, 120));

        // Without the factory copy a reset fails and the working copy stays as it is.
        QVERIFY(SetCompanyPictureFile(chosen));
        const QByteArray before = digest(company);
        QVERIFY(QFile::remove(fx->pictureFolder() + QStringLiteral("/DEF102.jpg")));
        QVERIFY(!ResetCompanyPicture());
        QCOMPARE(digest(company), before);
        QVERIFY(QFile::remove(fx->pictureFolder() + QStringLiteral("/DEF101.jpg")));
        QVERIFY(!ResetNoSnapshotPicture());
        QVERIFY(QFile::exists(noSnapshot));

        // Missing working files are no error: the pictures come out empty.
        QVERIFY(QFile::remove(company));
        QVERIFY(GetCompanyPicture().isNull());
        // Removing the whole picture folder checks that the no-snapshot lookup also copes with a
        // missing folder.
        QVERIFY(QDir(fx->pictureFolder()).removeRecursively());
        QVERIFY(GetNoSnapshotPicture(false).isNull());
        // None of these failures raised a message box.
        QCOMPARE(fx->prompter().messages().size(), 0);
    }

    void copyReplacesTheTarget() {
        const QString a = fx->file(QStringLiteral("a.bmp"));
        const QString b = fx->file(QStringLiteral("b.bmp"));
        QVERIFY(writePicture(a, 10, 10, Qt::red));
        QVERIFY(writePicture(b, 20, 20, Qt::red));
        // The copy overwrites an existing target of a different size, and equal digests show a
        // byte-for-byte copy.
        QVERIFY(CopyPictureFile(a, b));
        QCOMPARE(digest(b), digest(a));
        // A missing source makes the copy fail and leaves the target as it was.
        QVERIFY(!CopyPictureFile(fx->file(QStringLiteral("none.bmp")), b));
        QCOMPARE(digest(b), digest(a));
    }
};

QTEST_MAIN(TestBadgePictures)
#include "tst_badge_pictures.moc"

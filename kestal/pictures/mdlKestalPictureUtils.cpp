/*
 * Finds, loads, saves and erases the pictures under the install folder's picture cache. Visitor
 * pictures are addressed by VisitorID: VisitorPictureFolder and VisitorPictureBaseName build the
 * path, and the load, save and delete routines work from that path. The company and no-snapshot
 * pictures each have a working file, which the loaders read and the setters overwrite, and a
 * factory file, which is only read as the source of a reset. Every copy goes through
 * CopyPictureFile, which writes to a ".partial" file and renames it over the target.
 */
#include "mdlKestalPictureUtils.h"

#include "Format.h"
#include "InstallFolder.h"
#include "PictureBox.h"
#include "mdlKvBaseErrorUtils.h"
#include "mdlKvBaseFileUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <cstdio>
#include <cstdlib>

namespace kestal {
namespace {

// The working names are what the getters load and the setters replace; the matching factory names
// below are only read, by the Reset routines.
const QString kCompanyWorking = QStringLiteral("DEF002.jpg");
const QString kCompanyFactory = QStringLiteral("DEF102.jpg");
const QString kNoSnapshotWorking = QStringLiteral("DEF001.jpg");
const QString kNoSnapshotFactory = QStringLiteral("DEF101.jpg");

// The runtime's numbers for the failures these routines meet.
constexpr qint32 kErrInvalidPicture = 481;
constexpr qint32 kErrPathFileAccess = 75;

// Passes the failure to the error box with the operation's name and a "VisitorID=n" context line,
// so each report names the visitor it concerns.
void report(qint32 number, const QString& description, const QString& operation, qint32 VisitorID) {
    kv::ERRNotify(kv::ErrObject::make(number, description, operation), operation,
                  QStringLiteral("VisitorID=") + QString::number(VisitorID));
}

// The isFile check means a missing file gives an empty picture with no reader error and no report.
QImage loadQuietly(const QString& file) {
    if (!QFileInfo(file).isFile())
        return {};
    return LoadPictureFile(file);
}

} // namespace

QString PictureFolder() {
    return kv::KvAddSlash(kv::installFolder() + QStringLiteral("Cache.PIC"));
}

// The sign is dropped before formatting, so 1234 gives "001234" and -5 gives "000005"; an ID of
// more than six digits keeps all its digits.
QString VisitorPictureBaseName(qint32 VisitorID) {
    return kv::Format(kv::Value(static_cast<qint64>(std::llabs(VisitorID))),
                      QStringLiteral("000000"));
}

QString VisitorPictureFolder(qint32 VisitorID) {
    if (VisitorID < 1)
        return {};
    // right(6) keeps the last six digits, so 1234567 is formatted "1234567", cut to "234567" and
    // placed in 2/3/4/5/.
    const QString digits = kv::Format(kv::Value(VisitorID), QStringLiteral("000000")).right(6);
    QString folder = PictureFolder();
    for (int i = 0; i < 4; ++i)
        folder += QString(digits.at(i)) + QDir::separator();
    return folder;
}

QString VisitorPictureFile(qint32 VisitorID, const QString& ext) {
    // A bare "jpg" and a padded " .bmp" both become a single-dot extension, ".jpg" and ".bmp".
    QString e = ext.trimmed();
    if (!e.startsWith(QLatin1Char('.')))
        e.prepend(QLatin1Char('.'));
    return VisitorPictureFolder(VisitorID) + VisitorPictureBaseName(VisitorID) + e;
}

QImage LoadPictureFile(const QString& path, QString* whyNot) {
    QImageReader reader(path);
    // Applies any orientation stored in the file, so a rotated photo is shown upright.
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull() && whyNot)
        *whyNot = reader.errorString();
    return image;
}

void KestalVisitorPictureLoad(qint32 VisitorID, forms::PictureTarget& target, bool BlankIfNone) {
    // The placeholder goes in first, so every early return below leaves it showing instead of the
    // previous visitor's picture.
    target.setPicture(GetNoSnapshotPicture(BlankIfNone));
    if (VisitorID < 1)
        return;
    QString found;
    // Only the first extension whose file exists is tried; a bad ".jpg" is reported, not passed
    // over for a ".bmp".
    for (const QString& ext : {QStringLiteral(".jpg"), QStringLiteral(".bmp")}) {
        const QString file = VisitorPictureFile(VisitorID, ext);
        if (QFileInfo::exists(file)) {
            found = file;
            break;
        }
    }
    if (found.isEmpty())
        return;
    QString whyNot;
    const QImage picture = LoadPictureFile(found, &whyNot);
    // The report carries the reader's reason, and the placeholder stays in place.
    if (picture.isNull()) {
        report(kErrInvalidPicture, QStringLiteral("Invalid picture: %1 (%2)").arg(found, whyNot),
               QStringLiteral("KestalVisitorPictureLoad"), VisitorID);
        return;
    }
    target.setPicture(picture);
}

bool KestalVisitorPictureSave(qint32 VisitorID, const forms::PictureTarget& source) {
    const QImage picture = source.Picture();
    // Nothing is written for a nonexistent visitor or for a control with no picture.
    if (VisitorID < 1 || picture.isNull())
        return false;
    const QString file = VisitorPictureFile(VisitorID, QStringLiteral(".bmp"));
    if (!kv::KvCreateDirectory(VisitorPictureFolder(VisitorID)))
        return false; // the folder routine has told the user why
    // The erase is checked afterwards by looking for the file again, because the erase routine
    // gives no result here.
    if (QFileInfo::exists(file)) {
        kv::KvEraseFile(file);
        if (QFileInfo::exists(file))
            return false; // the erase routine has told the user why
    }
    QImageWriter writer(file, "bmp");
    if (!writer.write(picture)) {
        const QString why = writer.errorString();
        QFile::remove(file); // a half-written file would hide the next snapshot
        report(kErrPathFileAccess, QStringLiteral("Path/File access error: %1 (%2)").arg(file, why),
               QStringLiteral("KestalVisitorPictureSave"), VisitorID);
        return false;
    }
    return true;
}

bool KestalVisitorPictureDelete(qint32 VisitorID) {
    if (VisitorID < 1)
        return false;
    // A visitor with no folder has no pictures, so the delete counts as done.
    const QDir folder(VisitorPictureFolder(VisitorID));
    if (!folder.exists())
        return true;
    bool allGone = true;
    // The pattern matches every extension of the base name, hidden and system files included, so a
    // ".jpg" and a ".bmp" both go.
    const QStringList files =
        folder.entryList({VisitorPictureBaseName(VisitorID) + QStringLiteral(".*")},
                         QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : files) {
        const QString file = folder.filePath(name);
        kv::KvEraseFile(file);
        if (QFileInfo::exists(file))
            allGone = false; // the erase routine has told the user why
    }
    return allGone;
}

QImage GetCompanyPicture() {
    return loadQuietly(PictureFolder() + kCompanyWorking);
}

QImage GetNoSnapshotPicture(bool Blank) {
    if (Blank)
        return {};
    return loadQuietly(PictureFolder() + kNoSnapshotWorking);
}

bool SetCompanyPictureFile(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    return CopyPictureFile(path, PictureFolder() + kCompanyWorking);
}

bool SetNoSnapshotPictureFile(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    return CopyPictureFile(path, PictureFolder() + kNoSnapshotWorking);
}

// A missing factory file makes the setter's isFile check fail, so the working copy is left
// untouched and false comes back.
bool ResetCompanyPicture() {
    return SetCompanyPictureFile(PictureFolder() + kCompanyFactory);
}

bool ResetNoSnapshotPicture() {
    return SetNoSnapshotPictureFile(PictureFolder() + kNoSnapshotFactory);
}

// Copied beside the target first and renamed over it, so a failed copy (a full disk) leaves
// the old target as it was rather than half a picture.
bool CopyPictureFile(const QString& source, const QString& target) {
    if (!QFileInfo(source).isFile())
        return false;
    // Copying a file onto itself would destroy it through the ".partial" step, so the same path
    // counts as already done.
    if (QFileInfo(source).absoluteFilePath() == QFileInfo(target).absoluteFilePath())
        return true;
    // Creates the target's folder first, since the copy below does not.
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        return false;
    const QString partial = target + QStringLiteral(".partial");
    // Clears a leftover from an earlier failed run: QFile::copy will not overwrite an existing
    // file.
    QFile::remove(partial);
    if (!QFile::copy(source, partial))
        return false;
    // rename(2) replaces the target in one step.
    if (::rename(QFile::encodeName(partial).constData(), QFile::encodeName(target).constData()) !=
        0) {
        // A failed rename leaves the old target in place; the partial copy is removed so that it
        // cannot linger.
        QFile::remove(partial);
        return false;
    }
    return true;
}

} // namespace kestal

#pragma once
// Every picture of the program is a file under the picture folder "Cache.PIC" of the
// installation folder: the visitors' own pictures, kept by VisitorID in a four-level folder
// tree, and the company and "visitor with no snapshot" pictures, each with a working copy
// (used) and a factory copy (source of a reset). Windows only hand these routines a
// picture-bearing control and a VisitorID.
//
// The visitor routines report a failure through the error box under their own name; the
// company and "no snapshot" loaders and the copies fail quietly (an empty picture, false).

#include <QImage>
#include <QString>

namespace forms {
class PictureTarget;
}

namespace kestal {

// The picture folder with a trailing separator.
QString PictureFolder();

// VisitorID's absolute value formatted "000000".
QString VisitorPictureBaseName(qint32 VisitorID);
// For VisitorID 1 or more, the picture folder followed by the first four of the last six
// digits, one folder each (visitor 1234: Cache.PIC/0/0/1/2/); "" below 1.
QString VisitorPictureFolder(qint32 VisitorID);
// Folder + base name + ext, ext trimmed and given a leading "." when it has none.
QString VisitorPictureFile(qint32 VisitorID, const QString& ext);

// Shows the "no snapshot" picture (nothing with BlankIfNone), then the visitor's own
// picture when one is stored (".jpg" before ".bmp").
void KestalVisitorPictureLoad(qint32 VisitorID, forms::PictureTarget& target, bool BlankIfNone);
// Writes the source's picture as the visitor's ".bmp" file; false for VisitorID below 1 or
// an empty picture.
bool KestalVisitorPictureSave(qint32 VisitorID, const forms::PictureTarget& source);
// Erases every file of the visitor's base name, whatever its extension; the folders stay.
bool KestalVisitorPictureDelete(qint32 VisitorID);

// "DEF002.jpg", or an empty picture.
QImage GetCompanyPicture();
// Empty when Blank; else "DEF001.jpg", or an empty picture.
QImage GetNoSnapshotPicture(bool Blank);
// Copy the file over the working copy; false for an empty path or a file that is not there.
bool SetCompanyPictureFile(const QString& path);
bool SetNoSnapshotPictureFile(const QString& path);
// Restore the working copy from the factory copy.
bool ResetCompanyPicture();
bool ResetNoSnapshotPicture();
// Copies source over target; false when the source is missing or the copy fails.
bool CopyPictureFile(const QString& source, const QString& target);

// Reads a picture file through the image readers (JPEG, BMP and whatever else Qt reads);
// on failure an empty picture and, when asked, the reader's reason.
QImage LoadPictureFile(const QString& path, QString* whyNot = nullptr);

} // namespace kestal

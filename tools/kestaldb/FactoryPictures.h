#pragma once
// The two factory pictures a new installation starts with, drawn here rather than shipped
// as binaries, and their working copies.

#include <QImage>
#include <QString>

namespace kestaldb {

// The "visitor with no snapshot" silhouette, 160 x 120.
QImage drawNoSnapshotPicture();
// The company logo placeholder, 200 x 60.
QImage drawCompanyLogoPlaceholder();

// Writes DEF101.jpg and DEF102.jpg into the picture folder and copies them to DEF001.jpg
// and DEF002.jpg where those are not there yet. Returns an empty text on success, else
// what went wrong.
QString writeFactoryPictures(const QString& pictureFolder);

} // namespace kestaldb

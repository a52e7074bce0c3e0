#pragma once
// Folders, temporary files and paths. Paths may use either separator on input; what is
// handed to the file system uses the native one.

#include "Value.h"

namespace kv {

// The trimmed path with a separator appended when it ends in neither "/" nor "\".
QString KvAddSlash(const QString& path);
QString KvGetTempPath();
// A new, empty, uniquely named file "<prefix:3><hex>.tmp" in the temporary folder (or the
// current folder); Null when none could be made.
Value KvGetTempFileName(const QString& prefix, bool inTempFolder);
// Splits drive ("X:", "\\server\share" or "//server/share"), folder (with its trailing
// separator), name and extension (with its dot).
bool KvSplitPath(const QString& fullPath, QString& drive, QString& folder, QString& name,
                 QString& extension);
bool KvCreateDirectory(const QString& path);
void KvEraseFile(const QString& path);

} // namespace kv

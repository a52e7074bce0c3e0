#pragma once
// The installation folder: where the data file, Cache.PIC, logs, help and licence live.

#include <QString>

namespace kv {

// The executable's folder with a trailing separator, unless a test pointed it elsewhere.
QString installFolder();
// Points installFolder() at another folder (tests); an empty text restores the default.
void setInstallFolder(const QString& folder);

} // namespace kv

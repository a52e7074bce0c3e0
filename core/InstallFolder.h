#pragma once
// The installation folder: where the data file, Cache.PIC, logs, help and licence live.

#include <QString>

namespace kv {

// The data folder with a trailing separator. A test's folder wins; then the folder named by
// KESTAL_DATA_DIR; an installed program (its libraries in the private folder beside its
// bin folder) uses the installation's data folder, /var/lib/kestal; a program run from its
// build folder uses the folder of the executable.
QString installFolder();
// Points installFolder() at another folder (tests); an empty text restores the default.
void setInstallFolder(const QString& folder);

} // namespace kv

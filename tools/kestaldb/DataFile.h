#pragma once
// Opening and creating the data file from the tool, with the program's password; every
// refusal becomes a Failure with a message a person can act on.

#include "Dao.h"

#include <QString>
#include <memory>

namespace kestaldb {

QString dataFilePath(const QString& folder);

// Opens the existing data file. With currentSchema, a file whose schema is older or newer
// than this version of the program is refused too.
std::shared_ptr<dao::Database> openDataFile(const QString& folder, bool currentSchema = true);

// Makes a new, empty data file; refuses to touch one that is already there.
std::shared_ptr<dao::Database> createDataFile(const QString& folder);

} // namespace kestaldb

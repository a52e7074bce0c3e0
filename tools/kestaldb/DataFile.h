#pragma once
// Opening and creating the data file from the tool, with the program's password; every
// refusal becomes a Failure with a message a person can act on.

#include "Dao.h"

#include <QString>
#include <memory>

namespace kestaldb {

QString dataFilePath(const QString& folder);

// The commands work on a server database instead of the data file: "ODBC;DSN=…" or the
// DSN-less connect string. Empty: the data file.
void useServer(const QString& odbcConnect);
bool onServer();
// What the messages call the database: the data file's path or the server's connect
// string without its password.
QString databaseName(const QString& folder);

// Opens the existing data file. With currentSchema, a file whose schema is older or newer
// than this version of the program is refused too.
std::shared_ptr<dao::Database> openDataFile(const QString& folder, bool currentSchema = true);

// The data file in the folder, whatever --dsn or --connect say; its schema must be current.
std::shared_ptr<dao::Database> openFileIn(const QString& folder, bool currentSchema = true);

// Makes a new, empty data file; refuses to touch one that is already there.
std::shared_ptr<dao::Database> createDataFile(const QString& folder);

} // namespace kestaldb

#pragma once
// The statements of each schema version, for the upgrade steps.

#include <QString>
#include <QStringList>

namespace kestal::schema {

// Where the database lives: the data file, or a database server through ODBC.
enum class Store { File, Server };

// The engine's collation that compares text without regard to case.
QString textCollation();

// Creates everything of version 1 in an empty database.
QStringList version1Statements(Store where);

// The statement with every name of the schema in brackets, so that the server keeps the
// names' spelling (it would fold a bare name to lower case).
QString bracketNames(const QString& statement);

} // namespace kestal::schema

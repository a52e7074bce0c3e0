#pragma once
// The data file's schema in one place: the tables, views and indexes of each schema
// version, the steps that bring an older file up to the current version, and a check that
// a file holds what the program reads.

#include "Dao.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace kestal::schema {

// The version this build of the program writes and reads.
constexpr int CurrentVersion = 1;

// A data file this build cannot bring up to its schema (made by a newer version).
class SchemaError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The database property that records a file's schema version.
QString versionPropertyName();

struct ObjectColumns {
    QString name;
    QStringList columns; // in the order the program selects them
};

// Every view the program reads, with its columns in order.
const QList<ObjectColumns>& views();
// The two tables the program writes directly, with their columns in order.
const QList<ObjectColumns>& writtenTables();

// Longest text each named column holds; longer text is refused by the file.
struct TextLength {
    QString table;
    QString column;
    int length;
};
const QList<TextLength>& textLengths();

// The schema version recorded in the file; 0 for a file with nothing in it yet.
int version(dao::Database& db);

// Brings the file from its version up to CurrentVersion, one step at a time, each step in
// one transaction. A file of a newer version than this build knows raises SchemaError and
// is left untouched. Returns the version the file had before.
int upgrade(dao::Database& db);

// What is wrong with the file's schema: missing views, tables or columns, columns out of
// order, or a version other than CurrentVersion. Empty when all is well.
QStringList verify(dao::Database& db);

} // namespace kestal::schema

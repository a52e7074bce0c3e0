/*
 * Maps error numbers to message texts and raises them as exceptions. The texts live in one table
 * that is built on first use. jetErrorText puts the caller's argument in place of each "|" in the
 * text. For a number it does not know, it returns the argument alone. raise looks up the text and
 * passes it to raiseText. raiseText replaces the engine's error list with this one error and then
 * throws DaoError. After any raise, the engine's error list holds only the latest failure.
 */
#include "JetErrors.h"

#include <QHash>

namespace dao::detail {

namespace {

// A function-local static, so the table is built once, on the first call, and C++ makes that first
// initialization thread-safe.
const QHash<int, QString>& texts() {
    static const QHash<int, QString> t = {
        {3000, QStringLiteral("Reserved error (|); there is no message for this error.")},
        {3001, QStringLiteral("Invalid argument.")},
        {3003, QStringLiteral("Could not start transaction; too many transactions already "
                              "nested.")},
        {3020, QStringLiteral("Update or CancelUpdate without AddNew or Edit.")},
        {3021, QStringLiteral("No current record.")},
        {3022, QStringLiteral(
                   "The changes you requested to the table were not successful because they "
                   "would create duplicate values in the index, primary key, or relationship. "
                   "Change the data in the field or fields that contain duplicate data, remove "
                   "the index, or redefine the index to permit duplicate entries and try "
                   "again.")},
        {3024, QStringLiteral("Could not find file '|'.")},
        {3027, QStringLiteral("Cannot update. Database or object is read-only.")},
        {3031, QStringLiteral("Not a valid password.")},
        {3034, QStringLiteral("You tried to commit or rollback a transaction without first "
                              "beginning a transaction.")},
        {3043, QStringLiteral("Disk or network error.")},
        {3045, QStringLiteral("Could not use '|'; file already in use.")},
        {3049, QStringLiteral("Cannot open database '|'. It may not be a database that your "
                              "application recognizes, or the file may be corrupt.")},
        {3050, QStringLiteral("Could not lock file.")},
        {3051, QStringLiteral("The database engine cannot open the file '|'. It is already "
                              "opened exclusively by another user, or you need permission to "
                              "view its data.")},
        {3060, QStringLiteral("Wrong data type for parameter '|'.")},
        {3061, QStringLiteral("Too few parameters. Expected |.")},
        {3065, QStringLiteral("Cannot execute a select query.")},
        {3075, QStringLiteral("Syntax error (missing operator) in query expression '|'.")},
        {3078, QStringLiteral("The database engine cannot find the input table or query '|'. "
                              "Make sure it exists and that its name is spelled correctly.")},
        {3085, QStringLiteral("Undefined function '|' in expression.")},
        {3142, QStringLiteral("Characters found after end of SQL statement.")},
        {3145, QStringLiteral("Syntax error in WHERE clause.")},
        {3146, QStringLiteral("ODBC--call failed.")},
        {3151, QStringLiteral("ODBC--connection to '|' failed.")},
        {3159, QStringLiteral("Not a valid bookmark.")},
        {3164, QStringLiteral("Field cannot be updated.")},
        {3167, QStringLiteral("Record is deleted.")},
        {3201, QStringLiteral("You cannot add or change a record because a related record is "
                              "required in table '|'.")},
        {3204, QStringLiteral("Database already exists.")},
        {3219, QStringLiteral("Invalid operation.")},
        {3251, QStringLiteral("Operation is not supported for this type of object.")},
        {3265, QStringLiteral("Item not found in this collection.")},
        {3270, QStringLiteral("Property not found.")},
        {3314, QStringLiteral("The field '|' cannot contain a Null value because the Required "
                              "property for this field is set to True. Enter a value in this "
                              "field.")},
        {3317, QStringLiteral("One or more values are prohibited by the validation rule set "
                              "for '|'.")},
        {3343, QStringLiteral("Unrecognized database format '|'.")},
        {3360, QStringLiteral("Query is too complex.")},
        {3367, QStringLiteral("Cannot append. An object with that name already exists in the "
                              "collection.")},
        {3420, QStringLiteral("Object invalid or no longer set.")},
        {3421, QStringLiteral("Data type conversion error.")},
        {3464, QStringLiteral("Data type mismatch in criteria expression.")},
    };
    return t;
}

} // namespace

QString jetErrorText(int number, const QString& arg) {
    // QHash::value gives an empty QString for a missing key, so an empty text means the number is
    // not in the table.
    QString text = texts().value(number);
    if (text.isEmpty())
        return arg;
    // Every "|" is replaced. For example, 3024 with arg "a.mdb" gives "Could not find file
    // 'a.mdb'."; texts without "|" ignore arg.
    text.replace(QLatin1Char('|'), arg);
    return text;
}

void raise(int number, const QString& arg, const QString& source) {
    raiseText(number, jetErrorText(number, arg), source);
}

void raiseText(int number, const QString& description, const QString& source) {
    Engine& engine = Engine::instance();
    // Clearing before appending leaves exactly one error recorded per raise.
    engine.clearErrors();
    engine.appendError({number, description, source});
    // The error is recorded before the throw, so a handler that catches DaoError already finds it
    // in the engine.
    throw DaoError(number, description, source);
}

} // namespace dao::detail

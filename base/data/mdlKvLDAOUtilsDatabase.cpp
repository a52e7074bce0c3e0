// Statements, transactions, table definitions and properties on an open connection.

#include "KvDAOCaught.h"
#include "mdlKvBaseErrorUtils.h"
#include "mdlKvLDAOUtils.h"
#include "mdlKvLDAOUtilsErrors.h"

namespace kv {

namespace {

// Runs one workspace call; the engine reports a refused call by throwing.
template <class Call> bool workspaceCall(const KvDAOConnection& connection, Call call) {
    // A record without a workspace makes no call and reports true.
    if (!connection.Workspace)
        return true;
    try {
        call(*connection.Workspace);
        return true;
    } catch (...) {
        // The refused call's error is neither shown nor read.
        return false;
    }
}

} // namespace

bool KvDAOExecuteSQL(const KvDAOConnection& connection, const QString& sql) {
    if (!KvDAOIsConnected(connection) || sql.trimmed().isEmpty())
        return false;
    // Statements on ODBC connections are passed through to the server; with dbFailOnError, a
    // failed statement throws here on either kind.
    const int options = connection.Kind == kvDAOKindJet
                            ? dao::dbFailOnError
                            : dao::dbFailOnError + dao::dbSQLPassThrough;
    try {
        connection.Database->Execute(sql, options);
        return true;
    } catch (...) {
        // Statement failures use their own box, KvDAOShowExecuteError, instead of KvDAOShowError.
        KvDAOShowExecuteError(caughtEngineError());
        return false;
    }
}

bool KvDAOBeginTrans(const KvDAOConnection& connection) {
    return workspaceCall(connection, [](dao::Workspace& ws) { ws.BeginTrans(); });
}

bool KvDAOCommitTrans(const KvDAOConnection& connection) {
    return workspaceCall(connection, [](dao::Workspace& ws) { ws.CommitTrans(); });
}

bool KvDAORollback(const KvDAOConnection& connection) {
    return workspaceCall(connection, [](dao::Workspace& ws) { ws.Rollback(); });
}

bool DBCheckTBLExist(const KvDAOConnection& connection, const QString& tableName) {
    if (!KvDAOIsConnected(connection))
        return false;
    try {
        // Table names are compared without case, so "Orders" matches "ORDERS".
        const QStringList names = connection.Database->TableDefNames();
        for (const QString& name : names) {
            if (name.compare(tableName, Qt::CaseInsensitive) == 0)
                return true;
        }
    } catch (...) {
        const dao::EngineError e = caughtEngineError();
        // A failure to read the table list is reported through ERRNotify rather than an engine
        // box, and the answer is false.
        ERRNotify(ErrObject::make(e.number, e.description, e.source), QStringLiteral("KvDAOUtils"),
                  Value(QStringLiteral("::DBCheckTBLExist")));
    }
    return false;
}

Value KvDAOGetDBProperty(const KvDAOConnection& connection, const QString& propertyName,
                         const Value& defaultValue) {
    try {
        // A record that is not connected also returns the caller's default.
        if (KvDAOIsConnected(connection))
            return connection.Database->Property(propertyName);
    } catch (...) { // a missing property reads as the caller's default
    }
    return defaultValue;
}

bool KvDAOSetDBProperty(const KvDAOConnection& connection, const QString& propertyName,
                        const Value& value, int propertyType) {
    if (!KvDAOIsConnected(connection))
        return false;
    dao::Database& db = *connection.Database;
    try {
        // Setting comes first. Any failure falls through to CreateProperty, so propertyType
        // matters only when the property is created.
        db.SetProperty(propertyName, value);
        return true;
    } catch (...) { // most likely a property the database does not have yet
    }
    try {
        db.CreateProperty(propertyName, propertyType, value);
        return true;
    } catch (...) {
        // A failed create gives false, with no box.
        return false;
    }
}

} // namespace kv

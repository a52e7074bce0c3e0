#pragma once
// The one way the system reaches its database: a connection record over the engine's
// default workspace, and a small fixed set of operations on it. Every failure is
// reported to the user in this module's own boxes and comes back as an empty result or
// false; nothing is thrown to the caller.

#include "Dao.h"
#include "Value.h"

#include <QString>
#include <memory>
#include <optional>

namespace kv {

// Connection kinds.
enum : qint32 {
    kvDAOKindNone = 0,
    kvDAOKindJet = 1,
    kvDAOKindODBC = 2,      // through a named data source
    kvDAOKindSQLServer = 3, // to a SQL Server without a data source
};

struct KvDAOConnection {
    dao::Workspace* Workspace = nullptr; // the engine's default workspace; owned by the engine
    std::shared_ptr<dao::Database> Database;
    qint32 Kind = kvDAOKindNone;
    Value DatabaseFile = Value::null();
    Value JetPassword = Value::null();
    Value DSN = Value::null();
    Value Server = Value::null();
    Value DatabaseName = Value::null();
    Value UserID = Value::null();
    Value Password = Value::null();
    bool Trusted = false;
    qint32 RecordsetCount = 0;
};

// The optional arguments of KvDAOOpenConnection. An argument left out (nullopt) and one
// given as Null both count as "not given".
struct KvDAOOpenArgs {
    std::optional<Value> JetFile = std::nullopt;
    std::optional<Value> DSN = std::nullopt;
    std::optional<Value> Server = std::nullopt;
    std::optional<Value> DatabaseName = std::nullopt;
    std::optional<Value> UserID = std::nullopt;
    std::optional<Value> Password = std::nullopt;
    std::optional<Value> JetPassword = std::nullopt;
    bool Trusted = false;
    std::optional<Value> WorkspaceHint =
        std::nullopt; // accepted for callers' sake; the default workspace is used
};

KvDAOConnection KvDAONewConnection();
QString KvDAOConnectionKindName(qint32 kind, bool shortForm = false);

// Kind 1 retries a refused open ten times, 333 ms apart, and shows one box at the end;
// kinds 2 and 3 try once. On failure the record's Database is empty.
KvDAOConnection KvDAOOpenConnection(qint16 kind, const KvDAOOpenArgs& args = {});
void KvDAOCloseConnection(KvDAOConnection& connection, bool keepRecord = false);
bool KvDAOIsConnected(const KvDAOConnection& connection);
std::shared_ptr<dao::Database> KvDAOGetDatabase(const KvDAOConnection& connection);

// The connect strings of the ODBC kinds, exactly as they are handed to the engine.
QString KvDAOConnectStringDSN(const KvDAOOpenArgs& args);
QString KvDAOConnectStringSQLServer(const KvDAOOpenArgs& args, const QString& computerName);

// Seconds the engine waits for an ODBC login; 5 until set.
Value LoginTimeout();
void SetLoginTimeout(const Value& seconds);

std::unique_ptr<dao::Recordset> KvDAOGetRecordsetRO(KvDAOConnection& connection, const QString& sql,
                                                    int type = dao::dbOpenDynaset,
                                                    bool showErrors = true);
std::unique_ptr<dao::Recordset> KvDAOGetRecordsetRW(KvDAOConnection& connection, const QString& sql,
                                                    int type = dao::dbOpenDynaset,
                                                    bool showErrors = true);
std::unique_ptr<dao::Recordset> KvDAOGetRecordsetAppendOnly(KvDAOConnection& connection,
                                                            const QString& sql);
bool KvDAORecordsetIsValid(const dao::Recordset* recordset, bool needRows = false);

bool KvDAOExecuteSQL(const KvDAOConnection& connection, const QString& sql);

bool KvDAOBeginTrans(const KvDAOConnection& connection);
bool KvDAOCommitTrans(const KvDAOConnection& connection);
bool KvDAORollback(const KvDAOConnection& connection);

bool DBCheckTBLExist(const KvDAOConnection& connection, const QString& tableName);

Value KvDAOGetDBProperty(const KvDAOConnection& connection, const QString& propertyName,
                         const Value& defaultValue = Value::null());
// Creates the property with the given type when the database does not have it yet.
bool KvDAOSetDBProperty(const KvDAOConnection& connection, const QString& propertyName,
                        const Value& value, int propertyType = dao::dbText);

// Closes a recordset or database, whatever state it is in; the caller drops it.
template <class Object> void KvDAOCloseObject(Object& object) {
    if (!object)
        return;
    try {
        object->Close();
    } catch (...) { // closing is best effort by design
    }
}

// The engine's error box: caption from the caller, Yes shows the engine's error list.
void KvDAOShowError(const dao::EngineError& error, const QString& caption);
void KvDAODebugListErrors();

} // namespace kv

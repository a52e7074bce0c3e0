#pragma once
// The seam between the engine's objects and the stores behind them. A backend opens
// databases for the connect strings it handles; the workspace drives their transactions.
// The embedded file store is one backend; a server store over ODBC plugs in beside it.

#include "Dao.h"

#include <functional>
#include <memory>
#include <optional>

namespace dao::detail {

class DatabaseImpl : public Database {
public:
    // What every store answers alike. A closed database answers 3420. The built-in
    // properties (Name, Connect, Updatable, Transactions) come first; the others live in
    // the store's properties table, where a built-in one cannot be set (3270) and a name
    // is made once (3367).
    int RecordsAffected() const final { return recordsAffected_; }
    Value Property(const QString& name) const final;
    void SetProperty(const QString& name, const Value& v) final;
    void CreateProperty(const QString& name, int type, const Value& v) final;

    virtual void beginTrans() = 0;
    virtual void commitTrans() = 0;
    virtual void rollback() = 0;
    // How long a statement waits for another process's lock (milliseconds).
    virtual void setLockTimeoutMs(int ms) = 0;

protected:
    // The kinds of recordset every store opens; 3001 for any other.
    static void checkRecordsetType(int type);

    virtual bool readOnly() const = 0;
    // The properties table: a property's value (none when it is not there); a new value
    // (false when there is no such row); a new row, the table made on first use (3022 when
    // the name is there).
    virtual std::optional<Value> storedProperty(const QString& name) const = 0;
    virtual bool storeProperty(const QString& name, const Value& v) = 0;
    virtual void addStoredProperty(const QString& name, int type, const Value& v) = 0;

    int recordsAffected_ = 0;
};

struct OpenRequest {
    QString name;    // file path, or empty for ODBC
    int options = 0; // OpenDatabase options
    bool readOnly = false;
    QString connect;     // ";pwd=…" or "ODBC;…"
    bool create = false; // make a new file (CreateDatabase)
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual bool handles(const OpenRequest& request) const = 0;
    virtual std::shared_ptr<DatabaseImpl> open(const OpenRequest& request) = 0;
};

// The backends in the order they are asked; the first that handles a request opens it.
// A backend registered later is asked before the built-in ones.
void registerBackend(std::shared_ptr<Backend> backend);
std::shared_ptr<DatabaseImpl> openThroughBackends(const OpenRequest& request);

// The value of key in a "KEY=value;…" connect string, case-insensitively; empty if absent.
QString connectValue(const QString& connect, const QString& key);

std::shared_ptr<Backend> makeFileBackend();
std::shared_ptr<Backend> makeOdbcBackend();

} // namespace dao::detail

#pragma once
// The seam between the engine's objects and the stores behind them. A backend opens
// databases for the connect strings it handles; the workspace drives their transactions.
// The embedded file store is one backend; a server store over ODBC plugs in beside it.

#include "Dao.h"

#include <functional>
#include <memory>

namespace dao::detail {

class DatabaseImpl : public Database {
public:
    virtual void beginTrans() = 0;
    virtual void commitTrans() = 0;
    virtual void rollback() = 0;
    // How long a statement waits for another process's lock (milliseconds).
    virtual void setLockTimeoutMs(int ms) = 0;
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

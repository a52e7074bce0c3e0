/*
 * Declares the DatabaseImpl for a database reached through ODBC, built on one OdbcSession that it
 * shares with anyone else holding the pointer. Its overrides cover statements, recordsets, schema
 * names, transactions and stored properties, and makeOdbcBackend hands out the matching Backend.
 */
#pragma once
// A database on a server, reached through ODBC ("ODBC;DSN=…" or "ODBC;Driver=…;Server=…").

#include "Backend.h"
#include "OdbcChanges.h"
#include "OdbcSession.h"

namespace dao::detail {

class OdbcDatabase : public DatabaseImpl {
public:
    explicit OdbcDatabase(std::shared_ptr<OdbcSession> session);
    ~OdbcDatabase() override;

    QString Name() const override;
    QString Connect() const override;
    void Execute(const QString& jetSql, int options = 0) override;
    std::unique_ptr<Recordset> OpenRecordset(const QString& jetSql, int type = dbOpenDynaset,
                                             int options = 0) override;
    QStringList TableDefNames() const override;
    QStringList QueryDefNames() const override;
    void Close() override;
    bool isOpen() const override;
    quint64 ChangeCounter() const override;

    void beginTrans() override;
    void commitTrans() override;
    void rollback() override;
    void setLockTimeoutMs(int ms) override;

protected:
    bool readOnly() const override;
    std::optional<Value> storedProperty(const QString& name) const override;
    bool storeProperty(const QString& name, const Value& v) override;
    void addStoredProperty(const QString& name, int type, const Value& v) override;

private:
    // Shared ownership: the session stays alive while any other holder keeps it, even after this
    // object is destroyed.
    std::shared_ptr<OdbcSession> s_;
    // Mutable, so const members such as ChangeCounter may update it.
    mutable ChangeListener changes_;
};

std::shared_ptr<Backend> makeOdbcBackend();

} // namespace dao::detail

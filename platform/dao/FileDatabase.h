#pragma once
// A database in an encrypted data file.

#include "Backend.h"
#include "Connection.h"

namespace dao::detail {

class FileDatabase : public DatabaseImpl {
public:
    FileDatabase(std::shared_ptr<Connection> connection, QString connect);
    ~FileDatabase() override;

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
    std::shared_ptr<Connection> c_;
    QString connect_;
    mutable quint64 changeCounter_ = 0;
};

// Opens (or, with request.create, makes) the file; raises Jet's errors for a missing,
// locked, foreign or wrongly keyed file.
std::shared_ptr<Connection> openDataFile(const OpenRequest& request);

// How long a statement waits for another process's lock before it fails (milliseconds).
int lockTimeoutMs();
void setLockTimeoutMs(int ms);

} // namespace dao::detail

#pragma once
// One connection to a database server through the ODBC driver manager: statements run as
// text, results come back as text cells, and every failure of the driver becomes the Jet
// error it means, with the driver's own messages ahead of it in the errors collection.
//
// A connection the server dropped (restart, network) is made again at the next call
// outside a transaction, so that the caller's retry of a failed call can succeed once the
// server is back.

#include <QHash>
#include <QString>
#include <optional>
#include <vector>

namespace dao::detail {

struct ResultColumn {
    QString label;
    int sqlType = 0;    // SQL_* type the driver reports
    QString baseTable;  // the table or view the column is read from; empty for expressions
    QString baseColumn; // its name there
};

using Cells = std::vector<std::optional<QString>>; // a row; nullopt for NULL

struct Result {
    std::vector<ResultColumn> columns;
    std::vector<Cells> rows;
};

class OdbcLink {
public:
    // driverConnect: the driver manager's connect string; source: the DSN or server named
    // in the connect string, for the connection error's text.
    OdbcLink(QString driverConnect, QString source);
    ~OdbcLink();
    OdbcLink(const OdbcLink&) = delete;
    OdbcLink& operator=(const OdbcLink&) = delete;

    // Raises 3151 with the driver's messages when the server cannot be reached or refuses.
    void connect(int loginTimeoutSeconds);
    bool isOpen() const { return open_; }
    void close();

    // Raise 3420 once closed, 3146 (and the driver's messages) on a lost connection.
    Result query(const QString& sql);
    qint64 exec(const QString& sql); // rows changed

    bool inTransaction() const { return inTransaction_; }
    void begin();
    void commit();
    void rollback();

    // Bumped by every change made through this connection.
    quint64 stamp() const { return stamp_; }
    void touch() { ++stamp_; }

    const QString& source() const { return source_; }

    // For statements kept on the connection (OdbcPrepared): the connection handle, made
    // anew after a lost connection (raising 3146 when that fails), and the number of the
    // connection made last, which changes whenever the handles of the old one are gone.
    void* connection();
    quint64 generation() const { return generation_; }
    // Raises the Jet error of a failed call on the handle; a statement handle is freed.
    [[noreturn]] void fail(short handleType, void* handle, const QString& sql);

private:
    void ensureConnected();
    void* newStatement();
    void dropHandles();

    QString driverConnect_;
    QString source_;
    int loginTimeout_ = 5;
    void* env_ = nullptr;
    void* dbc_ = nullptr;
    bool open_ = false;
    bool broken_ = false;
    bool inTransaction_ = false;
    quint64 stamp_ = 0;
    quint64 generation_ = 0;
};

// The driver manager's connect string for an "ODBC;…" connect string: the kind without a
// DSN names the server's driver, the server may carry its port ("host:port" or
// "host,port"), and an empty user and password leave the login to the data source or the
// driver's own credential store. source is set to the DSN or server.
QString driverConnectString(const QString& odbcConnect, QString* source);

} // namespace dao::detail

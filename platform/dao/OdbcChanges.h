#pragma once
// Hears the server tell of changes other connections commit. The schema's triggers send a
// notification on the channel "kv_changes" for every statement that changes a table, with
// the sending connection's process id; the server delivers it when that transaction
// commits. ODBC has no way to receive notifications, so a second, idle connection made with
// the server's own client library listens for them.

#include <QString>

struct pg_conn;

namespace dao::detail {

class OdbcLink;

class ChangeListener {
public:
    ChangeListener() = default;
    ~ChangeListener();
    ChangeListener(const ChangeListener&) = delete;
    ChangeListener& operator=(const ChangeListener&) = delete;

    // The count of changes committed by other connections that were heard so far. The
    // first call starts listening, over the server, database and user of link; password
    // is the connect string's, when it gave one. A listener that cannot connect or has
    // lost its connection tries again at the next call and, until then, reports no change.
    quint64 poll(OdbcLink& link, const QString& password);

private:
    bool start(OdbcLink& link, const QString& password);
    void stop();

    pg_conn* conn_ = nullptr;
    QString ownPid_; // the ODBC connection's server process: its own changes are not counted
    quint64 count_ = 0;
};

} // namespace dao::detail

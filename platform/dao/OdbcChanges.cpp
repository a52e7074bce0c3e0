/*
 * Runs the change listener over its own libpq connection: poll opens it on first use by asking the
 * ODBC link which server address, port, database, user and backend process it uses, then issues
 * LISTEN, and each later poll drains waiting notifications into count_. Each failure path calls
 * stop, so conn_ is either null or a connection whose LISTEN succeeded. The destructor also calls
 * stop, so the connection never outlives the listener.
 */
#include "OdbcChanges.h"

#include "Dao.h"
#include "OdbcLink.h"

#include <libpq-fe.h>

namespace dao::detail {

ChangeListener::~ChangeListener() {
    stop();
}

void ChangeListener::stop() {
    if (conn_)
        PQfinish(conn_);
    conn_ = nullptr;
}

bool ChangeListener::start(OdbcLink& link, const QString& password) {
    const Result where = link.query(QStringLiteral(
        "SELECT host(inet_server_addr()), inet_server_port(), current_database(), current_user, "
        "pg_backend_pid()"));
    if (where.rows.empty() || !where.rows[0][0] || !where.rows[0][1])
        return false; // reached through a local socket the listener does not know
    const Cells& w = where.rows[0];
    // Kept as text, because a notification's payload arrives as text and is compared with it as it
    // stands.
    ownPid_ = w[4].value_or(QString());
    const QByteArray host = w[0]->toUtf8(), port = w[1]->toUtf8(),
                     db = w[2].value_or(QString()).toUtf8(),
                     user = w[3].value_or(QString()).toUtf8(), pwd = password.toUtf8();
    // When there is no password, the key list ends at its seventh entry, so libpq reads only the
    // first six pairs and the unused password value is ignored.
    const char* keys[] = {"host",
                          "port",
                          "dbname",
                          "user",
                          "connect_timeout",
                          "application_name",
                          password.isEmpty() ? nullptr : "password",
                          nullptr};
    const char* values[] = {
        host.constData(),         port.constData(), db.constData(), user.constData(), "5",
        "kestal change listener", pwd.constData(),  nullptr};
    // expand_dbname is 0, so a database name is taken literally and never read as a connection
    // string.
    conn_ = PQconnectdbParams(keys, values, 0);
    if (PQstatus(conn_) != CONNECTION_OK) {
        stop();
        return false;
    }
    PGresult* r = PQexec(conn_, "LISTEN kv_changes");
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
    PQclear(r);
    if (!ok)
        stop();
    return ok;
}

quint64 ChangeListener::poll(OdbcLink& link, const QString& password) {
    if (!conn_) {
        try {
            if (!start(link, password))
                return count_;
        } catch (const DaoError&) { // the server is away: the next statement reports it
            return count_;
        }
    }
    if (!PQconsumeInput(conn_)) { // the server went away; listen again next time
        stop();
        ++count_; // changes may have been missed meanwhile: read again to be sure
        return count_;
    }
    // Notifications whose payload matches ownPid_ come from this program's own ODBC connection and
    // are skipped.
    while (PGnotify* n = PQnotifies(conn_)) {
        if (QString::fromUtf8(n->extra) != ownPid_)
            ++count_;
        PQfreemem(n);
    }
    return count_;
}

} // namespace dao::detail

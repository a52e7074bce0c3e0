/*
 * Holds one ODBC environment and connection for OdbcLink, runs statements given as text, and turns
 * every driver failure into a Jet error that follows the driver's diagnostics in the engine's
 * errors. query and exec each take a fresh statement from newStatement, which goes through
 * ensureConnected, so a connection that fail marked broken is made again before the next call
 * unless a transaction was open. fail reads the diagnostics, decides whether the connection was
 * lost, and raises. driverConnectString rewrites an "ODBC;" connect string for the driver manager.
 */
#include "OdbcLink.h"

#include "JetErrors.h"

#include <QRegularExpression>
#include <sql.h>
#include <sqlext.h>

namespace dao::detail {

namespace {

// The casts between SQLWCHAR and char16_t buffers below are only sound when the two types have the
// same size.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "the driver manager speaks UTF-16");

// The driver names the kind that reaches a server without a DSN. The platform's server
// driver is not here; PostgreSQL's Unicode driver, as its package registers it, stands in.
const char* const kServerDriver = "PostgreSQL Unicode";

const SQLWCHAR* wide(const QString& s) {
    return reinterpret_cast<const SQLWCHAR*>(s.utf16());
}

struct Diagnostic {
    QString state;
    int native = 0;
    QString message;
};

// Reads the records numbered from 1 until SQLGetDiagRecW stops succeeding, so the list is empty
// when the driver left none.
std::vector<Diagnostic> diagnostics(SQLSMALLINT type, SQLHANDLE handle) {
    std::vector<Diagnostic> list;
    for (SQLSMALLINT i = 1;; ++i) {
        SQLWCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLWCHAR message[1024];
        SQLSMALLINT length = 0;
        const SQLRETURN rc =
            SQLGetDiagRecW(type, handle, i, state, &native, message, 1024, &length);
        if (!SQL_SUCCEEDED(rc))
            break;
        list.push_back(
            {QString::fromUtf16(reinterpret_cast<const char16_t*>(state), 5), native,
             QString::fromUtf16(reinterpret_cast<const char16_t*>(message), qMin<int>(length, 1023))
                 .trimmed()});
    }
    return list;
}

// Class 08 marks a connection exception; states beginning with 57P are also taken as a dropped
// connection.
bool connectionLost(const QString& state) {
    return state.startsWith(QLatin1String("08")) || state.startsWith(QLatin1String("57P"));
}

// The Jet error a server's refusal means, by its SQLSTATE; 3146 for everything the program
// can only retry or report.
int jetNumber(const QString& state) {
    static const QHash<QString, int> exact = {
        {QStringLiteral("23505"), err::DuplicateValue},
        {QStringLiteral("23503"), 3201},
        {QStringLiteral("23502"), 3314},
        {QStringLiteral("23514"), 3317},
        {QStringLiteral("42601"), err::ParameterProblem}, // syntax error
        {QStringLiteral("42703"), err::ItemNotFound},     // unknown column
        {QStringLiteral("42P01"), err::NoSuchTable},
        {QStringLiteral("42804"), err::QueryProblem}, // datatype mismatch
        {QStringLiteral("42883"), err::QueryProblem}, // no such operator or function
        {QStringLiteral("55P03"), err::FileLocked},
        {QStringLiteral("25006"), err::ReadOnly},
    };
    const auto it = exact.constFind(state);
    if (it != exact.constEnd())
        return *it;
    if (state.startsWith(QLatin1String("22"))) // a value the column's type cannot hold
        return err::WrongParameterType;
    return err::OdbcCallFailed;
}

// Replaces the engine's error list with each diagnostic, in driver order and with ODBC as source,
// followed by the Jet error with DAO.Database as source, and then throws that Jet error.
[[noreturn]] void raiseWith(const std::vector<Diagnostic>& list, int number,
                            const QString& description) {
    Engine& engine = Engine::instance();
    engine.clearErrors();
    for (const Diagnostic& d : list)
        engine.appendError(
            {d.native, QStringLiteral("[%1] %2").arg(d.state, d.message), QStringLiteral("ODBC")});
    engine.appendError({number, description, QStringLiteral("DAO.Database")});
    throw DaoError(number, description);
}

QString jetDescription(int number, const std::vector<Diagnostic>& list, const QString& sql) {
    switch (number) {
    case err::QueryProblem:
    case err::ItemNotFound:
    case err::ParameterProblem:
    case err::WrongParameterType:
    case err::OdbcCallFailed:
        return jetErrorText(number, sql.simplified());
    case 3201:
    case 3314:
    case 3317:
        // The server's message names the table or column; Jet's text wants just that.
        return jetErrorText(number, list.empty() ? QString() : list.front().message);
    default:
        return jetErrorText(number);
    }
}

} // namespace

OdbcLink::OdbcLink(QString driverConnect, QString source)
    : driverConnect_(std::move(driverConnect)), source_(std::move(source)) {}

OdbcLink::~OdbcLink() {
    close();
}

// The generation is bumped even when there are no handles, so an OdbcPrepared from an older
// generation never frees a statement that died here. The null checks make a second call harmless.
void OdbcLink::dropHandles() {
    ++generation_;
    if (dbc_) {
        SQLDisconnect(dbc_);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
        dbc_ = nullptr;
    }
    if (env_) {
        SQLFreeHandle(SQL_HANDLE_ENV, env_);
        env_ = nullptr;
    }
}

// The timeout is stored first so that ensureConnected can reconnect with the same value. The old
// handles are dropped before new ones are allocated.
void OdbcLink::connect(int loginTimeoutSeconds) {
    loginTimeout_ = loginTimeoutSeconds;
    dropHandles();
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_);
    SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_);
    if (loginTimeout_ > 0) {
        // ODBC passes an integer attribute in its pointer argument.
        SQLSetConnectAttr(dbc_, SQL_ATTR_LOGIN_TIMEOUT,
                          // NOLINTNEXTLINE(performance-no-int-to-ptr)
                          reinterpret_cast<SQLPOINTER>(SQLULEN(loginTimeout_)), 0);
    }
    const SQLRETURN rc =
        SQLDriverConnectW(dbc_, nullptr, const_cast<SQLWCHAR*>(wide(driverConnect_)), SQL_NTS,
                          nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc)) {
        // These are read before dropHandles, because freeing the connection handle discards its
        // records.
        const std::vector<Diagnostic> list = diagnostics(SQL_HANDLE_DBC, dbc_);
        dropHandles();
        open_ = false;
        raiseWith(list, err::NotAvailable, jetErrorText(err::NotAvailable, source_));
    }
    // Both flags are set before the exec below, because exec goes through ensureConnected, which
    // raises ObjectClosed while open_ is false.
    open_ = true;
    broken_ = false;
    // Literals are written with standard quoting and dates read back in ISO order, whatever
    // the server's or the database's defaults.
    exec(QStringLiteral("SET standard_conforming_strings = on; SET DateStyle = 'ISO, YMD'"));
}

void OdbcLink::close() {
    dropHandles();
    open_ = false;
    inTransaction_ = false;
}

// A closed link raises ObjectClosed, a healthy one returns at once, and only a broken one outside
// a transaction reconnects.
void OdbcLink::ensureConnected() {
    if (!open_)
        raise(err::ObjectClosed);
    if (!broken_)
        return;
    if (inTransaction_) // the transaction died with the connection
        raiseWith({}, err::OdbcCallFailed, jetErrorText(err::OdbcCallFailed));
    try {
        connect(loginTimeout_);
    } catch (const DaoError& e) {
        // connect's failure path cleared open_. It is set back so that the link stays open and
        // broken, and the next call tries the connection again.
        open_ = true; // still ours to retry
        broken_ = true;
        // The NotAvailable entry is removed and OdbcCallFailed goes last, so a lost server reads
        // like any failed call instead of a refused first login.
        QList<EngineError> kept = Engine::instance().Errors();
        Engine& engine = Engine::instance();
        engine.clearErrors();
        for (const EngineError& x : kept)
            if (x.number != err::NotAvailable)
                engine.appendError(x);
        engine.appendError({err::OdbcCallFailed, jetErrorText(err::OdbcCallFailed),
                            QStringLiteral("DAO.Database")});
        throw DaoError(err::OdbcCallFailed, jetErrorText(err::OdbcCallFailed));
    }
}

void* OdbcLink::connection() {
    ensureConnected();
    return dbc_;
}

void* OdbcLink::newStatement() {
    ensureConnected();
    SQLHSTMT st = nullptr;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &st)))
        fail(SQL_HANDLE_DBC, dbc_, QString());
    return st;
}

// The diagnostics are read before the statement handle is freed, since they belong to it. A lost
// connection is recognised by the first record's state, or else by asking the driver whether the
// connection is dead. Either way broken_ is set, so the next call reconnects.
void OdbcLink::fail(short handleType, void* handle, const QString& sql) {
    const std::vector<Diagnostic> list = diagnostics(handleType, handle);
    if (handleType == SQL_HANDLE_STMT)
        SQLFreeHandle(SQL_HANDLE_STMT, handle);
    bool lost = !list.empty() && connectionLost(list.front().state);
    if (!lost) {
        SQLUINTEGER dead = SQL_CD_FALSE;
        if (SQL_SUCCEEDED(SQLGetConnectAttr(dbc_, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr)))
            lost = dead == SQL_CD_TRUE;
    }
    if (lost) {
        broken_ = true;
        if (inTransaction_) // the server rolled it back; the workspace's Rollback only ends it
            inTransaction_ = false;
        raiseWith(list, err::OdbcCallFailed, jetErrorText(err::OdbcCallFailed));
    }
    const int number = list.empty() ? err::OdbcCallFailed : jetNumber(list.front().state);
    raiseWith(list, number, jetDescription(number, list, sql));
}

// Reads the whole result into memory: each column's label, base table, base column and concise
// type, then every row as text, with NULL as nullopt.
Result OdbcLink::query(const QString& sql) {
    SQLHSTMT st = newStatement();
    if (!SQL_SUCCEEDED(SQLExecDirectW(st, const_cast<SQLWCHAR*>(wide(sql)), SQL_NTS)))
        fail(SQL_HANDLE_STMT, st, sql);
    Result r;
    SQLSMALLINT n = 0;
    SQLNumResultCols(st, &n);
    r.columns.resize(size_t(n));
    for (SQLSMALLINT c = 1; c <= n; ++c) {
        ResultColumn& col = r.columns[size_t(c - 1)];
        SQLWCHAR text[256];
        SQLSMALLINT len = 0;
        SQLLEN number = 0;
        // len comes back in bytes. The text is capped at 255 characters, so a longer name is cut
        // instead of being read past the 256-character buffer.
        auto attribute = [&](SQLUSMALLINT field) {
            len = 0;
            SQLColAttributeW(st, SQLUSMALLINT(c), field, text, sizeof text, &len, &number);
            return QString::fromUtf16(reinterpret_cast<const char16_t*>(text),
                                      qMin<int>(len / int(sizeof(SQLWCHAR)), 255));
        };
        col.label = attribute(SQL_DESC_LABEL);
        col.baseTable = attribute(SQL_DESC_BASE_TABLE_NAME);
        col.baseColumn = attribute(SQL_DESC_BASE_COLUMN_NAME);
        SQLColAttributeW(st, SQLUSMALLINT(c), SQL_DESC_CONCISE_TYPE, nullptr, 0, nullptr, &number);
        col.sqlType = int(number);
    }
    std::vector<char16_t> buffer(2048);
    SQLRETURN rc;
    // A statement with no result columns returns an empty Result without fetching; rc is only read
    // when n is positive.
    while (n > 0 && SQL_SUCCEEDED(rc = SQLFetch(st))) {
        Cells row(static_cast<size_t>(n));
        for (SQLSMALLINT c = 1; c <= n; ++c) {
            QString value;
            bool null = false;
            // A long value arrives in pieces. Each SQLGetData call returns up to 2047 characters,
            // keeping one place for the terminator, and returns SQL_SUCCESS_WITH_INFO while more
            // remains.
            for (;;) {
                SQLLEN ind = 0;
                const SQLRETURN g = SQLGetData(st, SQLUSMALLINT(c), SQL_C_WCHAR, buffer.data(),
                                               SQLLEN(buffer.size() * sizeof(char16_t)), &ind);
                if (g == SQL_NO_DATA)
                    break;
                if (!SQL_SUCCEEDED(g))
                    fail(SQL_HANDLE_STMT, st, sql);
                if (ind == SQL_NULL_DATA) {
                    null = true;
                    break;
                }
                const qsizetype room = qsizetype(buffer.size()) - 1;
                // ind holds the bytes still left. For a 5000-character value: ind 10000 gives 2047
                // characters, then ind 5906 gives 2047, then ind 1812 gives 906 with SQL_SUCCESS,
                // 5000 in all.
                const qsizetype got = (ind == SQL_NO_TOTAL || ind / 2 > room) ? room : ind / 2;
                value.append(QStringView(buffer.data(), got));
                if (g == SQL_SUCCESS)
                    break;
            }
            if (!null)
                row[size_t(c - 1)] = value.isNull() ? QString(QLatin1String("")) : value;
        }
        r.rows.push_back(std::move(row));
    }
    if (n > 0 && rc != SQL_NO_DATA)
        fail(SQL_HANDLE_STMT, st, sql);
    SQLFreeHandle(SQL_HANDLE_STMT, st);
    return r;
}

// Returns the driver's row count. SQL_NO_DATA, as from a searched update that matched nothing,
// counts as success, and a negative count, meaning unknown, becomes 0.
qint64 OdbcLink::exec(const QString& sql) {
    SQLHSTMT st = newStatement();
    const SQLRETURN rc = SQLExecDirectW(st, const_cast<SQLWCHAR*>(wide(sql)), SQL_NTS);
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA)
        fail(SQL_HANDLE_STMT, st, sql);
    SQLLEN changed = 0;
    SQLRowCount(st, &changed);
    SQLFreeHandle(SQL_HANDLE_STMT, st);
    return changed < 0 ? 0 : changed;
}

void OdbcLink::begin() {
    ensureConnected();
    if (!SQL_SUCCEEDED(SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT,
                                         reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0)))
        fail(SQL_HANDLE_DBC, dbc_, QString());
    inTransaction_ = true;
}

void OdbcLink::commit() {
    // Outside a transaction commit does nothing, unless fail dropped a transaction along with the
    // connection; that case is reported as a failed call.
    if (!inTransaction_) {
        if (broken_) // lost with the connection: it was not committed
            raiseWith({}, err::OdbcCallFailed, jetErrorText(err::OdbcCallFailed));
        return;
    }
    const SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_COMMIT);
    if (!SQL_SUCCEEDED(rc)) {
        // These are read first, because the rollback below would replace the records. A failed
        // commit is rolled back and autocommit restored, so the link leaves the transaction either
        // way.
        const std::vector<Diagnostic> list = diagnostics(SQL_HANDLE_DBC, dbc_);
        SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_ROLLBACK);
        SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT,
                          reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
        inTransaction_ = false;
        broken_ = broken_ || (!list.empty() && connectionLost(list.front().state));
        raiseWith(list, err::OdbcCallFailed, jetErrorText(err::OdbcCallFailed));
    }
    SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON),
                      0);
    inTransaction_ = false;
    // The new stamp makes OdbcRowSet pages stamped earlier be read again.
    touch();
}

void OdbcLink::rollback() {
    // dbc_ may be null after close or a failed reconnect. The stamp is bumped even when no
    // transaction was open.
    if (inTransaction_ && dbc_) {
        SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_ROLLBACK);
        SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT,
                          reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
    }
    inTransaction_ = false;
    touch();
}

// Example: "ODBC;Driver={SQL Server};Server=host,1433;UID=;PWD=" gives
// "Driver={…};Port=1433;Server=host;", with kServerDriver inside the braces, and sets source to
// "host,1433".
QString driverConnectString(const QString& odbcConnect, QString* source) {
    QString rest = odbcConnect.trimmed();
    if (rest.startsWith(QLatin1String("ODBC;"), Qt::CaseInsensitive))
        rest = rest.mid(5);
    QStringList out;
    QString dsn, server;
    for (const QString& part : rest.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        // Parts with no '=' or with an empty key are dropped. The key is trimmed and the value
        // kept as written.
        if (eq <= 0)
            continue;
        const QString key = part.left(eq).trimmed();
        QString value = part.mid(eq + 1);
        const auto is = [&](const char* k) {
            return key.compare(QLatin1String(k), Qt::CaseInsensitive) == 0;
        };
        if (is("DSN")) {
            if (value.isEmpty() || value == QLatin1String("''"))
                continue;
            dsn = value;
            continue;
        } else if (is("Driver")) {
            if (value.compare(QLatin1String("{SQL Server}"), Qt::CaseInsensitive) == 0)
                value = QStringLiteral("{%1}").arg(QLatin1String(kServerDriver));
        } else if (is("Server")) {
            // The last ':' or ',' splits off the port; one at position 0 leaves the value whole.
            const qsizetype sep = value.lastIndexOf(QRegularExpression(QStringLiteral("[:,]")));
            server = value;
            if (sep > 0) {
                out << QStringLiteral("Port=") + value.mid(sep + 1);
                value = value.left(sep);
            }
        } else if (is("WSID") || ((is("UID") || is("PWD")) && value.isEmpty())) {
            // The computer's name is for the server's logs and this driver has no slot for
            // it; an empty login leaves the data source's or the driver's credential store's.
            continue;
        }
        out << key + QLatin1Char('=') + value;
    }
    if (!dsn.isEmpty())
        out.prepend(QStringLiteral("DSN=") + dsn);
    if (source)
        *source = dsn.isEmpty() ? server : dsn;
    return out.join(QLatin1Char(';')) + QLatin1Char(';');
}

} // namespace dao::detail

/*
 * KvDAOOpenConnection chooses openJet or openOdbc by kind once that kind's required arguments are
 * given. Each fills a KvDAOConnection over workspace 0 of the engine instance. The recordset
 * openers go through openRecordset, which retries failed ODBC calls and counts each successful
 * open on the record. The login timeout is a single process-wide Value that stays Empty until
 * SetLoginTimeout, and openOdbc applies it to the engine before every ODBC open.
 */
#include "mdlKvLDAOUtils.h"

#include "KvDAOCaught.h"
#include "SystemInfo.h"

#include <QThread>

namespace kv {

namespace {

// This counts every try, the first included, so a file that is always refused costs nine pauses,
// about three seconds.
constexpr int JetOpenAttempts = 10;
constexpr unsigned long JetOpenPauseMs = 333;
// Only the ODBC-call-failed error earns another try at opening a recordset.
constexpr int RecordsetOpenAttempts = 3;
// Seconds used while the setting is still Empty.
constexpr int DefaultLoginTimeout = 5;

// A function-local static, created on first use and shared by LoginTimeout and SetLoginTimeout.
Value& loginTimeoutSetting() {
    static Value setting; // Empty until set
    return setting;
}

// Both nullopt and Null mean not given; an Empty value counts as given.
bool given(const std::optional<Value>& v) {
    return v.has_value() && !v->isNull();
}

// Arguments that were not given are stored in the record as Null.
Value givenOrNull(const std::optional<Value>& v) {
    return given(v) ? *v : Value::null();
}

// The user part shared by both ODBC connect strings.
QString odbcUserPart(const KvDAOOpenArgs& args) {
    // A trusted login drops any user and password and sends empty UID and PWD keys.
    if (args.Trusted)
        return QStringLiteral("UID=;PWD=;");
    QString part;
    // An omitted user or password adds no key at all; only the password is trimmed.
    if (given(args.UserID))
        part += QStringLiteral("UID=") + args.UserID->toText() + QLatin1Char(';');
    if (given(args.Password))
        part += QStringLiteral("PWD=") + args.Password->toText().trimmed() + QLatin1Char(';');
    return part;
}

int effectiveLoginTimeout() {
    const Value& v = loginTimeoutSetting();
    // Only an Empty setting falls back to 5; any other stored value goes through toInt32.
    return v.isEmpty() ? DefaultLoginTimeout : v.toInt32();
}

KvDAOConnection openJet(const KvDAOOpenArgs& args) {
    KvDAOConnection c = KvDAONewConnection();
    dao::Workspace& ws = dao::Engine::instance().workspace(0);
    const QString file = args.JetFile->toText();
    const bool withPassword = given(args.JetPassword);
    dao::EngineError lastError;
    // The loop stops at the first successful open; the pause comes only between attempts, never
    // after the last one.
    for (int attempt = 1; attempt <= JetOpenAttempts; ++attempt) {
        try {
            c.Database = withPassword
                             ? ws.OpenDatabase(file, 0, false,
                                               QStringLiteral(";pwd=") + args.JetPassword->toText())
                             : ws.OpenDatabase(file);
            break;
        } catch (...) {
            // Only the last failure is kept, so the single box shows the last refusal.
            lastError = caughtEngineError();
        }
        if (attempt < JetOpenAttempts)
            QThread::msleep(JetOpenPauseMs);
    }
    // The workspace is recorded even when the open failed.
    c.Workspace = &ws;
    // After a failed open the Kind stays None and the record is not connected.
    if (!c.Database) {
        KvDAOShowError(lastError, QStringLiteral("Open DAO Connection To JET"));
        return c;
    }
    c.Kind = kvDAOKindJet;
    // DatabaseFile takes the name the engine reports for the opened database, not the argument as
    // given.
    c.DatabaseFile = c.Database->Name();
    c.JetPassword = givenOrNull(args.JetPassword);
    c.UserID = givenOrNull(args.UserID);
    c.Password = givenOrNull(args.Password);
    return c;
}

// Both ODBC kinds open the same way; only the connect string and the caption differ.
KvDAOConnection openOdbc(qint32 kind, const QString& connect, const QString& caption,
                         const KvDAOOpenArgs& args) {
    KvDAOConnection c = KvDAONewConnection();
    dao::Engine& engine = dao::Engine::instance();
    dao::Workspace& ws = engine.workspace(0);
    c.Workspace = &ws;
    try {
        // The timeout is set before every open, so a new SetLoginTimeout takes effect at the next
        // connection.
        engine.setLoginTimeout(effectiveLoginTimeout());
        // The name is empty and prompting is off, so the connect string alone describes the
        // connection.
        c.Database = ws.OpenDatabase(QString(), dao::dbDriverNoPrompt, false, connect);
    } catch (...) {
        KvDAOShowError(caughtEngineError(), caption);
        c.Database.reset();
        return c;
    }
    c.Kind = kind;
    // An ODBC record keeps the DSN; a SQL Server record keeps the server and database name
    // instead.
    if (kind == kvDAOKindODBC) {
        c.DSN = givenOrNull(args.DSN);
    } else {
        c.Server = givenOrNull(args.Server);
        c.DatabaseName = givenOrNull(args.DatabaseName);
    }
    c.UserID = givenOrNull(args.UserID);
    c.Password = givenOrNull(args.Password);
    c.Trusted = args.Trusted;
    return c;
}

std::unique_ptr<dao::Recordset> openRecordset(KvDAOConnection& connection, const QString& sql,
                                              int type, bool showErrors, bool readOnly) {
    // A record that is not connected, or a blank statement, gives nullptr without any box.
    if (!KvDAOIsConnected(connection) || sql.trimmed().isEmpty())
        return nullptr;
    const bool jet = connection.Kind == kvDAOKindJet;
    int options = 0;
    // ODBC opens always add dbSeeChanges; Jet opens use only the read-only option.
    if (jet)
        options = readOnly ? dao::dbReadOnly : 0;
    else
        options = readOnly ? dao::dbSeeChanges + dao::dbReadOnly : dao::dbSeeChanges;

    // An opened recordset that KvDAORecordsetIsValid rejects is tried again without a box. Three
    // such results end in nullptr, also without a box.
    for (int attempt = 1; attempt <= RecordsetOpenAttempts; ++attempt) {
        try {
            auto rs = connection.Database->OpenRecordset(sql, type, options);
            // needRows stays false here, so an empty result still counts as valid.
            if (KvDAORecordsetIsValid(rs.get())) {
                // RecordsetCount counts successful opens; nothing in this module lowers it.
                ++connection.RecordsetCount;
                return rs;
            }
        } catch (...) {
            const dao::EngineError e = caughtEngineError();
            // The retry follows at once, with no pause.
            if (e.number == dao::err::OdbcCallFailed && attempt < RecordsetOpenAttempts)
                continue;
            if (showErrors)
                KvDAOShowError(e, QStringLiteral("Get Record Set Via DAO ( ") +
                                      (readOnly ? QStringLiteral("Read Only")
                                                : QStringLiteral("Read\\Write")) +
                                      QLatin1Char(')'));
            return nullptr;
        }
    }
    return nullptr;
}

} // namespace

KvDAOConnection KvDAONewConnection() {
    return KvDAOConnection{};
}

// Any unknown kind gives "N/A" in short form and "None" in long form.
QString KvDAOConnectionKindName(qint32 kind, bool shortForm) {
    switch (kind) {
    case kvDAOKindJet:
        return shortForm ? QStringLiteral("JET") : QStringLiteral("Jet via DAO");
    case kvDAOKindODBC:
        return shortForm ? QStringLiteral("ODBC") : QStringLiteral("ODBC (with DSN) via DAO");
    case kvDAOKindSQLServer:
        return shortForm ? QStringLiteral("SQLServer")
                         : QStringLiteral("ODBC for SQLServer via DAO");
    default:
        return shortForm ? QStringLiteral("N/A") : QStringLiteral("None");
    }
}

QString KvDAOConnectStringDSN(const KvDAOOpenArgs& args) {
    // For example, DSN "Sales", user "u" and password " p " give "ODBC;DSN=Sales;UID=u;PWD=p;".
    return QStringLiteral("ODBC;DSN=") + givenOrNull(args.DSN).toText() + QLatin1Char(';') +
           odbcUserPart(args);
}

QString KvDAOConnectStringSQLServer(const KvDAOOpenArgs& args, const QString& computerName) {
    QString s = QStringLiteral("ODBC;Driver={SQL Server};Server=") +
                givenOrNull(args.Server).toText() + QStringLiteral(";Database=") +
                givenOrNull(args.DatabaseName).toText() + QLatin1Char(';');
    // WSID is added only when a computer name is known.
    if (!computerName.isEmpty())
        s += QStringLiteral("WSID=") + computerName + QLatin1Char(';');
    return s + odbcUserPart(args) + QStringLiteral("DSN='';");
}

// When a required argument is missing, a fresh unconnected record comes back and no box is shown.
// WorkspaceHint is never read.
KvDAOConnection KvDAOOpenConnection(qint16 kind, const KvDAOOpenArgs& args) {
    switch (kind) {
    case kvDAOKindJet:
        if (given(args.JetFile))
            return openJet(args);
        break;
    case kvDAOKindODBC:
        if (given(args.DSN))
            return openOdbc(kind, KvDAOConnectStringDSN(args),
                            QStringLiteral("Open DAO Connection To ODBC"), args);
        break;
    case kvDAOKindSQLServer:
        if (given(args.Server) && given(args.DatabaseName))
            return openOdbc(kind, KvDAOConnectStringSQLServer(args, computerName().toText()),
                            QStringLiteral("Open DAO Connection To SQLServer"), args);
        break;
    default:
        break;
    }
    return KvDAONewConnection();
}

void KvDAOCloseConnection(KvDAOConnection& connection, bool keepRecord) {
    // Errors while closing are swallowed by KvDAOCloseObject.
    KvDAOCloseObject(connection.Database);
    // A kept record keeps what it was opened with, but never a closed database that would
    // still count as connected.
    connection.Database.reset();
    // With keepRecord, the kind, the arguments and the count stay; only Database is cleared.
    if (!keepRecord)
        connection = KvDAONewConnection();
}

// Being connected means only that Database is non-null; the open state is not checked.
bool KvDAOIsConnected(const KvDAOConnection& connection) {
    return connection.Database != nullptr;
}

// The returned pointer shares ownership, so a caller's copy keeps the database object alive after
// the record is reset.
std::shared_ptr<dao::Database> KvDAOGetDatabase(const KvDAOConnection& connection) {
    return connection.Database;
}

Value LoginTimeout() {
    return Value(effectiveLoginTimeout());
}

void SetLoginTimeout(const Value& seconds) {
    loginTimeoutSetting() = seconds;
}

std::unique_ptr<dao::Recordset> KvDAOGetRecordsetRO(KvDAOConnection& connection, const QString& sql,
                                                    int type, bool showErrors) {
    return openRecordset(connection, sql, type, showErrors, true);
}

std::unique_ptr<dao::Recordset> KvDAOGetRecordsetRW(KvDAOConnection& connection, const QString& sql,
                                                    int type, bool showErrors) {
    return openRecordset(connection, sql, type, showErrors, false);
}

std::unique_ptr<dao::Recordset> KvDAOGetRecordsetAppendOnly(KvDAOConnection& connection,
                                                            const QString& sql) {
    // Unlike openRecordset, this makes no retry and no validity check, and it always shows a box
    // on error.
    if (!KvDAOIsConnected(connection) || sql.trimmed().isEmpty())
        return nullptr;
    try {
        auto rs = connection.Database->OpenRecordset(sql, dao::dbOpenDynaset, dao::dbAppendOnly);
        ++connection.RecordsetCount;
        return rs;
    } catch (...) {
        KvDAOShowError(caughtEngineError(), QStringLiteral("Get Record Set Via DAO (Append Only)"));
        return nullptr;
    }
}

// Any exception from isOpen or Name makes the recordset invalid rather than escaping.
bool KvDAORecordsetIsValid(const dao::Recordset* recordset, bool needRows) {
    if (!recordset)
        return false;
    try {
        if (!recordset->isOpen())
            return false;
        (void)recordset->Name();
        // BOF and EOF both true means there are no rows, which fails only when needRows is set.
        return !needRows || !(recordset->BOF() && recordset->EOF());
    } catch (...) {
        return false;
    }
}

} // namespace kv

/*
 * Presents a server reached over ODBC as a database. Every object shares one OdbcSession, which
 * holds the link, the connect string, the read-only flag and the dialect whose name map the Jet
 * translator uses to quote server names. Statements are translated from Jet, then run on the link.
 * Recordsets are OdbcRowSets inside a FileRecordset. Stored properties live as text rows in
 * kv_properties, and OdbcBackend claims connect strings that begin with "ODBC;".
 */
#include "OdbcDatabase.h"

#include "FileRecordset.h"
#include "JetErrors.h"
#include "JetLexer.h"
#include "OdbcRowSet.h"

#include <QRegularExpression>

namespace dao::detail {

namespace {

const char* const kPropertiesTable = "kv_properties";

// The connect string without the password's value: it is shown as the database's name.
QString withoutPassword(const QString& connect) {
    // For example, "ODBC;DSN=x; PWD=secret;UID=a" becomes "ODBC;DSN=x;PWD=***;UID=a". The captured
    // separator is put back by \1, the spaces before PWD are dropped, and the match ignores case.
    static const QRegularExpression pwd(QStringLiteral("(^|;)\\s*PWD=[^;]*"),
                                        QRegularExpression::CaseInsensitiveOption);
    QString s = connect;
    return s.replace(pwd, QStringLiteral("\\1PWD=***"));
}

// Maps a DAO type constant to the kind used when reading the property back. Any other constant
// reads as text.
ColumnKind propertyKind(int type) {
    switch (type) {
    case dbBoolean:
        return ColumnKind::Boolean;
    case dbDate:
        return ColumnKind::DateTime;
    case dbByte:
    case dbInteger:
    case dbLong:
        return ColumnKind::Integer;
    case dbSingle:
    case dbDouble:
    case dbCurrency:
        return ColumnKind::Double;
    default:
        return ColumnKind::Text;
    }
}

// A property's value as the text the properties table keeps.
QString propertyText(const Value& v) {
    switch (v.type()) {
    case Value::Type::Bool:
        // Booleans are kept as Jet's True (-1) and False (0).
        return v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    case Value::Type::Int32:
    case Value::Type::Int64:
        return QString::number(v.toInt64());
    case Value::Type::Double:
        // Seventeen significant digits let the stored text parse back to the same double.
        return QString::number(v.toDouble(), 'g', 17);
    case Value::Type::DateTime:
        return storedDateText(v.toDateTime());
    default:
        return v.toText();
    }
}

// Null and empty values are stored as SQL NULL, and everything else as a quoted text literal.
QString propertyLiteral(const Value& v) {
    return v.isNull() || v.isEmpty() ? QStringLiteral("NULL") : sqlQuote(propertyText(v));
}

} // namespace

OdbcDatabase::OdbcDatabase(std::shared_ptr<OdbcSession> session) : s_(std::move(session)) {}

OdbcDatabase::~OdbcDatabase() = default;

QString OdbcDatabase::Name() const {
    return withoutPassword(s_->connect());
}

QString OdbcDatabase::Connect() const {
    return withoutPassword(s_->connect());
}

// Every statement is Jet's dialect, translated, with or without pass-through: the
// program's statements for the server are the same Jet text as for the file. A statement
// that makes or drops tables changes the names the translator quotes.
void OdbcDatabase::Execute(const QString& jetSql, int options) {
    // The read-only check comes before translation, so a read-only database refuses even
    // statements that would not translate.
    if (s_->readOnly())
        raise(err::ReadOnly);
    const Translation t = translateJet(jetSql, s_->dialect());
    if (t.isSelect)
        raise(err::CannotExecuteSelect);
    recordsAffected_ = int(s_->link().exec(t.sql));
    s_->link().touch();
    static const QRegularExpression ddl(QStringLiteral("^\\s*(CREATE|ALTER|DROP)\\b"),
                                        QRegularExpression::CaseInsensitiveOption);
    // The test reads the untranslated Jet text. Names are reloaded after the statement succeeds,
    // so the next translation quotes any table it created and stops quoting one it dropped.
    if ((options & dbSQLPassThrough) || ddl.match(jetSql).hasMatch())
        s_->loadNames();
}

std::unique_ptr<Recordset> OdbcDatabase::OpenRecordset(const QString& jetSql, int type,
                                                       int options) {
    if (!s_->link().isOpen())
        raise(err::ObjectClosed);
    checkRecordsetType(type);
    QString body;
    QList<OrderTerm> order;
    // A table name is looked up by its lower case in the server's name map and falls back to the
    // name as given. The recordset is then opened as a dynaset over the whole table.
    if (type == dbOpenTable) {
        const QString name = jetSql.trimmed();
        body = QStringLiteral("SELECT * FROM ") +
               sqlName(s_->dialect().names->value(name.toLower(), name));
        type = dbOpenDynaset;
    } else {
        const Translation t = translateJet(jetSql, s_->dialect());
        if (!t.isSelect)
            raise(err::InvalidOperation);
        body = t.body;
        order = t.order;
    }
    auto rows = std::make_shared<OdbcRowSet>(s_, body, order, (options & dbAppendOnly) != 0);
    return std::make_unique<FileRecordset>(std::move(rows), jetSql, type, options);
}

namespace {
// kinds is pasted into the SQL as a literal list of pg_class relkinds. Only relations in the
// current schema count, the properties table is left out, and the names come back sorted.
QStringList relationsOfKind(OdbcLink& link, const char* kinds) {
    const Result r =
        link.query(QStringLiteral("SELECT relname FROM pg_class WHERE relnamespace = "
                                  "current_schema()::regnamespace AND relkind IN (%1) AND "
                                  "relname <> '%2' ORDER BY relname")
                       .arg(QLatin1String(kinds), QLatin1String(kPropertiesTable)));
    QStringList names;
    for (const Cells& row : r.rows)
        names << row[0].value_or(QString());
    return names;
}
} // namespace

QStringList OdbcDatabase::TableDefNames() const {
    return relationsOfKind(s_->link(), "'r', 'p'");
}

QStringList OdbcDatabase::QueryDefNames() const {
    return relationsOfKind(s_->link(), "'v', 'm'");
}

bool OdbcDatabase::readOnly() const {
    return s_->readOnly();
}

std::optional<Value> OdbcDatabase::storedProperty(const QString& name) const {
    const Result exists = s_->link().query(QStringLiteral("SELECT to_regclass('%1') IS NOT NULL")
                                               .arg(QLatin1String(kPropertiesTable)));
    // A missing properties table means there is no such property, not an error.
    if (exists.rows.empty() || exists.rows[0][0] != QStringLiteral("1"))
        return std::nullopt;
    const Result r =
        s_->link().query(QStringLiteral("SELECT \"Type\", \"Value\" FROM %1 WHERE \"Name\" = %2")
                             .arg(QLatin1String(kPropertiesTable), sqlQuote(name)));
    if (r.rows.empty())
        return std::nullopt;
    // A Type that does not parse as a number gives toInt's 0, and propertyKind then decides the
    // kind from that.
    return serverValue(r.rows[0][1], propertyKind(r.rows[0][0].value_or(QString()).toInt()));
}

// Returns false when no row has that name, so the caller can add it instead. The link is touched
// only when a row changed.
bool OdbcDatabase::storeProperty(const QString& name, const Value& v) {
    const qint64 changed = s_->link().exec(
        QStringLiteral("UPDATE %1 SET \"Value\" = %2 WHERE \"Name\" = %3")
            .arg(QLatin1String(kPropertiesTable), propertyLiteral(v), sqlQuote(name)));
    if (changed == 0)
        return false;
    s_->link().touch();
    return true;
}

void OdbcDatabase::addStoredProperty(const QString& name, int type, const Value& v) {
    OdbcLink& link = s_->link();
    // The table is created on first use. Its CITEXT primary key makes names unique regardless of
    // case, so adding a name that differs only in case fails at the INSERT.
    link.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (\"Name\" CITEXT PRIMARY KEY, "
                             "\"Type\" INTEGER, \"Value\" TEXT)")
                  .arg(QLatin1String(kPropertiesTable)));
    link.exec(QStringLiteral("INSERT INTO %1 (\"Name\", \"Type\", \"Value\") VALUES (%2, %3, %4)")
                  .arg(QLatin1String(kPropertiesTable), sqlQuote(name))
                  .arg(type)
                  .arg(propertyLiteral(v)));
    link.touch();
}

void OdbcDatabase::Close() {
    s_->link().close();
}

bool OdbcDatabase::isOpen() const {
    return s_->link().isOpen();
}

quint64 OdbcDatabase::ChangeCounter() const {
    if (!s_->link().isOpen())
        raise(err::ObjectClosed);
    // The listener connects with the PWD value of the connect string.
    return changes_.poll(s_->link(), connectValue(s_->connect(), QStringLiteral("PWD")));
}

void OdbcDatabase::beginTrans() {
    s_->link().begin();
}

void OdbcDatabase::commitTrans() {
    s_->link().commit();
}

void OdbcDatabase::rollback() {
    s_->link().rollback();
}

void OdbcDatabase::setLockTimeoutMs(int ms) {
    // Nothing is sent while the link is closed. A value of 0 turns the server's lock timeout off.
    if (s_->link().isOpen())
        s_->link().exec(QStringLiteral("SET lock_timeout = %1").arg(ms));
}

namespace {

class OdbcBackend : public Backend {
public:
    bool handles(const OpenRequest& r) const override {
        return r.connect.trimmed().startsWith(QLatin1String("ODBC;"), Qt::CaseInsensitive);
    }
    // Names are loaded once, right after connecting, so the first statement already quotes the
    // server's names.
    std::shared_ptr<DatabaseImpl> open(const OpenRequest& r) override {
        QString source;
        const QString driverConnect = driverConnectString(r.connect, &source);
        auto session = std::make_shared<OdbcSession>(driverConnect, source, r.connect, r.readOnly);
        session->link().connect(Engine::instance().LoginTimeout());
        session->loadNames();
        return std::make_shared<OdbcDatabase>(std::move(session));
    }
};

} // namespace

std::shared_ptr<Backend> makeOdbcBackend() {
    return std::make_shared<OdbcBackend>();
}

} // namespace dao::detail

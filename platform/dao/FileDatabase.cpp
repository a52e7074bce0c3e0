/*
 * A database over one data file's shared Connection. Jet statements are translated to SQLite
 * before they run, except with dbSQLPassThrough, where the text runs as given. Execute runs action
 * statements and records how many rows changed; OpenRecordset builds a query shape from the
 * translation, or a whole-table select for dbOpenTable, and hands it to the file recordset. Table
 * and query names come from sqlite_master, user-defined properties live in the kv_properties
 * table, and transactions, closing and the lock timeout go straight to the Connection.
 */
#include "FileDatabase.h"

#include "FileRecordset.h"
#include "JetErrors.h"
#include "JetLexer.h"
#include "JetTranslator.h"
#include "StoredForm.h"

#include <sqlite3.h>

namespace dao::detail {

namespace {

// Holds user-defined properties; namesOfType leaves it out so it never appears as a table.
const char* const kPropertiesTable = "kv_properties";

// Runs every statement of a script in the database's own dialect.
int execScript(sqlite3* db, const QString& sql) {
    const QByteArray utf8 = sql.toUtf8();
    const char* tail = utf8.constData();
    int changes = 0;
    // sqlite3_prepare_v2 compiles only the first statement and sets next to the text after it, so
    // the loop walks the script statement by statement until the text runs out.
    while (tail && *tail) {
        sqlite3_stmt* raw = nullptr;
        const char* next = nullptr;
        const int rc = sqlite3_prepare_v2(db, tail, -1, &raw, &next);
        if (rc != SQLITE_OK)
            raiseDatabaseError(db, rc, QString::fromUtf8(tail));
        if (!raw) { // only blanks or a comment were left
            tail = next;
            continue;
        }
        int s;
        // Rows are stepped through and dropped, so a SELECT in the script runs to completion.
        while ((s = sqlite3_step(raw)) == SQLITE_ROW) {
        }
        // Finalized before the check, so the statement is released even when the step failed; the
        // error then quotes just that statement's text.
        sqlite3_finalize(raw);
        if (s != SQLITE_DONE)
            raiseDatabaseError(db, s, QString::fromUtf8(tail, int(next - tail)));
        // The sum over statements: an UPDATE of 3 rows followed by a DELETE of 2 gives 5.
        changes += sqlite3_changes(db);
        tail = next;
    }
    return changes;
}

} // namespace

FileDatabase::FileDatabase(std::shared_ptr<Connection> connection, QString connect)
    : c_(std::move(connection)), connect_(std::move(connect)) {}

FileDatabase::~FileDatabase() = default;

QString FileDatabase::Name() const {
    return c_->path();
}

QString FileDatabase::Connect() const {
    return connect_;
}

void FileDatabase::Execute(const QString& jetSql, int options) {
    sqlite3* db = c_->handle();
    // A file opened read-only refuses every Execute with 3027 before any text is looked at.
    if (c_->readOnly())
        raise(3027);
    if (options & dbSQLPassThrough) {
        // The whole script runs in one atomically call and recordsAffected_ becomes its total.
        c_->atomically([&] { recordsAffected_ = execScript(db, jetSql); });
        return;
    }
    const Translation t = translateJet(jetSql);
    // A SELECT has no place in Execute: 3065.
    if (t.isSelect)
        raise(3065);
    Statement s(db, t.sql);
    s.step();
    // The count of the single translated statement just stepped.
    recordsAffected_ = sqlite3_changes(db);
    c_->touch();
}

std::unique_ptr<Recordset> FileDatabase::OpenRecordset(const QString& jetSql, int type,
                                                       int options) {
    c_->handle();
    checkRecordsetType(type);
    QueryShape shape;
    if (options & dbSQLPassThrough) {
        // Pass-through keeps the text as its body, with no separate order, head or tail.
        shape.body = jetSql;
    } else {
        const Translation t = translateJet(jetSql);
        if (!t.isSelect)
            raise(3219);
        shape.body = t.body;
        shape.order = t.order;
        shape.head = t.head;
        shape.tail = t.tail;
    }
    // Here jetSql is a bare table name; the shape is rebuilt as every column of that table,
    // unordered, and opened as a dynaset, which is what makes it updatable.
    if (type == dbOpenTable) { // a table by name: every row, updatable
        shape.body = QStringLiteral("SELECT * FROM ") + sqlName(jetSql.trimmed());
        shape.order.clear();
        shape.head = QStringLiteral("SELECT *");
        shape.tail = QStringLiteral(" FROM ") + sqlName(jetSql.trimmed());
        type = dbOpenDynaset;
    }
    return openFileRecordset(c_, jetSql, shape, type, options);
}

namespace {

QStringList namesOfType(sqlite3* db, const char* type) {
    // Leaves out the library's own sqlite_ objects and the properties table, sorted by name.
    Statement s(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = '%1' AND "
                                   "substr(name, 1, 7) <> 'sqlite_' AND name <> '%2' ORDER BY "
                                   "name")
                        .arg(QLatin1String(type), QLatin1String(kPropertiesTable)));
    QStringList names;
    while (s.step())
        names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0)));
    return names;
}

} // namespace

QStringList FileDatabase::TableDefNames() const {
    return namesOfType(c_->handle(), "table");
}

QStringList FileDatabase::QueryDefNames() const {
    return namesOfType(c_->handle(), "view");
}

bool FileDatabase::readOnly() const {
    return c_->readOnly();
}

std::optional<Value> FileDatabase::storedProperty(const QString& name) const {
    sqlite3* db = c_->handle();
    Statement exists(db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = '%1'")
                             .arg(QLatin1String(kPropertiesTable)));
    // A file that was never given a property has no properties table; that counts as not found,
    // not as an error.
    if (!exists.step() || exists.int64(0) == 0)
        return std::nullopt;
    Statement s(db, QStringLiteral("SELECT Type, Value FROM %1 WHERE Name = ?1")
                        .arg(QLatin1String(kPropertiesTable)));
    s.bind(1, name);
    if (!s.step())
        return std::nullopt;
    // The stored Type chooses how Value is read back: dbBoolean and dbDate get their own kinds,
    // every other type is read dynamically.
    const int type = int(s.int64(0));
    ColumnKind kind = ColumnKind::Dynamic;
    if (type == dbBoolean)
        kind = ColumnKind::Boolean;
    else if (type == dbDate)
        kind = ColumnKind::DateTime;
    return readStored(s.get(), 1, kind);
}

bool FileDatabase::storeProperty(const QString& name, const Value& v) {
    Statement s(c_->handle(), QStringLiteral("UPDATE %1 SET Value = ?2 WHERE Name = ?1")
                                  .arg(QLatin1String(kPropertiesTable)));
    s.bind(1, name);
    s.bind(2, v);
    // False when no row was updated, so the property is not stored yet; the caller hears that
    // instead of an error.
    if (s.step() || sqlite3_changes(c_->handle()) == 0)
        return false;
    c_->touch();
    return true;
}

void FileDatabase::addStoredProperty(const QString& name, int type, const Value& v) {
    sqlite3* db = c_->handle();
    // Table creation and insertion happen in one atomically call; a name already present breaks
    // the primary key on insert.
    c_->atomically([&] {
        exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (Name TEXT PRIMARY KEY COLLATE "
                                "JETTEXT, Type INTEGER, Value)")
                     .arg(QLatin1String(kPropertiesTable)));
        Statement s(db, QStringLiteral("INSERT INTO %1 (Name, Type, Value) VALUES (?1, ?2, ?3)")
                            .arg(QLatin1String(kPropertiesTable)));
        s.bind(1, name);
        s.bindInt64(2, type);
        s.bind(3, v);
        s.step();
    });
}

void FileDatabase::Close() {
    c_->close();
}

bool FileDatabase::isOpen() const {
    return c_->isOpen();
}

// The file's data version moves with every commit of another connection, whether in this
// process or another, and never with this connection's own.
quint64 FileDatabase::ChangeCounter() const {
    // A closed file answers the last value it read, as if nothing had changed.
    if (!c_->isOpen())
        return changeCounter_;
    try {
        Statement s(c_->handle(), QStringLiteral("PRAGMA data_version"));
        if (s.step())
            changeCounter_ = quint64(s.int64(0));
    } catch (const DaoError&) { // the next statement on the file reports its trouble
    }
    return changeCounter_;
}

void FileDatabase::beginTrans() {
    c_->begin();
}

void FileDatabase::commitTrans() {
    c_->commit();
}

void FileDatabase::rollback() {
    c_->rollback();
}

void FileDatabase::setLockTimeoutMs(int ms) {
    // Only an open connection gets the new timeout.
    if (c_->isOpen())
        sqlite3_busy_timeout(c_->handle(), ms);
}

} // namespace dao::detail

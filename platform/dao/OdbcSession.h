#pragma once
// One open server database: the connection shared by the database object and its
// recordsets, the spelling of the names the server knows (for the translator), what the
// catalog says about each table or view a recordset reads, and the values' text forms.

#include "JetTranslator.h"
#include "OdbcLink.h"
#include "OdbcPrepared.h"
#include "StoredForm.h"

#include <QHash>
#include <memory>

namespace dao::detail {

struct RelationInfo {
    QString keyColumn; // the column holding the table's AutoNumber key; empty if none
    QString sequence;  // the sequence that numbers it
    bool writable = false;
    QHash<QString, QString> types; // column (lower case) -> type name
};

class OdbcSession {
public:
    OdbcSession(QString driverConnect, QString source, QString connect, bool readOnly);

    OdbcLink& link() { return link_; }
    const QString& connect() const { return connect_; }
    bool readOnly() const { return readOnly_; }

    Dialect dialect() const { return {Dialect::Postgres, &names_}; }
    // Reads the names again (after a statement that may have made or dropped some).
    void loadNames();
    // The catalog's answer for a table or view, by the name the driver reports.
    const RelationInfo& relation(const QString& name);
    // The result columns of a SELECT, asked of the server once per text (a list read again
    // is described once).
    const std::vector<ResultColumn>& columnsOf(const QString& select);
    // The statement prepared on this connection, kept for the next recordset that runs
    // the same text (a list read again); the least used of kKept goes first.
    std::shared_ptr<OdbcPrepared> prepared(const QString& sql,
                                           const std::vector<ColumnKind>& kinds);

private:
    static constexpr qsizetype kKept = 16;

    OdbcLink link_;
    QString connect_;
    bool readOnly_;
    QHash<QString, QString> names_;
    QHash<QString, RelationInfo> relations_;
    QList<std::shared_ptr<OdbcPrepared>> prepared_; // most recently used last
    QHash<QString, std::vector<ResultColumn>> described_;
};

// The kind of a result column from the driver's type and, for booleans, the server's type
// name: the schema keeps Jet's -1/0 booleans in the domain "yesno".
ColumnKind serverColumnKind(int sqlType, const QString& typeName);
// A cell's text as the kind reads it.
kv::Value serverValue(const std::optional<QString>& cell, ColumnKind kind);
kv::Value serverValue(QStringView s, ColumnKind kind);
// A value as a literal of the server's dialect for a column of the kind; raises 3421 when
// the column cannot hold it.
QString serverLiteral(const kv::Value& v, ColumnKind kind);

} // namespace dao::detail

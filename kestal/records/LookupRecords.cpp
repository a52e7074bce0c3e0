/*
 * Builds the SELECT statements for the company, visitor, host and visit-type lists, and opens
 * single-row or append-only recordsets on the same views. It also adds or renames rows on a
 * recordset the caller has opened. Each statement is put together from fixed text, numeric keys
 * formatted by QString::number, and user text passed through SQLText. AddLookupRow and
 * RenameLookupRow start the add or edit themselves, and on any exception they cancel the change in
 * progress before rethrowing.
 */
#include "LookupRecords.h"

namespace kestal::records {

namespace {

const QString kCRLF = QStringLiteral("\r\n");

// Every single-row open goes through here, giving an editable dynaset whose open errors are
// reported by the engine routine.
std::unique_ptr<dao::Recordset> openEditable(kv::KvDAOConnection& db, const QString& sql) {
    return kv::KvDAOGetRecordsetRW(db, sql, dao::dbOpenDynaset, true);
}

} // namespace

// Doubles each quote, then wraps the whole text in quotes: O'Brien becomes 'O''Brien'.
QString SQLText(const QString& text) {
    QString doubled = text;
    doubled.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + doubled + QLatin1Char('\'');
}

// The pattern goes in as given apart from its quotes, so wildcards in it keep their Like meaning.
// Rows come back sorted by name.
QString CompaniesStatement(const QString& pattern) {
    return QStringLiteral("SELECT CompanyID, CompanyName") + kCRLF +
           QStringLiteral("FROM vwCompanies") + kCRLF + QStringLiteral("WHERE CompanyName Like ") +
           SQLText(pattern) + kCRLF + QStringLiteral("ORDER BY CompanyName;") + kCRLF;
}

// The key is inserted as digits, so it needs no quoting; a companyID of 12 gives WHERE CompanyID =
// 12.
QString VisitorsStatement(qint32 companyID) {
    return QStringLiteral("SELECT VisitorID, VisitorName") + kCRLF +
           QStringLiteral("FROM vwVisitorsByCompany") + kCRLF +
           QStringLiteral("WHERE CompanyID = ") + QString::number(companyID) + kCRLF +
           QStringLiteral("ORDER BY VisitorName;") + kCRLF;
}

QString HostsStatement() {
    return QStringLiteral("SELECT HostID, HostName") + kCRLF + QStringLiteral("FROM vwHosts") +
           kCRLF + QStringLiteral("ORDER BY HostName;") + kCRLF;
}

// Unlike the other lists, this statement has no ORDER BY, so no row order is requested.
QString VisitTypesStatement() {
    return QStringLiteral("SELECT VTID, VTIndicator, VTName") + kCRLF +
           QStringLiteral("FROM vwVisitTypes;");
}

// The name is matched with = rather than Like, so wildcard characters in it are compared as they
// stand.
std::unique_ptr<dao::Recordset> OpenCompanyByName(kv::KvDAOConnection& db, const QString& name) {
    return openEditable(db, QStringLiteral("SELECT CompanyID, CompanyName FROM vwCompanies ") +
                                kCRLF + QStringLiteral("WHERE CompanyName =") + SQLText(name) +
                                QStringLiteral(";"));
}

std::unique_ptr<dao::Recordset> OpenCompanyByKey(kv::KvDAOConnection& db, qint32 companyID) {
    return openEditable(db, QStringLiteral("SELECT CompanyID, CompanyName FROM vwCompanies ") +
                                kCRLF + QStringLiteral("WHERE CompanyID =") +
                                QString::number(companyID) + QStringLiteral(";"));
}

std::unique_ptr<dao::Recordset> OpenVisitorByKey(kv::KvDAOConnection& db, qint32 visitorID) {
    return openEditable(
        db, QStringLiteral("SELECT VisitorID, VisitorName, CompanyID FROM vwVisitorsByCompany") +
                kCRLF + QStringLiteral("WHERE VisitorID =") + QString::number(visitorID) +
                QStringLiteral(";"));
}

std::unique_ptr<dao::Recordset> OpenHostByKey(kv::KvDAOConnection& db, qint32 hostID) {
    return openEditable(db, QStringLiteral("SELECT HostID, HostName FROM vwHosts") + kCRLF +
                                QStringLiteral("WHERE HostID =") + QString::number(hostID) +
                                QStringLiteral(";"));
}

// Rows are only added to these two: opened for appending, none of the others is read.
std::unique_ptr<dao::Recordset> OpenVisitorsForAdd(kv::KvDAOConnection& db) {
    return kv::KvDAOGetRecordsetAppendOnly(
        db, QStringLiteral("SELECT VisitorID, VisitorName, CompanyID FROM vwVisitorsByCompany;"));
}

std::unique_ptr<dao::Recordset> OpenHostsForAdd(kv::KvDAOConnection& db) {
    return kv::KvDAOGetRecordsetAppendOnly(db,
                                           QStringLiteral("SELECT HostID, HostName FROM vwHosts;"));
}

// Writes the name, and the company only when companyID is positive. The key is read before Update
// so the caller gets the new row's id; for example, AddLookupRow(rs, "VisitorID", "VisitorName",
// name, 12) stores the visitor under company 12.
qint32 AddLookupRow(dao::Recordset& rs, const QString& keyField, const QString& nameField,
                    const QString& name, qint32 companyID) {
    // AddNew sits outside the try: if it throws, there is no add to cancel.
    rs.AddNew();
    try {
        rs.setValue(nameField, name);
        if (companyID > 0)
            rs.setValue(QStringLiteral("CompanyID"), companyID);
        const qint32 id = rs.value(keyField).toInt32();
        rs.Update();
        return id;
    } catch (...) {
        // The row was never written; the recordset is left without an add in progress.
        if (rs.EditMode() != dao::dbEditNone)
            rs.CancelUpdate();
        throw;
    }
}

// rs must already be positioned on the row to rename.
void RenameLookupRow(dao::Recordset& rs, const QString& nameField, const QString& name) {
    rs.Edit();
    try {
        rs.setValue(nameField, name);
        rs.Update();
    } catch (...) {
        // As in AddLookupRow, a failed edit is cancelled, so the recordset is left without an edit
        // in progress.
        if (rs.EditMode() != dao::dbEditNone)
            rs.CancelUpdate();
        throw;
    }
}

} // namespace kestal::records

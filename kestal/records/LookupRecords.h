#pragma once
// The statements behind the company grid and the visitor, host and visit-type lists of the
// entry windows, and the adding and renaming of companies, visitors and hosts. Names and
// patterns typed by the user go into the statements as text literals with their quotes
// doubled, so a name such as O'Brien Ltd is found, added and renamed like any other.
// Engine failures while a row is written are raised to the caller.

#include "mdlKvLDAOUtils.h"

#include <QString>
#include <memory>

namespace kestal::records {

// Names are cut to this length when added through the prompts.
constexpr int kLookupNameMax = 32;

// A text value as a literal of a statement: between single quotes, quotes inside doubled.
QString SQLText(const QString& text);

QString CompaniesStatement(const QString& pattern);
QString VisitorsStatement(qint32 companyID);
QString HostsStatement();
QString VisitTypesStatement();

// Editable recordsets of one lookup row, opened through the error-reporting routine (an
// open that fails has been reported and gives nullptr).
std::unique_ptr<dao::Recordset> OpenCompanyByName(kv::KvDAOConnection& db, const QString& name);
std::unique_ptr<dao::Recordset> OpenCompanyByKey(kv::KvDAOConnection& db, qint32 companyID);
std::unique_ptr<dao::Recordset> OpenVisitorByKey(kv::KvDAOConnection& db, qint32 visitorID);
std::unique_ptr<dao::Recordset> OpenHostByKey(kv::KvDAOConnection& db, qint32 hostID);
// Editable recordsets that new visitors and hosts are added to.
std::unique_ptr<dao::Recordset> OpenVisitorsForAdd(kv::KvDAOConnection& db);
std::unique_ptr<dao::Recordset> OpenHostsForAdd(kv::KvDAOConnection& db);

// Adds a row holding the name (and, when companyID is above 0, the company of a visitor)
// and answers its new key.
qint32 AddLookupRow(dao::Recordset& rs, const QString& keyField, const QString& nameField,
                    const QString& name, qint32 companyID = 0);
// Gives the current row a new name.
void RenameLookupRow(dao::Recordset& rs, const QString& nameField, const QString& name);

} // namespace kestal::records

// Adding and renaming companies, visitors and hosts through the prompt boxes. A row that
// the file refuses (a name too long, a duplicate in another letter case) is reported and
// leaves the lists as they were.

#include "DataCombo.h"
#include "DataControl.h"
#include "KestalLookups.h"
#include "KestalReported.h"
#include "LookupRecords.h"
#include "Prompter.h"
#include "mdlKestalMain.h"

namespace kestal {

namespace {

// Used to break the prompt and message text into separate lines.
const QString kCRLF = QStringLiteral("\r\n");

// Cuts the answer to records::kLookupNameMax characters. An empty result makes each caller return
// without opening the file.
QString askNewName(const QString& what, const QString& title) {
    // The "32 characters max" shown here is plain text, and the cut below uses the constant, so
    // the two must be changed together.
    return kv::InputBox(QStringLiteral("Enter ") + what + QStringLiteral(" name") + kCRLF +
                            QStringLiteral("32 characters max"),
                        title)
        .left(records::kLookupNameMax);
}

// A null or non-numeric bound value, such as an empty list choice, gives 0. Every caller treats 0
// as "nothing selected" and asks the user to select first.
qint32 keyOf(const kv::Value& key) {
    return key.isNumeric() && !key.isNull() ? key.toInt32() : 0;
}

} // namespace

// Returns true only for Yes; any other answer leaves the stored picture alone.
bool AskClearStoredSnapshot() {
    return kv::MsgBox(QStringLiteral("Permanently clear the stored image from the database?") +
                          kCRLF + kCRLF +
                          QStringLiteral("**WARNING** The image will be cleared immediately - "
                                         "<Cancel> will not undo!"),
                      kv::MsgButtons::YesNo, kv::MsgIcon::Question,
                      QStringLiteral("Clear Stored Snapshot"), 2) == kv::MsgResult::Yes;
}

// Looks the name up first and adds a row only when no company already has it. The grid is then
// reread with the full "*" pattern and the new key.
void KestalLookups::DATAAddCompany() {
    const QString name = askNewName(QStringLiteral("company"), QStringLiteral("Company Name"));
    if (name.isEmpty())
        return;
    // Declared outside the Reported body so that it is closed below whether the body finished or
    // threw.
    std::unique_ptr<dao::Recordset> rs;
    // Stays 0 when the name exists, the recordset was invalid or the body threw; only a positive
    // key leads to a reload.
    qint32 added = 0;
    const bool ok = Reported(QStringLiteral("DATAAddCompany"), [&] {
        rs = records::OpenCompanyByName(SystemDB, name);
        if (!kv::KvDAORecordsetIsValid(rs.get()))
            return;
        // EOF means the lookup by name found no row, so the name is new.
        if (rs->EOF())
            added = records::AddLookupRow(*rs, QStringLiteral("CompanyID"),
                                          QStringLiteral("CompanyName"), name);
        else
            kv::MsgBox(name + QStringLiteral(" Company name already exists"), kv::MsgButtons::OK,
                       kv::MsgIcon::Information, QStringLiteral("Company"));
    });
    kv::KvDAOCloseObject(rs);
    if (ok && added > 0)
        DATALoadCompanies(*datVisits_[0], QStringLiteral("*"), added);
}

// The rename runs outside Reported, so a refused rename turns into the single "already exists" box
// rather than an error report under the routine's name.
void KestalLookups::DATAEditCompany(const kv::Value& companyKey) {
    const qint32 key = keyOf(companyKey);
    if (key == 0) {
        kv::MsgBox(QStringLiteral("Select company"), kv::MsgButtons::OK, kv::MsgIcon::Exclamation,
                   QStringLiteral("Company"));
        return;
    }
    std::unique_ptr<dao::Recordset> rs;
    QString name;
    Reported(QStringLiteral("DATAEditCompany"), [&] {
        rs = records::OpenCompanyByKey(SystemDB, key);
        if (kv::KvDAORecordsetIsValid(rs.get(), true))
            name = kv::InputBox(QStringLiteral("Edit company name"), QStringLiteral("Company Name"),
                                rs->value(QStringLiteral("CompanyName")).toText());
    });
    // name is only set after the recordset proved valid, so *rs below is reached only with an open
    // recordset. A failed open, a throw or an empty answer all skip the rename.
    if (!name.isEmpty()) {
        bool renamed = true;
        try {
            records::RenameLookupRow(*rs, QStringLiteral("CompanyName"), name);
        } catch (const std::exception&) { // whatever the file refused, the user is told one thing
            renamed = false;
        }
        // On success the grid is reread with the same key.
        if (renamed)
            DATALoadCompanies(*datVisits_[0], QStringLiteral("*"), key);
        else
            kv::MsgBox(QStringLiteral("Company name already exists"), kv::MsgButtons::OK,
                       kv::MsgIcon::Exclamation, QStringLiteral("Company name"));
    }
    kv::KvDAOCloseObject(rs);
}

// The new visitor row is stored with the chosen company's key. After the list is reread, the new
// key is bound and pickVisitor runs, as it does for a user's choice.
void KestalLookups::DATAAddVisitor(const kv::Value& companyKey) {
    const qint32 company = keyOf(companyKey);
    if (company == 0) {
        kv::MsgBox(QStringLiteral("Select company to add visitor"), kv::MsgButtons::OK,
                   kv::MsgIcon::Exclamation, QStringLiteral("Company"));
        return;
    }
    const QString name = askNewName(QStringLiteral("visitor"), QStringLiteral("Visitor Name"));
    if (name.isEmpty())
        return;
    std::unique_ptr<dao::Recordset> rs;
    qint32 added = 0;
    // Unlike DATAAddCompany, no duplicate check is made first; added stays 0 on an invalid
    // recordset or a throw.
    Reported(QStringLiteral("DATAAddVisitor"), [&] {
        rs = records::OpenVisitorsForAdd(SystemDB);
        if (kv::KvDAORecordsetIsValid(rs.get()))
            added = records::AddLookupRow(*rs, QStringLiteral("VisitorID"),
                                          QStringLiteral("VisitorName"), name, company);
    });
    kv::KvDAOCloseObject(rs);
    if (added > 0) {
        DATALoadList(1);
        tcbVisit_[1]->setBoundValue(added);
        pickVisitor();
    }
}

// Here the rename runs inside Reported, so a refused name is reported under DATAEditVisitor.
void KestalLookups::DATAEditVisitor(const kv::Value& visitorKey) {
    const qint32 key = keyOf(visitorKey);
    if (key == 0) {
        kv::MsgBox(QStringLiteral("Select visitor"), kv::MsgButtons::OK, kv::MsgIcon::Exclamation,
                   QStringLiteral("Visitor"));
        return;
    }
    std::unique_ptr<dao::Recordset> rs;
    Reported(QStringLiteral("DATAEditVisitor"), [&] {
        rs = records::OpenVisitorByKey(SystemDB, key);
        if (!kv::KvDAORecordsetIsValid(rs.get(), true))
            return;
        const QString name =
            kv::InputBox(QStringLiteral("Edit visitor name"), QStringLiteral("Visitor Name"),
                         rs->value(QStringLiteral("VisitorName")).toText());
        if (!name.isEmpty())
            records::RenameLookupRow(*rs, QStringLiteral("VisitorName"), name);
    });
    kv::KvDAOCloseObject(rs);
    // The list is reread and the key rebound whatever happened above, even after a cancel or a
    // refusal. The bound value is set after the reread so that it is chosen among the rows just
    // read.
    DATALoadList(1);
    tcbVisit_[1]->setBoundValue(key);
    pickVisitor();
}

// Hosts belong to no company, so no selection is needed first. After adding, only the host list
// (index 2) is reread and bound; no visitor is picked.
void KestalLookups::DATAAddHost() {
    const QString name = askNewName(QStringLiteral("host"), QStringLiteral("Host Name"));
    if (name.isEmpty())
        return;
    std::unique_ptr<dao::Recordset> rs;
    qint32 added = 0;
    Reported(QStringLiteral("DATAAddHost"), [&] {
        rs = records::OpenHostsForAdd(SystemDB);
        if (kv::KvDAORecordsetIsValid(rs.get()))
            added = records::AddLookupRow(*rs, QStringLiteral("HostID"), QStringLiteral("HostName"),
                                          name);
    });
    kv::KvDAOCloseObject(rs);
    if (added > 0) {
        DATALoadList(2);
        tcbVisit_[2]->setBoundValue(added);
    }
}

// Mirrors DATAEditVisitor for list 2: a refusal is reported under DATAEditHost, and the list is
// reread and the key rebound in every case once a key was given.
void KestalLookups::DATAEditHost(const kv::Value& hostKey) {
    const qint32 key = keyOf(hostKey);
    if (key == 0) {
        kv::MsgBox(QStringLiteral("Select Host"), kv::MsgButtons::OK, kv::MsgIcon::Exclamation,
                   QStringLiteral("Host"));
        return;
    }
    std::unique_ptr<dao::Recordset> rs;
    Reported(QStringLiteral("DATAEditHost"), [&] {
        rs = records::OpenHostByKey(SystemDB, key);
        if (!kv::KvDAORecordsetIsValid(rs.get(), true))
            return;
        const QString name =
            kv::InputBox(QStringLiteral("Edit Host name"), QStringLiteral("Host Name"),
                         rs->value(QStringLiteral("HostName")).toText());
        if (!name.isEmpty())
            records::RenameLookupRow(*rs, QStringLiteral("HostName"), name);
    });
    kv::KvDAOCloseObject(rs);
    DATALoadList(2);
    tcbVisit_[2]->setBoundValue(key);
}

} // namespace kestal

/*
 * Manages the VisitType table: listing its rows, adding one and renaming one by code. Every access
 * goes through one dynaset ordered by code, so listed rows come in code order, and add and rename
 * write through that same recordset. Codes and names are trimmed and length-checked before they
 * are written. Database errors other than a duplicate code pass through unchanged.
 */
#include "VisitTypes.h"

#include "Command.h"

#include <memory>

namespace kestaldb {

namespace {

// Longest accepted code and name, counted in characters after trimming.
constexpr int CodeLength = 4;
constexpr int NameLength = 32;

// Returns the trimmed text: ' V ' is stored as 'V', while '  ' is refused as blank and 'ABCDE' as
// a code longer than 4.
QString checked(const QString& text, const QString& what, int longest) {
    QString t = text.trimmed();
    if (t.isEmpty())
        throw Failure(ExitRefused, QStringLiteral("the visit type %1 must not be blank").arg(what));
    if (t.size() > longest)
        throw Failure(ExitRefused, QStringLiteral("the visit type %1 '%2' is longer than %3 "
                                                  "characters")
                                       .arg(what, t)
                                       .arg(longest));
    return t;
}

std::unique_ptr<dao::Recordset> openAll(dao::Database& db) {
    return db.OpenRecordset(
        QStringLiteral("SELECT VTID, VTIndicator, VTName FROM VisitType ORDER BY VTIndicator"),
        dao::dbOpenDynaset);
}

} // namespace

// Built once on the first call and shared with every later caller; every id is 0.
const QList<VisitType>& starterVisitTypes() {
    static const QList<VisitType> types = {
        {0, QStringLiteral("V"), QStringLiteral("Visitor")},
        {0, QStringLiteral("C"), QStringLiteral("Contractor")},
        {0, QStringLiteral("D"), QStringLiteral("Delivery / Collection")},
        {0, QStringLiteral("I"), QStringLiteral("Interview")},
        {0, QStringLiteral("S"), QStringLiteral("Staff (no pass)")},
    };
    return types;
}

QList<VisitType> listVisitTypes(dao::Database& db) {
    QList<VisitType> out;
    auto rs = openAll(db);
    for (; !rs->EOF(); rs->MoveNext())
        out << VisitType{rs->value(QStringLiteral("VTID")).toInt32(),
                         rs->value(QStringLiteral("VTIndicator")).toText(),
                         rs->value(QStringLiteral("VTName")).toText()};
    rs->Close();
    return out;
}

qint32 addVisitType(dao::Database& db, const QString& code, const QString& name) {
    const QString c = checked(code, QStringLiteral("code"), CodeLength);
    const QString n = checked(name, QStringLiteral("name"), NameLength);
    auto rs = openAll(db);
    // The new row's VTID is read right after AddNew, before Update, and is returned as the new
    // key.
    rs->AddNew();
    const qint32 id = rs->value(QStringLiteral("VTID")).toInt32();
    rs->setValue(QStringLiteral("VTIndicator"), c);
    rs->setValue(QStringLiteral("VTName"), n);
    try {
        rs->Update();
    } catch (const dao::DaoError& e) {
        // A duplicate value on update is reported as a code already in use; any other database
        // error is rethrown as is.
        if (e.number() == dao::err::DuplicateValue)
            throw Failure(ExitRefused,
                          QStringLiteral("a visit type with the code '%1' already exists").arg(c));
        throw;
    }
    rs->Close();
    return id;
}

void renameVisitType(dao::Database& db, const QString& code, const QString& name) {
    // The code is only trimmed, not length-checked: an unknown or overlong code simply finds no
    // match and is refused below.
    const QString c = code.trimmed();
    const QString n = checked(name, QStringLiteral("name"), NameLength);
    auto rs = openAll(db);
    for (; !rs->EOF(); rs->MoveNext()) {
        // Matching ignores case, so 'v' renames the type stored as 'V'. Only the first match in
        // code order is changed.
        if (rs->value(QStringLiteral("VTIndicator")).toText().compare(c, Qt::CaseInsensitive) != 0)
            continue;
        rs->Edit();
        rs->setValue(QStringLiteral("VTName"), n);
        rs->Update();
        rs->Close();
        return;
    }
    throw Failure(ExitRefused, QStringLiteral("there is no visit type with the code '%1'").arg(c));
}

} // namespace kestaldb

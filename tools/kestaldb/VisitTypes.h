#pragma once
// Visit types: the short code shown in the lists and printed large on the badge, and a
// name. The program only reads them; this tool is where they are managed.

#include "Dao.h"

#include <QList>
#include <QString>

namespace kestaldb {

struct VisitType {
    qint32 id = 0;
    QString code;
    QString name;
};

// The set a new data file starts with.
const QList<VisitType>& starterVisitTypes();

QList<VisitType> listVisitTypes(dao::Database& db);
// Refuses (ExitRefused) a blank or too long code or name and a code already in use.
qint32 addVisitType(dao::Database& db, const QString& code, const QString& name);
// Gives the visit type with this code (any case) a new name; refuses an unknown code.
void renameVisitType(dao::Database& db, const QString& code, const QString& name);

} // namespace kestaldb

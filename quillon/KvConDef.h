#pragma once
// The connection definition a search object is given through DBConnect: either the path
// of a Jet database file, or (key, value) pairs naming the provider and its details.

#include "QuillonExport.h"
#include "Value.h"

#include <QList>
#include <QPair>

namespace quillon {

// Keys are compared without regard to case: "Provider" (1 = a Jet file, 2 = ODBC with a
// data source name, 3 = ODBC to SQL Server), "MDBName", "MDBPassword", "WorkspaceName",
// "DSN", "ServerName", "DatabaseName", "UserID", "Password", "NTSecurity" (non-zero =
// log in with the system identity). Pairs with a blank key, a Null or Empty value or an
// unknown key are ignored.
using KvConDefPairs = QList<QPair<kv::Value, kv::Value>>;

struct QUILLON_EXPORT KvConDef {
    bool Valid = false;
    qint32 Provider = 0;
    kv::Value MDBName;
    kv::Value DSN;
    kv::Value ServerName;
    kv::Value DatabaseName;
    kv::Value UserID;
    kv::Value Password;
    kv::Value MDBPassword;
    bool NTSecurity = false;
    kv::Value WorkspaceName;

    // A path: anything from the first ";" on is dropped and the rest trimmed; a
    // non-empty path gives a valid Jet definition. Anything but text is not valid.
    static KvConDef fromPath(const kv::Value& package);
    static KvConDef fromPairs(const KvConDefPairs& package);
    // ("Provider", n) first, then the names that are set, in a fixed order, and
    // ("NTSecurity", flag) last.
    KvConDefPairs toPairs() const;
};

} // namespace quillon

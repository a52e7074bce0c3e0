/*
 * Converts connection definitions to and from a path string or a list of key/value pairs. The
 * kNamed table maps each optional text key to its member pointer, so fromPairs and toPairs share
 * one list of names, and toPairs emits them in table order.
 */
#include "KvConDef.h"

namespace quillon {
namespace {

// The optional text members, in the order they are read back.
struct NamedMember {
    const char* key;
    // Pointer to a kv::Value member, applied to a KvConDef with .* and ->*.
    kv::Value KvConDef::*member;
};

const NamedMember kNamed[] = {
    {"MDBName", &KvConDef::MDBName},
    {"MDBPassword", &KvConDef::MDBPassword},
    {"WorkspaceName", &KvConDef::WorkspaceName},
    {"DSN", &KvConDef::DSN},
    {"ServerName", &KvConDef::ServerName},
    {"DatabaseName", &KvConDef::DatabaseName},
    {"UserID", &KvConDef::UserID},
    {"Password", &KvConDef::Password},
};

bool isKey(const QString& key, const char* name) {
    return key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

bool isSet(const kv::Value& v) {
    return !v.isNull() && !v.isEmpty();
}

} // namespace

KvConDef KvConDef::fromPath(const kv::Value& package) {
    KvConDef def;
    if (!package.isText()) {
        return def;
    }
    QString path = package.toText();
    const auto semicolon = path.indexOf(QLatin1Char(';'));
    if (semicolon >= 0) {
        // For example, " data.mdb;x" becomes "data.mdb" once it is truncated and trimmed.
        path.truncate(semicolon);
    }
    path = path.trimmed();
    if (!path.isEmpty()) {
        def.Valid = true;
        def.Provider = 1;
        def.MDBName = path;
    }
    return def;
}

KvConDef KvConDef::fromPairs(const KvConDefPairs& package) {
    KvConDef def;
    for (const auto& [keyValue, value] : package) {
        const QString key = keyValue.toText().trimmed();
        if (key.isEmpty() || !isSet(value)) {
            continue;
        }
        if (isKey(key, "Provider")) {
            // A non-numeric Provider becomes 0, which leaves the definition invalid.
            def.Provider = value.isNumeric() ? value.toInt32() : 0;
        } else if (isKey(key, "NTSecurity")) {
            def.NTSecurity = value.isNumeric() && value.toDouble() != 0.0;
        } else {
            for (const NamedMember& m : kNamed) {
                if (isKey(key, m.key)) {
                    // A repeated key overwrites the earlier value, so the last pair wins.
                    def.*m.member = value;
                }
            }
        }
    }
    // Validity depends only on a non-zero Provider, not on which detail members were given.
    def.Valid = def.Provider != 0;
    return def;
}

KvConDefPairs KvConDef::toPairs() const {
    KvConDefPairs pairs;
    pairs.append({kv::Value("Provider"), kv::Value(Provider)});
    for (const NamedMember& m : kNamed) {
        // Unset members are skipped, while Provider and NTSecurity are always written, even as 0
        // or false.
        if (isSet(this->*m.member)) {
            pairs.append({kv::Value(m.key), this->*m.member});
        }
    }
    pairs.append({kv::Value("NTSecurity"), kv::Value(NTSecurity)});
    return pairs;
}

} // namespace quillon

#pragma once
// The data file every desk uses: its name in the installation folder and its password.

#include <QString>

namespace kestal {

inline QString DataFileName() {
    return QStringLiteral("KestalDAT.MDB");
}

inline QString DataFilePassword() {
    return QStringLiteral("rt415mw302");
}

} // namespace kestal

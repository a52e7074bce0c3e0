#include "WinAPIUtils.h"

#include "LibraryVersion.h"
#include "SystemInfo.h"
#include "mdlKvBaseFileUtils.h"

#include <QCoreApplication>
#include <QThread>
#include <sys/utsname.h>

namespace brindle {
namespace {

std::optional<utsname> systemName() {
    utsname name{};
    if (::uname(&name) != 0) {
        return std::nullopt;
    }
    return name;
}

} // namespace

QString WinAPIUtils::Version(bool inDigitsOnly) const {
    return detail::libraryVersion("WinAPIUtils", inDigitsOnly);
}

kv::Value WinAPIUtils::GetUserName() const {
    return kv::userName();
}

kv::Value WinAPIUtils::GetComputerName() const {
    return kv::computerName();
}

kv::Value WinAPIUtils::GetWindowsDirectory() const {
    return QStringLiteral("/usr");
}

kv::Value WinAPIUtils::GetSystemDirectory() const {
    return QStringLiteral("/usr/bin");
}

kv::Value WinAPIUtils::GetTempPath() const {
    const QString path = kv::KvGetTempPath();
    return path.isEmpty() ? kv::Value::null() : kv::Value(path);
}

void WinAPIUtils::Sleep(qint32 inMilliseconds) const {
    if (inMilliseconds > 0) {
        QThread::msleep(static_cast<unsigned long>(inMilliseconds));
    } else if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::processEvents();
    }
}

// No Windows family fits a Linux (or other Unix) kernel, and claiming one would send
// callers down Windows-only paths.
KvWinAPIOSTypes WinAPIUtils::GetOSType() const {
    return kvWinAPIOSTypeNone;
}

// The Windows family names never apply here; the kernel's own name and release say more
// than "Unknown (0)", which remains the answer when uname fails.
QString WinAPIUtils::GetOSName() const {
    const std::optional<utsname> name = systemName();
    if (!name) {
        return QLatin1String("Unknown (") + QString::number(GetOSType()) + QLatin1Char(')');
    }
    return QString::fromLocal8Bit(name->sysname) + QLatin1Char(' ') +
           QString::fromLocal8Bit(name->release);
}

bool WinAPIUtils::IsWin9X() const {
    const KvWinAPIOSTypes t = GetOSType();
    return t == kvWinAPIOSTypeWin95 || t == kvWinAPIOSTypeWin98 || t == kvWinAPIOSTypeWin9x;
}

bool WinAPIUtils::IsWinNT() const {
    const KvWinAPIOSTypes t = GetOSType();
    return t == kvWinAPIOSTypeWinNT351 || t == kvWinAPIOSTypeWinNT4 ||
           t == kvWinAPIOSTypeWinNT2000 || t == kvWinAPIOSTypeWinNTx;
}

} // namespace brindle

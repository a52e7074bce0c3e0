#pragma once
// The user, the computer, the system's folders, a pause and the operating-system family.
//
// On Linux the answers come from the host's equivalents: the login name, the host name,
// "/usr" as the system's main folder and "/usr/bin" as its folder of system programs, the
// temporary folder ($TMPDIR or /tmp, with a trailing separator). The operating system is
// none of the Windows families, so GetOSType is kvWinAPIOSTypeNone and GetOSName names the
// kernel as uname reports it ("Linux 6.1.0-18-amd64").

#include "BrindleEnums.h"
#include "BrindleExport.h"
#include "Value.h"

namespace brindle {

class BRINDLE_EXPORT WinAPIUtils {
public:
    QString Version(bool inDigitsOnly = false) const;

    kv::Value GetUserName() const;
    kv::Value GetComputerName() const;
    kv::Value GetWindowsDirectory() const;
    kv::Value GetSystemDirectory() const;
    kv::Value GetTempPath() const;
    // 0 or less: handle pending events once; otherwise suspend this thread.
    void Sleep(qint32 inMilliseconds) const;
    KvWinAPIOSTypes GetOSType() const;
    QString GetOSName() const;
    bool IsWin9X() const;
    bool IsWinNT() const;
};

} // namespace brindle

/*
 * Asks POSIX for the host and login names, returning Null when a call fails, and names the program
 * from its executable file when a Qt application exists.
 */
#include "SystemInfo.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <array>
#include <pwd.h>
#include <unistd.h>

namespace kv {
namespace {
constexpr std::size_t kBuffer = 255;

QString cutAtNul(const char* s, std::size_t max) {
    std::size_t n = 0;
    while (n < max && s[n] != '\0') {
        ++n;
    }
    return QString::fromLocal8Bit(s, static_cast<qsizetype>(n));
}
} // namespace

Value computerName() {
    // One byte larger than what gethostname may fill, and zeroed, so a name that fills every byte
    // still ends in a zero.
    std::array<char, kBuffer + 1> buf{};
    if (gethostname(buf.data(), kBuffer) != 0) {
        return Value::null();
    }
    return cutAtNul(buf.data(), kBuffer);
}

Value userName() {
    std::array<char, 4096> scratch{};
    passwd pw{};
    passwd* found = nullptr;
    // found stays null when no entry exists for the user id.
    if (getpwuid_r(getuid(), &pw, scratch.data(), scratch.size(), &found) != 0 ||
        found == nullptr || found->pw_name == nullptr) {
        return Value::null();
    }
    return cutAtNul(found->pw_name, kBuffer);
}

QString executableName() {
    if (QCoreApplication::instance() != nullptr) {
        return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    }
    return QStringLiteral("Kestal");
}

} // namespace kv

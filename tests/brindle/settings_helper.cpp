// A second program for the settings tests: writes many settings while the test's other
// programs do the same, or reads and writes as an ordinary user.
//
//   settings_helper write <hive> <section> <prefix> <count>
//       SetREGSetting("Kestal", section, prefix + i, "value " + prefix + i) for each i,
//       printing "done <i>" after each; exit 1 at the first failure.
//   settings_helper probe <hive> <section> <key>
//       As user "nobody" when started as root, prints "get=<GetREGSetting with default
//       DEFAULT>", "set=<0|1>" and "all=<values of GetREGSettingsAll, or -1>".

#include "RegistryUtils.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>
#include <grp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

bool becomeOrdinaryUser() {
    if (geteuid() != 0) {
        return true;
    }
    const passwd* nobody = getpwnam("nobody");
    const uid_t uid = nobody != nullptr ? nobody->pw_uid : 65534;
    const gid_t gid = nobody != nullptr ? nobody->pw_gid : 65534;
    if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0) {
        return false;
    }
    // Keeps /proc/self readable for the sanitizers after the change of user.
    prctl(PR_SET_DUMPABLE, 1);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QTextStream out(stdout);
    brindle::RegistryUtils ru;
    if (args.size() == 5 && args[0] == "write") {
        const int hive = args[1].toInt();
        const int count = args[4].toInt();
        for (int i = 0; i < count; ++i) {
            const QString name = args[3] + QString::number(i);
            if (!ru.SetREGSetting("Kestal", args[2], name, "value " + name, hive)) {
                out << "failed " << i << Qt::endl;
                return 1;
            }
            out << "done " << i << Qt::endl;
        }
        return 0;
    }
    if (args.size() == 4 && args[0] == "probe") {
        if (!becomeOrdinaryUser()) {
            return 3;
        }
        const int hive = args[1].toInt();
        out << "get=" << ru.GetREGSetting("Kestal", args[2], args[3], "DEFAULT", hive) << "\n";
        out << "set=" << int(ru.SetREGSetting("Kestal", args[2], args[3], "changed", hive)) << "\n";
        const std::optional<brindle::SettingsArray> all =
            ru.GetREGSettingsAll("Kestal", args[2], hive);
        out << "all=" << (all ? all->count() : -1) << Qt::endl;
        return 0;
    }
    std::fputs("usage: settings_helper write|probe ...\n", stderr);
    return 2;
}

// User, computer, folders, pauses and the operating-system family of WinAPIUtils.

#include "ValueText.h"
#include "WinAPIUtils.h"

#include <QElapsedTimer>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

using brindle::WinAPIUtils;
using kv::Value;

class TestBrindleSystem : public QObject {
    Q_OBJECT

private slots:
    void userAndComputer();
    void folders();
    void tempPathFollowsTmpdir();
    void sleep();
    void operatingSystem();
};

void TestBrindleSystem::userAndComputer() {
    WinAPIUtils api;
    // The expected name comes from the password-database entry for the process's real user id, so
    // GetUserName must match that entry's login name exactly.
    const passwd* pw = getpwuid(getuid());
    QVERIFY(pw != nullptr);
    QCOMPARE(api.GetUserName(), Value(QString::fromLocal8Bit(pw->pw_name)));
    QCOMPARE(api.GetComputerName(), Value(QSysInfo::machineHostName()));
}

void TestBrindleSystem::folders() {
    WinAPIUtils api;
    // Both folders must exist as directories and must carry no trailing slash, unlike GetTempPath,
    // which tempPathFollowsTmpdir expects to end in one.
    for (const Value& folder : {api.GetWindowsDirectory(), api.GetSystemDirectory()}) {
        QVERIFY2(QFileInfo(folder.toText()).isDir(), qPrintable(folder.toText()));
        QVERIFY(!folder.toText().endsWith('/'));
    }
}

void TestBrindleSystem::tempPathFollowsTmpdir() {
    QTemporaryDir dir;
    // TMPDIR is set only around the one call and removed before the comparison, so a failing
    // QCOMPARE cannot leave it pointing at a folder that is deleted when dir goes out of scope.
    qputenv("TMPDIR", dir.path().toLocal8Bit());
    const Value path = WinAPIUtils().GetTempPath();
    qunsetenv("TMPDIR");
    QCOMPARE(path, Value(dir.path() + "/"));
}

void TestBrindleSystem::sleep() {
    WinAPIUtils api;
    bool ran = false;
    // The queued lambda can run only when events are processed, so ran being true after Sleep(0)
    // shows that a zero pause still handles pending events instead of returning at once.
    QMetaObject::invokeMethod(
        this, [&ran] { ran = true; }, Qt::QueuedConnection);
    api.Sleep(0);
    QVERIFY2(ran, "pending events are handled by a pause of 0");

    QElapsedTimer timer;
    timer.start();
    api.Sleep(30);
    QVERIFY(timer.elapsed() >= 30);
}

void TestBrindleSystem::operatingSystem() {
    WinAPIUtils api;
    utsname name{};
    QCOMPARE(uname(&name), 0);
    // On this platform the OS type is none and neither Windows-family predicate holds.
    QCOMPARE(api.GetOSType(), brindle::kvWinAPIOSTypeNone);
    QVERIFY(!api.IsWin9X());
    QVERIFY(!api.IsWinNT());
    // The name joins uname's sysname and release with one space, so a sysname of Linux and a
    // release R must give "Linux R".
    QCOMPARE(api.GetOSName(),
             QString::fromLocal8Bit(name.sysname) + " " + QString::fromLocal8Bit(name.release));
}

QTEST_GUILESS_MAIN(TestBrindleSystem)
#include "tst_brindle_system.moc"

// The Version property of every public class.

#include "DateUtils.h"
#include "FileUtils.h"
#include "RegistryUtils.h"
#include "StringUtils.h"
#include "WinAPIUtils.h"

#include <QRegularExpression>
#include <QtTest>
#include <functional>

using VersionOf = std::function<QString(bool)>;
// Registering the std::function alias as a metatype lets a QTest data column carry one callable
// per row, so a single test body checks every class.
Q_DECLARE_METATYPE(VersionOf)

class TestBrindleVersion : public QObject {
    Q_OBJECT

private slots:
    void version_data();
    void version();
};

void TestBrindleVersion::version_data() {
    QTest::addColumn<QString>("className");
    QTest::addColumn<VersionOf>("versionOf");
    // Each lambda builds a fresh instance and forwards the flag: true asks for the bare version
    // text, false for the long form.
    QTest::newRow("DateUtils") << "DateUtils"
                               << VersionOf([](bool d) { return brindle::DateUtils().Version(d); });
    QTest::newRow("RegistryUtils")
        << "RegistryUtils" << VersionOf([](bool d) { return brindle::RegistryUtils().Version(d); });
    QTest::newRow("StringUtils") << "StringUtils" << VersionOf([](bool d) {
        return brindle::StringUtils().Version(d);
    });
    QTest::newRow("FileUtils") << "FileUtils"
                               << VersionOf([](bool d) { return brindle::FileUtils().Version(d); });
    QTest::newRow("WinAPIUtils") << "WinAPIUtils" << VersionOf([](bool d) {
        return brindle::WinAPIUtils().Version(d);
    });
}

void TestBrindleVersion::version() {
    QFETCH(QString, className);
    QFETCH(VersionOf, versionOf);
    // The short form must be "v" followed by three dot-separated numbers, with nothing before or
    // after.
    const QString digits = versionOf(true);
    QVERIFY2(QRegularExpression("^v\\d+\\.\\d+\\.\\d+$").match(digits).hasMatch(),
             qPrintable(digits));
    // The long form is built from the short one, so if Version(true) returned v1.2.3 for
    // DateUtils, Version(false) must return KvLUtilities::DateUtils-v1.2.3.
    QCOMPARE(versionOf(false), "KvLUtilities::" + className + "-" + digits);
}

QTEST_GUILESS_MAIN(TestBrindleVersion)
#include "tst_brindle_version.moc"

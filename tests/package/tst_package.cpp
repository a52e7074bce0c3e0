// The Debian package end to end: CPack builds it from this build, dpkg-deb unpacks it into
// a temporary root, and the unpacked tools and program run against a temporary data folder.
#include <QDirIterator>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

namespace {

struct Run {
    int code = -1;
    QString out;
    QString err;
};

Run run(const QString& program, const QStringList& args,
        const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
        int timeoutMs = 300000) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForFinished(timeoutMs))
        p.kill();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardOutput()),
            QString::fromLocal8Bit(p.readAllStandardError())};
}

QString read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Where an absolute link of the package points inside the unpacked root.
QString inRoot(const QString& root, const QString& absolute) {
    return root + absolute;
}

} // namespace

class TstPackage : public QObject {
    Q_OBJECT

    QTemporaryDir work_;
    QString deb_;
    QString root_;

    // An environment that points every folder the program writes at the temporary one.
    QProcessEnvironment desk(const QString& data) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KESTAL_DATA_DIR", data);
        env.insert("KESTAL_MACHINE_SETTINGS_DIR", work_.filePath("machine"));
        env.insert("KESTAL_USER_SETTINGS_DIR", work_.filePath("user"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_RUNTIME_DIR", work_.path());
        env.remove("LD_LIBRARY_PATH"); // the package must find its libraries by itself
        return env;
    }

    QString bin(const QString& name) const { return root_ + "/usr/bin/" + name; }

private slots:
    void initTestCase() {
        QVERIFY(work_.isValid());
        const Run cpack = run(
            KV_CPACK, {"-G", "DEB", "--config", KV_CPACK_CONFIG, "-B", work_.filePath("cpack")});
        QVERIFY2(cpack.code == 0, qPrintable(cpack.out + cpack.err));
        const QStringList debs =
            QDir(work_.filePath("cpack")).entryList({"kestal_*.deb"}, QDir::Files);
        QCOMPARE(debs.size(), 1);
        deb_ = work_.filePath("cpack/" + debs.first());
        root_ = work_.filePath("root");
        const Run x = run("dpkg-deb", {"-x", deb_, root_});
        QVERIFY2(x.code == 0, qPrintable(x.err));
    }

    void holdsItsFiles_data() {
        QTest::addColumn<QString>("path");
        for (const char* p :
             {"usr/bin/kestal", "usr/bin/kestaldb", "usr/share/applications/kestal.desktop",
              "usr/share/icons/hicolor/scalable/apps/kestal.svg", "usr/share/man/man1/kestal.1.gz",
              "usr/share/man/man1/kestaldb.1.gz", "usr/share/kestal/KestalHelp.pdf",
              "usr/share/kestal/licence.txt", "usr/share/doc/kestal/copyright"})
            QTest::newRow(p) << QString::fromLatin1(p);
        // Every shared library of the build, so a new one cannot be left out of the package.
        for (const QString& lib : QString(KV_INSTALLED_LIBRARIES).split(','))
            QTest::newRow(qPrintable(lib)) << QStringLiteral("usr/" KV_INSTALL_LIBDIR "/") + lib;
    }
    void holdsItsFiles() {
        QFETCH(QString, path);
        QVERIFY2(QFileInfo(root_ + "/" + path).isFile(), qPrintable(path));
    }

    // The data folder shows the help and licence where the program looks, through links
    // to the package's copies, and ships no data file: an upgrade must never replace one.
    void dataFolderLinksDocumentsAndShipsNoData() {
        const QDir data(root_ + "/var/lib/kestal");
        QVERIFY(data.exists());
        for (const QString name : {"KestalHelp.pdf", "licence.txt"}) {
            const QFileInfo link(data.filePath(name));
            QVERIFY2(link.isSymLink(), qPrintable(name));
            QCOMPARE(link.symLinkTarget(), "/usr/share/kestal/" + name);
            QVERIFY(QFileInfo(inRoot(root_, link.symLinkTarget())).isFile());
        }
        QStringList shipped =
            data.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
        shipped.sort();
        QCOMPARE(shipped, QStringList({"KestalHelp.pdf", "licence.txt"}));
    }

    void declaresDependencies_data() {
        QTest::addColumn<QString>("package");
        for (const char* p :
             {"libqt6widgets6", "libqt6printsupport6", "qt6-qpa-plugins", "libsqlcipher0",
              "libv4l-0", "fonts-liberation", "libodbc2", "adduser"})
            QTest::newRow(p) << QString::fromLatin1(p);
    }
    void declaresDependencies() {
        QFETCH(QString, package);
        const QString depends = run("dpkg-deb", {"-f", deb_, "Depends"}).out;
        QVERIFY2(QRegularExpression("(^|, )" + QRegularExpression::escape(package) + "( |,|$)")
                     .match(depends.trimmed())
                     .hasMatch(),
                 qPrintable(depends));
    }

    // The menu entry is valid and names a program and an icon the package holds.
    void launcherIsValid() {
        const QString desktop = root_ + "/usr/share/applications/kestal.desktop";
        const Run v = run("desktop-file-validate", {desktop});
        QVERIFY2(v.code == 0 && v.out.isEmpty(), qPrintable(v.out + v.err));
        const QString text = read(desktop);
        QVERIFY(text.contains("\nExec=kestal\n"));
        QVERIFY(text.contains("\nIcon=kestal\n"));
        QVERIFY(text.contains("\nName=Tollan Lite\n"));
    }

    // The installed tools find their own libraries and an installed program keeps its
    // data in /var/lib/kestal, unless the environment names another folder.
    void dataFolderOfTheInstalledProgram() {
        QProcessEnvironment plain = desk(QString());
        plain.remove("KESTAL_DATA_DIR");
        const Run installed = run(bin("kestaldb"), {"folder"}, plain);
        QVERIFY2(installed.code == 0, qPrintable(installed.err));
        QCOMPARE(installed.out.trimmed(), QStringLiteral("/var/lib/kestal"));

        const QString data = work_.filePath("named");
        const Run named = run(bin("kestaldb"), {"folder"}, desk(data));
        QCOMPARE(named.out.trimmed(), data);
    }

    // The unpacked program starts on a data file made by the unpacked kestaldb, loads the
    // package's libraries (not the build's), holds the data file open, as a desk does, and
    // leaves what it writes writable by the group.
    void programRunsOnANewDataFile() {
        const QString data = work_.filePath("desk");
        QVERIFY(QDir().mkpath(data));
        const Run create = run(bin("kestaldb"), {"create"}, desk(data));
        QVERIFY2(create.code == 0, qPrintable(create.err));
        QVERIFY(QFileInfo(data + "/KestalDAT.MDB").isFile());
        QVERIFY(QFileInfo(data + "/Cache.PIC/DEF101.jpg").isFile());

        QProcess kestal;
        kestal.setProcessEnvironment(desk(data));
        const mode_t usual = ::umask(022); // a login's usual mask: group members cannot write
        kestal.start(bin("kestal"), {});
        ::umask(usual);
        QVERIFY(kestal.waitForStarted());
        const QString fds = QStringLiteral("/proc/%1/fd").arg(kestal.processId());
        auto holdsDataFile = [&] {
            QDirIterator it(fds, QDir::Files | QDir::System);
            while (it.hasNext()) {
                if (QFileInfo(it.next()).symLinkTarget() == data + "/KestalDAT.MDB")
                    return true;
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(holdsDataFile() || kestal.state() == QProcess::NotRunning, 60000);
        QVERIFY2(kestal.state() == QProcess::Running, qPrintable(kestal.readAllStandardError()));
        QVERIFY(holdsDataFile());

        const QString maps = read(QStringLiteral("/proc/%1/maps").arg(kestal.processId()));
        const QString libraries = root_ + QStringLiteral("/usr/" KV_INSTALL_LIBDIR "/");
        QVERIFY(maps.contains(libraries + "libkvcore.so"));
        QVERIFY(maps.contains(libraries + "libquillon.so"));
        // What the program writes in the shared data folder, the rest of the group may change.
        const QString status = read(QStringLiteral("/proc/%1/status").arg(kestal.processId()));
        QVERIFY2(status.contains(QRegularExpression("\nUmask:\\s+0002\n")), qPrintable(status));
        kestal.terminate();
        QVERIFY(kestal.waitForFinished(10000));
        QVERIFY(
            !QFileInfo::exists(data + "/Err-" + QDate::currentDate().toString("yyMM") + ".log"));
    }

    // The install script, run on a temporary data folder with the group commands stubbed:
    // the first configure makes a data file the group can write, a later one (an upgrade)
    // leaves the site's file exactly as it was.
    void postinstMakesTheDataFileOnceAndNeverReplacesIt() {
        QVERIFY(run("dpkg-deb", {"-e", deb_, work_.filePath("control")}).code == 0);
        QString script = read(work_.filePath("control/postinst"));
        const QString dataLine = QStringLiteral("DATA=/var/lib/kestal\n");
        QVERIFY(script.contains(dataLine));
        const QString data = work_.filePath("site");
        QVERIFY(QDir().mkpath(data));
        script.replace(dataLine, "DATA=" + data + "\n");
        QFile copy(work_.filePath("postinst"));
        QVERIFY(copy.open(QIODevice::WriteOnly));
        copy.write(script.toUtf8());
        copy.close();

        const QString stubs = work_.filePath("stubs");
        QVERIFY(QDir().mkpath(stubs));
        for (const QString name : {"getent", "chgrp", "addgroup"}) {
            QFile stub(stubs + "/" + name);
            QVERIFY(stub.open(QIODevice::WriteOnly));
            stub.write("#!/bin/sh\nexit 0\n");
            stub.close();
            stub.setPermissions(stub.permissions() | QFileDevice::ExeOwner);
        }
        QProcessEnvironment env = desk(data);
        env.insert("PATH", stubs + ":" + root_ + "/usr/bin:" + env.value("PATH"));
        auto mode = [](const QString& path) {
            return run("stat", {"-c", "%a", path}).out.trimmed();
        };

        const Run first = run("sh", {work_.filePath("postinst"), "configure", ""}, env);
        QVERIFY2(first.code == 0, qPrintable(first.out + first.err));
        QCOMPARE(mode(data), QStringLiteral("2775"));
        QCOMPARE(mode(data + "/KestalDAT.MDB"), QStringLiteral("664"));
        QCOMPARE(mode(data + "/Cache.PIC"), QStringLiteral("2775"));
        QCOMPARE(mode(data + "/Cache.PIC/DEF001.jpg"), QStringLiteral("664"));

        // The site's own data since the install.
        QCOMPARE(run(bin("kestaldb"), {"visit-types", "add", "E", "Engineer", data}, env).code, 0);
        QFile file(data + "/KestalDAT.MDB");
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();

        const Run upgrade = run("sh", {work_.filePath("postinst"), "configure", "1.0.0"}, env);
        QVERIFY2(upgrade.code == 0, qPrintable(upgrade.out + upgrade.err));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll() == before);
        QVERIFY(run(bin("kestaldb"), {"visit-types", "list", data}, env).out.contains("Engineer"));
    }

    // The help document of the build and of the package is the user guide, complete.
    void helpDocumentIsTheGuide_data() {
        QTest::addColumn<QString>("pdf");
        QTest::newRow("build folder") << QString(KV_BUILD_HELP);
        QTest::newRow("package") << root_ + "/usr/share/kestal/KestalHelp.pdf";
    }
    void helpDocumentIsTheGuide() {
        QFETCH(QString, pdf);
        const Run text = run("pdftotext", {pdf, "-"});
        QCOMPARE(text.code, 0);
        for (const char* t :
             {"Signing a visitor in", "Bookout Admin", "Panic List", "Printer Adjust",
              "kestaldb check", "moving to a server", "Page 1 of"})
            QVERIFY2(text.out.simplified().contains(QLatin1String(t)), t);
    }

    void licenceIsShipped() {
        const QString built = read(KV_BUILD_LICENCE);
        QVERIFY(built.contains("Orvane Software"));
        QCOMPARE(read(root_ + "/usr/share/kestal/licence.txt"), built);
    }

    // Lintian is what a Debian site's tools run on a package: no errors.
    void lintianFindsNoErrors() {
        const Run l = run("lintian", {"--no-tag-display-limit", deb_});
        QVERIFY2(l.code >= 0, "lintian did not run");
        const QStringList errors = l.out.split('\n').filter(QRegularExpression("^E: "));
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join('\n')));
    }
};

QTEST_GUILESS_MAIN(TstPackage)
#include "tst_package.moc"

// The data file read by the standard sqlcipher client: with the password every view shows
// its columns in order; without it, or with another one, the file cannot be read at all.
#include "TestDataFile.h"

#include <QProcess>
#include <QtTest>

namespace {

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the client on the file with the given commands on its standard input.
Run client(const QString& file, const QStringList& commands) {
    QProcess p;
    p.start("sqlcipher", {"-batch", file});
    if (!p.waitForStarted())
        return {};
    p.write((commands.join('\n') + '\n').toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(30000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

QString keyCommand(const QString& password) {
    return "PRAGMA key = '" + password + "';";
}

} // namespace

class TstSchemaCli : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    QString file_;

private slots:
    void initTestCase() {
        if (QStandardPaths::findExecutable("sqlcipher").isEmpty())
            QSKIP("the sqlcipher client is not installed (scripts/install-deps)");
        auto db = testsupport::makeDataFile(dir_);
        testsupport::addRow(*db, "vwCompanies", "CompanyID", {{"CompanyName", "Acorn Logistics"}});
        db->Close();
        file_ = dir_.filePath(kestal::DataFileName());
    }

    void viewsShowTheirColumnsInOrder() {
        QStringList commands{keyCommand(kestal::DataFilePassword()), ".load " JETTEXT_CLI_MODULE,
                             ".mode list", ".separator |"};
        for (const kestal::schema::ObjectColumns& v : kestal::schema::views())
            commands << "SELECT '#" + v.name + "';"
                     << "PRAGMA table_info(" + v.name + ");";
        commands << "SELECT CompanyName FROM vwCompanies;";
        const Run r = client(file_, commands);
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
        // Each view's block: its name, then one line per column: cid|name|type|...
        QMap<QString, QStringList> seen;
        QString current;
        const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
        for (const QString& line : lines) {
            if (line.startsWith('#'))
                current = line.mid(1);
            else if (!current.isEmpty() && line.count('|') >= 5)
                seen[current] << line.section('|', 1, 1);
        }
        QCOMPARE(seen.size(), kestal::schema::views().size());
        for (const kestal::schema::ObjectColumns& v : kestal::schema::views())
            QCOMPARE(seen.value(v.name), v.columns);
        QCOMPARE(lines.last(), "Acorn Logistics");
    }

    void refusedWithoutTheRightPassword_data() {
        QTest::addColumn<QString>("password");
        QTest::newRow("no password") << "";
        QTest::newRow("another password") << "rt415mw303";
    }
    void refusedWithoutTheRightPassword() {
        QFETCH(QString, password);
        QStringList commands;
        if (!password.isEmpty())
            commands << keyCommand(password);
        commands << "SELECT count(*) FROM sqlite_master;";
        const Run r = client(file_, commands);
        QVERIFY2(r.err.contains("file is encrypted or is not a database"), qPrintable(r.err));
        QVERIFY(r.out.trimmed().isEmpty());
        // And the file itself shows no trace of its contents.
        QFile f(file_);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(!bytes.startsWith("SQLite format 3"));
        QVERIFY(!bytes.contains("Acorn Logistics"));
        QVERIFY(!bytes.contains("vwCompanies"));
    }
};

QTEST_GUILESS_MAIN(TstSchemaCli)
#include "tst_schemacli.moc"

// The search object: version, verbose messages (boxes of the library answered by the
// test's prompter), the connection package in both forms, its read-back and the failures.
#include "AutomationError.h"
#include "Dao.h"
#include "QuillonErrors.h"
#include "RuzidIdazor.h"
#include "ScriptedPrompter.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace quillon;

namespace {

// A password containing a space. It locks one data file and is expected back in the read-back.
const QString kPassword = QStringLiteral("s3cret pass");

// The text and caption of one message request, used to compare boxes compactly.
struct Box {
    QString text;
    QString caption;
};

QList<Box> boxesOf(const kv::ScriptedPrompter& p) {
    QList<Box> out;
    for (const kv::MessageRequest& m : p.messages()) {
        out.append({m.text, m.caption});
    }
    return out;
}

// Together with toString, this lets QCOMPARE compare lists of Box and print them when they differ.
bool operator==(const Box& a, const Box& b) {
    return a.text == b.text && a.caption == b.caption;
}

char* toString(const Box& b) {
    return QTest::toString(b.caption + QStringLiteral(": ") + b.text);
}

// Captions of the low-level and high-level verbose messages.
const QString kLow = QStringLiteral("QuillonDLL::RuzidIdazor.Dialog-Verbose Message (Low)");
const QString kHigh = QStringLiteral("QuillonDLL::RuzidIdazor.Dialog-Verbose Message (High)");

// A data file with one table, with or without a password.
void makeDataFile(const QString& path, const QString& password) {
    // Adds a ";pwd=" connect string only when a password is given; otherwise the file is created
    // without one.
    auto db = dao::Engine::instance().workspace().CreateDatabase(
        path, password.isEmpty() ? QString() : QStringLiteral(";pwd=") + password);
    db->Execute(QStringLiteral("CREATE TABLE People (ID INTEGER, Surname TEXT(50))"));
    db->Close();
}

} // namespace

class TstQuillonSearch : public QObject {
    Q_OBJECT
    std::shared_ptr<kv::ScriptedPrompter> prompter_;
    // Holds both data files for the whole run and is removed with the object.
    QTemporaryDir dir_;
    QString plainFile_;
    QString lockedFile_;

private slots:
    // Runs once, before any test, so every test shares the plain and locked files.
    void initTestCase() {
        QVERIFY(dir_.isValid());
        plainFile_ = dir_.filePath(QStringLiteral("plain.mdb"));
        lockedFile_ = dir_.filePath(QStringLiteral("locked.mdb"));
        makeDataFile(plainFile_, QString());
        makeDataFile(lockedFile_, kPassword);
    }
    void init() { prompter_ = kv::ScriptedPrompter::install(); }
    void cleanup() { QCOMPARE(prompter_->unexpected(), 0); }

    void version() {
        RuzidIdazor s;
        QCOMPARE(s.Version(), QStringLiteral("QuillonDLL::RuzidIdazor.Dialog-v1.0.0"));
        // Version(true) returns only the version number, without the object's prefix.
        QCOMPARE(s.Version(true), QStringLiteral("v1.0.0"));
    }

    // The library's boxes reach the prompter this program installed.
    void verbose_data() {
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("announced");
        QTest::addColumn<bool>("highShown");
        // Level 0 shows nothing. Levels 1 and 2 each announce themselves, and both announcements
        // carry the Low caption.
        QTest::newRow("off") << 0 << "" << false;
        QTest::newRow("low") << 1 << "Verbosity set to LOW" << false;
        QTest::newRow("high") << 2 << "Verbosity set to HIGH" << true;
    }
    void verbose() {
        QFETCH(int, level);
        QFETCH(QString, announced);
        QFETCH(bool, highShown);
        RuzidIdazor s;
        // An answer is queued only when a box is expected, because unanswered or extra requests
        // are counted as unexpected.
        if (!announced.isEmpty())
            prompter_->answer(kv::MsgResult::OK);
        s.setVerbose(level);
        QCOMPARE(s.Verbose(), level);
        QList<Box> expected;
        if (!announced.isEmpty())
            expected.append({announced, kLow});
        QCOMPARE(boxesOf(*prompter_), expected);
        prompter_->clear();
        if (highShown)
            prompter_->answer(kv::MsgResult::OK);
        // Only level 2 shows the box about DestroyDBStuff, with the High caption.
        s.setDBConnect(kv::Value::null()); // not a package: a high-level message only
        expected.clear();
        if (highShown)
            expected.append({QStringLiteral("Called 'DestroyDBStuff'"), kHigh});
        QCOMPARE(boxesOf(*prompter_), expected);
        for (const kv::MessageRequest& m : prompter_->messages())
            QCOMPARE(m.icon, kv::MsgIcon::Information);
    }

    void notAPackage_data() {
        QTest::addColumn<kv::Value>("package");
        // Each row drops an existing connection. A text whose part before ';' is blank counts as
        // no package, like Null, a number or empty text.
        QTest::newRow("Null") << kv::Value::null();
        QTest::newRow("number") << kv::Value(12);
        QTest::newRow("empty text") << kv::Value("");
        QTest::newRow("only a tail") << kv::Value("  ;pwd=x");
    }
    void notAPackage() {
        QFETCH(kv::Value, package);
        RuzidIdazor s;
        s.setDBConnect(kv::Value(plainFile_));
        QVERIFY(s.isConnected());
        s.setDBConnect(package);
        QVERIFY(!s.isConnected());
        QVERIFY(!s.DBConnect().has_value());
        // Without a connection the dialect falls back to SQLServer.
        QCOMPARE(s.dialect(), SSDialect::SQLServer);
    }

    void pathPackage() {
        RuzidIdazor s;
        QVERIFY(!s.DBConnect().has_value());
        prompter_->answer(kv::MsgResult::OK);
        s.setVerbose(kvVerboseLow);
        prompter_->clear();
        prompter_->answer(kv::MsgResult::OK);
        // Leading spaces and everything from ';' onwards are dropped. The path is read back
        // trimmed, with Provider 1 and NTSecurity false.
        s.setDBConnect(
            kv::Value(QStringLiteral("  ") + plainFile_ + QStringLiteral(" ;anything else")));
        QVERIFY(s.isConnected());
        QCOMPARE(s.dialect(), SSDialect::Jet);
        QCOMPARE(boxesOf(*prompter_), (QList<Box>{{QStringLiteral("Connected!"), kLow}}));
        const KvConDefPairs expected = {
            {"Provider", 1}, {"MDBName", plainFile_}, {"NTSecurity", false}};
        QCOMPARE(s.DBConnect().value(), expected);
    }

    // Keys in any case and order; blank keys, Null values and unknown keys are passed
    // over; the read-back has a fixed order.
    void pairsPackage() {
        RuzidIdazor s;
        // Keys match in any case. The text "1" for PROVIDER becomes 1, and 1 for ntsecurity
        // becomes true. The DSN with a Null value, the blank key and Colour are left out of the
        // read-back.
        s.setDBConnect(KvConDefPairs{
            {"ntsecurity", 1},
            {"UserID", "rita"},
            {"Password", "pw"},
            {"DatabaseName", "Kestal"},
            {"ServerName", "SRV"},
            {"DSN", kv::Value::null()},
            {"", "ignored"},
            {"Colour", "ignored"},
            {"WorkspaceName", "ws"},
            {"mdbpassword", kPassword},
            {"MDBName", lockedFile_},
            {"PROVIDER", "1"},
        });
        QVERIFY(s.isConnected());
        QCOMPARE(s.dialect(), SSDialect::Jet);
        // The read-back follows this fixed order, whatever order the keys arrived in.
        const KvConDefPairs expected = {
            {"Provider", 1},         {"MDBName", lockedFile_}, {"MDBPassword", kPassword},
            {"WorkspaceName", "ws"}, {"ServerName", "SRV"},    {"DatabaseName", "Kestal"},
            {"UserID", "rita"},      {"Password", "pw"},       {"NTSecurity", true},
        };
        QCOMPARE(s.DBConnect().value(), expected);
    }

    void connectFails_data() {
        QTest::addColumn<KvConDefPairs>("package");
        QTest::addColumn<bool>("engineBox");
        QTest::newRow("unknown provider")
            << KvConDefPairs{{"Provider", 7}, {"MDBName", "x"}} << false;
        QTest::newRow("wrong password")
            << KvConDefPairs{{"Provider", 1}, {"MDBName", "<locked>"}, {"MDBPassword", "wrong"}}
            << true;
    }
    void connectFails() {
        QFETCH(KvConDefPairs, package);
        QFETCH(bool, engineBox);
        // Replaces the "<locked>" marker with the locked file's path.
        for (auto& [key, value] : package) {
            if (value == kv::Value("<locked>"))
                value = lockedFile_;
        }
        RuzidIdazor s;
        s.setDBConnect(kv::Value(plainFile_));
        QVERIFY(s.isConnected());
        if (engineBox)
            prompter_->answer(kv::MsgResult::No);
        // The number stays 0 unless the call throws, so comparing it with 53 also proves that the
        // exception was raised.
        qint32 number = 0;
        QString source;
        QString description;
        try {
            s.setDBConnect(package);
        } catch (const kv::AutomationError& e) {
            number = e.number();
            source = e.source();
            description = e.description();
        }
        QCOMPARE(number, 53);
        QCOMPARE(source, QStringLiteral("QuillonDLL::RuzidIdazor.Dialog-DBConnect"));
        QCOMPARE(description, QStringLiteral("Failed to connect to DB!"));
        // A failed connect drops the earlier working connection and falls back to the SQLServer
        // dialect.
        QVERIFY(!s.isConnected());
        QVERIFY(!s.DBConnect().has_value());
        QCOMPARE(s.dialect(), SSDialect::SQLServer);
        QCOMPARE(prompter_->messages().size(), engineBox ? 1 : 0);
        if (engineBox)
            QCOMPARE(prompter_->messages()[0].caption,
                     QStringLiteral("Open DAO Connection To JET"));
    }

    void shutdownClosesConnection() {
        RuzidIdazor s;
        s.setDBConnect(kv::Value(plainFile_));
        // Shutdown closes the connection, and a second call is tolerated.
        s.Shutdown();
        QVERIFY(!s.isConnected());
        QVERIFY(!s.DBConnect().has_value());
        s.Shutdown();
    }
};

QTEST_MAIN(TstQuillonSearch)
#include "tst_quillon_search.moc"

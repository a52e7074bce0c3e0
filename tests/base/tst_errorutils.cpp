// The warning box and the monthly log line every failing procedure ends in.
#include "Clock.h"
#include "InstallFolder.h"
#include "ScriptedPrompter.h"
#include "SystemInfo.h"
#include "mdlKvBaseErrorUtils.h"

#include <QtTest>

using namespace kv;
// Registers Value and optional Value as QTest data columns. The optional lets the no-log column
// tell "not given" apart from a given null.
Q_DECLARE_METATYPE(kv::Value)
Q_DECLARE_METATYPE(std::optional<kv::Value>)

namespace {
// Mirrors the quoting the log applies to computer and user names. Text is wrapped in double quotes
// only when it holds a comma or a space and has no quote of its own.
QString quoted(const Value& v) {
    const QString t = v.toText();
    return (!t.contains('"') && (t.contains(',') || t.contains(' '))) ? '"' + t + '"' : t;
}
} // namespace

class TstErrorUtils : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    std::shared_ptr<ScriptedPrompter> prompter_;

    // The log name carries YYMM from the frozen clock: 7 December 2026 gives 2612, so every test
    // writes Err-2612.log in the temp folder.
    QString logPath() const { return dir_.path() + "/Err-2612.log"; }
    // Reads the whole log and splits it on CR LF, dropping empty pieces so the final line end adds
    // no empty entry. A missing log gives an empty list.
    QStringList logLines() const {
        QFile f(logPath());
        if (!f.open(QIODevice::ReadOnly)) {
            return {};
        }
        const QByteArray all = f.readAll();
        return QString::fromUtf8(all).split("\r\n", Qt::SkipEmptyParts);
    }

private slots:
    // Runs before each test. It removes the last log, points the data folder at the temp folder
    // and freezes the clock. It then resets the error settings with logging enabled and an empty
    // log folder, and installs a fresh prompter so each test sees only its own boxes.
    void init() {
        QVERIFY(dir_.isValid());
        QFile::remove(logPath());
        setInstallFolder(dir_.path());
        Clock::setFixed(QDateTime(QDate(2026, 12, 7), QTime(14, 3, 59)));
        ERRInit(Value("Tollan Lite"), Value(true), Value(""));
        prompter_ = ScriptedPrompter::install();
    }
    // Unfreezes the clock after each test so later code reads the real time.
    void cleanup() { Clock::reset(); }

    // Compares raw bytes, not lines, so the line must be UTF-8 and end in CR LF. The app name
    // appears quoted, PC and User follow the quoted() rule, and the title is the procedure name
    // passed in.
    void exampleLineByteForByte() {
        ERRNotify(ErrObject::make(91, "Object variable not set", "Kestal"), "PageVISShow");
        const QString expected =
            "[2026-12-07 14:03:59] \"Tollan Lite\";PC=" + quoted(computerName()) +
            ";User=" + quoted(userName()) + ";Error=91;Src=Kestal;Title=PageVISShow;";
        QFile f(logPath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), (expected + "\r\n").toUtf8());
    }

    // Each row gives a title and an optional doing text, the caption and body expected in the box,
    // and how the log line must end.
    void box_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<Value>("doing");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("logTail");
        const QString body = "Error Number=<91>\r\nDescription=<Object variable not set>\r\n"
                             "Location=<Kestal>";
        QTest::newRow("no doing") << "PageVISShow" << Value::null() << "PageVISShow" << body
                                  << "Src=Kestal;Title=PageVISShow;";
        // An empty title gives the default caption and leaves the Title item out of the log line
        // altogether.
        QTest::newRow("empty title")
            << "" << Value::null() << "Error Notification" << body << "Src=Kestal;";
        // The caption is trimmed, but the log keeps the title exactly as passed, and its spaces
        // make it quoted.
        QTest::newRow("title trimmed in caption")
            << "  VisitDataSave " << Value::null() << "VisitDataSave" << body
            << "Src=Kestal;Title=\"  VisitDataSave \";";
        // A plain doing text is shown as Doing=<...> above the body. In the log it becomes a
        // quoted Doing= item because it holds spaces.
        QTest::newRow("plain doing") << "X" << Value("Deleting future booking") << "X"
                                     << "Doing=<Deleting future booking>\r\n" + body
                                     << "Title=X;Doing=\"Deleting future booking\";";
        // A doing text that already reads as key=<value> goes into the box unchanged. In the log
        // it becomes a quoted item with no Doing= key.
        QTest::newRow("key=value doing") << "X" << Value("File=<a b>") << "X"
                                         << "File=<a b>\r\n" + body << "Title=X;\"File=<a b>\";";
    }
    // Every box is a warning with one OK button, and each call writes exactly one log line.
    void box() {
        QFETCH(QString, title);
        QFETCH(Value, doing);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        QFETCH(QString, logTail);
        ERRNotify(ErrObject::make(91, "Object variable not set", "Kestal"), title, doing);
        QCOMPARE(prompter_->messages().size(), 1);
        const MessageRequest m = prompter_->messages().first();
        QCOMPARE(m.caption, caption);
        QCOMPARE(m.text, text);
        QCOMPARE(m.icon, MsgIcon::Exclamation);
        QCOMPARE(m.buttons, MsgButtons::OK);
        QCOMPARE(logLines().size(), 1);
        QVERIFY2(logLines().first().endsWith(logTail), qPrintable(logLines().first()));
    }

    void logQuoting_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("logged");
        // The source is trimmed and then quoted when it holds a space or a comma. It is left bare
        // when it already holds a quote. A semicolon, though it separates log items, is neither
        // quoted nor escaped.
        QTest::newRow("space") << "Quillon Filters"
                               << "Src=\"Quillon Filters\";";
        QTest::newRow("comma") << "a,b"
                               << "Src=\"a,b\";";
        QTest::newRow("holds a quote") << "say \"hi\", then"
                                       << "Src=say \"hi\", then;";
        QTest::newRow("trimmed") << "  Kestal  "
                                 << "Src=Kestal;";
        QTest::newRow("semicolon kept") << "a;b"
                                        << "Src=a;b;";
    }
    void logQuoting() {
        QFETCH(QString, source);
        QFETCH(QString, logged);
        // Calls the log writer directly, with no box, and requires that it report success.
        QVERIFY(ERRLogWrite(ErrObject::make(5, "x", source), ""));
        QVERIFY2(logLines().first().contains(logged), qPrintable(logLines().first()));
    }

    // Logging follows the enabled setting unless NoLog is given. True suppresses the line, and
    // false forces it. A null NoLog acts like false and logs even when logging is disabled.
    void noLogRules_data() {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<std::optional<Value>>("noLog");
        QTest::addColumn<bool>("written");
        QTest::newRow("enabled, not given") << true << std::optional<Value>() << true;
        QTest::newRow("disabled, not given") << false << std::optional<Value>() << false;
        QTest::newRow("enabled, NoLog true") << true << std::optional<Value>(Value(true)) << false;
        QTest::newRow("disabled, NoLog false")
            << false << std::optional<Value>(Value(false)) << true;
        QTest::newRow("NoLog null logs") << false << std::optional<Value>(Value::null()) << true;
    }
    void noLogRules() {
        QFETCH(bool, enabled);
        QFETCH(std::optional<Value>, noLog);
        QFETCH(bool, written);
        ERRInit(std::nullopt, Value(enabled));
        ERRNotify(ErrObject::make(1, "d", "s"), "T", Value::null(), noLog);
        QCOMPARE(QFile::exists(logPath()), written);
        // The box appears in every row, whether or not the line was logged.
        QCOMPARE(prompter_->messages().size(), 1);
    }

    // A 40-character app name is logged as its first 32 characters, and without quotes because it
    // has no space or comma.
    void appNameCutTo32() {
        ERRInit(Value(QString(40, 'A')));
        QVERIFY(ERRLogWrite(ErrObject::make(1, "d", "s"), "T"));
        QVERIFY(
            logLines().first().startsWith("[2026-12-07 14:03:59] " + QString(32, 'A') + ";PC="));
    }

    // A user response is appended after the title as a UsrResp= item.
    void usrRespLogged() {
        QVERIFY(ERRLogWrite(ErrObject::make(1, "d", "s"), "T", Value::null(), Value("Yes")));
        QVERIFY(logLines().first().endsWith(";Title=T;UsrResp=Yes;"));
    }

    // The folder setting is trimmed and given a trailing separator, and the log is then written
    // there instead of the data folder.
    void logFolderSettingGetsSeparator() {
        QTemporaryDir other;
        ERRInit(std::nullopt, std::nullopt, Value("  " + other.path() + "  "));
        QCOMPARE(ERRLogFolder(), other.path() + "/");
        QVERIFY(ERRLogWrite(ErrObject::make(1, "d", "s"), "T"));
        QVERIFY(QFile::exists(other.path() + "/Err-2612.log"));
    }

    // A log folder that does not exist is not created: the line is lost, but the box still shows.
    void missingLogFolderLosesLineButShowsBox() {
        ERRInit(std::nullopt, std::nullopt, Value(dir_.path() + "/no/such/folder"));
        ERRNotify(ErrObject::make(1, "d", "s"), "T");
        QVERIFY(!QDir(dir_.path() + "/no").exists());
        QCOMPARE(prompter_->messages().size(), 1);
    }

    void unwritableLogStillShowsBox() {
        // A folder where the log file should be: it cannot be opened for appending.
        QDir(dir_.path()).mkdir("Err-2612.log");
        ERRNotify(ErrObject::make(1, "d", "s"), "T");
        QCOMPARE(prompter_->messages().size(), 1);
        QDir(dir_.path()).rmdir("Err-2612.log");
    }

    // Queued answers are used first in, first out. The fifth argument, when given, is recorded
    // with the message as its default button.
    void scriptedPrompterAnswersInOrder() {
        prompter_->answer(MsgResult::No);
        prompter_->answer(MsgResult::Yes);
        QCOMPARE(MsgBox("a", MsgButtons::YesNo, MsgIcon::Question, "c1", 2), MsgResult::No);
        QCOMPARE(MsgBox("b", MsgButtons::YesNo, MsgIcon::Question, "c2"), MsgResult::Yes);
        // Nothing queued: the default button, counted as unexpected.
        QCOMPARE(MsgBox("c", MsgButtons::YesNoCancel, MsgIcon::Critical, "c3", 3),
                 MsgResult::Cancel);
        // The third box found no queued answer, so the prompter counted it once as unexpected.
        QCOMPARE(prompter_->unexpected(), 1);
        QCOMPARE(prompter_->messages().size(), 3);
        QCOMPARE(prompter_->messages()[0].defaultButton, 2);
        QCOMPARE(prompter_->messages()[2].caption, QString("c3"));
        // Input answers work the same way: the first call takes the queued text, and the second
        // finds none and returns the default text.
        prompter_->answerInput("typed");
        QCOMPARE(InputBox("p", "t", "d"), QString("typed"));
        QCOMPARE(InputBox("p", "t", "d"), QString("d"));
    }
};

// Generates a main that runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TstErrorUtils)
#include "tst_errorutils.moc"

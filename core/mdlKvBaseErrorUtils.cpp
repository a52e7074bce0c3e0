/*
 * Keeps the error settings in one process-wide record, shows errors in a message box and appends
 * them to a log file. ERRInit fills the record. ERRNotify copies the error, builds the Doing,
 * number, description and location lines, and calls ERRLogWrite first when logging applies.
 * ERRLogWrite appends one semicolon-separated line of time, program, machine, user and error
 * context to Err-<stamp>.log, in the log folder or, when none is set, the install folder.
 */
#include "mdlKvBaseErrorUtils.h"

#include "Clock.h"
#include "Format.h"
#include "InstallFolder.h"
#include "Prompter.h"
#include "SystemInfo.h"
#include "mdlKvBaseFileUtils.h"

#include <QDir>
#include <QFile>

namespace kv {
namespace {

// logEnabled stays false until ERRInit turns it on, so ERRNotify writes no log before then. An
// empty appName makes log lines use the executable name, and an empty logFolder makes them use the
// install folder.
struct Settings {
    QString appName;
    bool logEnabled = false;
    QString logFolder;
};

Settings& settings() {
    static Settings s;
    return s;
}

const QString kCRLF = QStringLiteral("\r\n");

// Log quoting: text with a comma or a space, and no double quote, is wrapped in quotes.
QString Q(const Value& v) {
    // For example, "a b" becomes "\"a b\"", while "say \"x\", y" is left bare because it already
    // holds a quote.
    QString t = v.toText();
    if (!t.contains(QLatin1Char('"')) &&
        (t.contains(QLatin1Char(',')) || t.contains(QLatin1Char(' ')))) {
        return QLatin1Char('"') + t + QLatin1Char('"');
    }
    return t;
}

bool hasEquals(const Value& doing) {
    return doing.toText().contains(QLatin1Char('='));
}

} // namespace

void ERRInit(const std::optional<Value>& appName, const std::optional<Value>& logEnabled,
             const std::optional<Value>& logFolder) {
    if (appName) {
        settings().appName = appName->toText();
    }
    if (logEnabled) {
        settings().logEnabled = logEnabled->toBool();
    }
    if (logFolder) {
        const QString f = logFolder->toText().trimmed();
        settings().logFolder = f.isEmpty() ? QString() : KvAddSlash(f);
    }
}

QString ERRAppName() {
    return settings().appName;
}
bool ERRLogEnabled() {
    return settings().logEnabled;
}
QString ERRLogFolder() {
    return settings().logFolder;
}

KvErrorInfo ERRCapture(const ErrObject& err) {
    KvErrorInfo info;
    info.Number = err.Number;
    info.LastDllError = err.LastDllError;
    info.Description = err.Description;
    info.Source = err.Source;
    info.HelpContext = err.HelpContext;
    info.HelpFile = err.HelpFile;
    return info;
}

KvErrorInfo ERRNotify(const ErrObject& err, const QString& title, const Value& doing,
                      const std::optional<Value>& noLog) {
    KvErrorInfo info = ERRCapture(err);
    QString caption = title.trimmed();
    if (caption.isEmpty()) {
        caption = QStringLiteral("Error Notification");
    }
    QString msg;
    if (!doing.isNull()) {
        // Text already in key=value form, such as "Param=<x>", is shown as given; other text is
        // wrapped as Doing=<...>. An Empty doing is not skipped and gives the line "Doing=<>".
        msg += hasEquals(doing) ? doing.toText()
                                : QStringLiteral("Doing=<") + doing.toText() + QLatin1Char('>');
        msg += kCRLF;
    }
    msg += QStringLiteral("Error Number=<%1>").arg(info.Number) + kCRLF;
    msg += QStringLiteral("Description=<") + info.Description + QLatin1Char('>') + kCRLF;
    msg += QStringLiteral("Location=<") + info.Source + QLatin1Char('>');

    // When noLog is given, it decides alone, and true suppresses the log; without it, the ERRInit
    // setting applies. The log gets the raw title, not the defaulted caption.
    const bool log = noLog ? !noLog->toBool() : settings().logEnabled;
    if (log) {
        ERRLogWrite(err, title, doing, Value::null());
    }
    MsgBox(msg, MsgButtons::OK, MsgIcon::Exclamation, caption);
    return info;
}

bool ERRLogWrite(const ErrObject& err, const QString& title, const Value& doing,
                 const Value& usrResp) {
    const QDateTime now = Clock::now();
    QString line =
        QLatin1Char('[') + Format(now, QStringLiteral("yyyy-mm-dd hh:nn:ss")) + QLatin1Char(']');
    // A set name is cut to its first 32 characters; the executable name is used uncut.
    const QString name =
        settings().appName.isEmpty() ? executableName() : settings().appName.left(32);
    line += QLatin1Char(' ') + Q(name) + QLatin1Char(';');
    line += QStringLiteral("PC=") + Q(computerName()) + QLatin1Char(';');
    line += QStringLiteral("User=") + Q(userName()) + QLatin1Char(';');
    line += QStringLiteral("Error=") + QString::number(err.Number) + QLatin1Char(';');
    line += QStringLiteral("Src=") + Q(err.Source.trimmed()) + QLatin1Char(';');
    if (!title.isEmpty()) {
        line += QStringLiteral("Title=") + Q(title) + QLatin1Char(';');
    }
    // Null and Empty add no field. A doing that already holds "=" is written without the Doing=
    // key.
    if (!doing.isNull() && !doing.isEmpty()) {
        if (!hasEquals(doing)) {
            line += QStringLiteral("Doing=");
        }
        line += Q(doing) + QLatin1Char(';');
    }
    if (!usrResp.isNull() && !usrResp.isEmpty()) {
        line += QStringLiteral("UsrResp=") + Q(usrResp) + QLatin1Char(';');
    }

    // KvAddSlash leaves a folder that already ends in a separator unchanged, so it does nothing to
    // the logFolder that ERRInit stored.
    QString folder = settings().logFolder.isEmpty() ? installFolder() : settings().logFolder;
    folder = KvAddSlash(folder);
    const QString file = folder + QStringLiteral("Err-") + Format(now, QStringLiteral("YYMM")) +
                         QStringLiteral(".log");
    // A missing folder is not created: the line is lost, as the desk has always accepted.
    if (!QDir(QDir::fromNativeSeparators(folder)).exists()) {
        return false;
    }
    QFile f(QDir::fromNativeSeparators(file));
    // Append creates the file when it is absent and otherwise adds to its end. The result is true
    // only when every byte of the UTF-8 line and its CRLF was written.
    if (!f.open(QIODevice::Append | QIODevice::WriteOnly)) {
        return false;
    }
    const QByteArray bytes = (line + kCRLF).toUtf8();
    const bool ok = f.write(bytes) == bytes.size();
    f.close();
    return ok;
}

} // namespace kv

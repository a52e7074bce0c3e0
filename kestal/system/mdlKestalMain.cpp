#include "mdlKestalMain.h"

#include "ErrObject.h"
#include "InstallFolder.h"
#include "KestalDataFile.h"
#include "Prompter.h"
#include "RegistryUtils.h"
#include "VisitRecords.h"
#include "mdlKvBaseErrorUtils.h"

#include <QFileInfo>
#include <cstdio>
#include <limits>

namespace kestal {

kv::KvDAOConnection SystemDB;
PrintAdjustRecord PrintAdjust;

namespace {

const QString SettingsApp = QStringLiteral("Kestal");
const QString PrinterSection = QStringLiteral("Printer");

// A stored offset as a 16-bit whole number; text that is not a number, or a number that
// does not fit, reads as no offset at all.
qint16 adjustFrom(const QString& stored) {
    const kv::Value v(stored);
    if (!v.isNumeric())
        return 0;
    const double d = v.toDouble();
    if (d < std::numeric_limits<qint16>::min() - 0.5 ||
        d >= std::numeric_limits<qint16>::max() + 0.5)
        return 0;
    return static_cast<qint16>(v.toInt32());
}

QString readAdjust(const QString& key) {
    brindle::RegistryUtils reg;
    return reg.GetREGSetting(SettingsApp, PrinterSection, key, QStringLiteral("0"),
                             brindle::kvlRegHiveLocalMachine);
}

// False only when the settings store refused the write.
bool writeAdjust(const QString& key, const std::optional<kv::Value>& value) {
    if (!value || !value->isNumeric())
        return true;
    brindle::RegistryUtils reg;
    return reg.SetREGSetting(SettingsApp, PrinterSection, key, value->toText(),
                             brindle::kvlRegHiveLocalMachine);
}

// Which database the program opens is a setting of the machine (section "Database" of the
// program's machine settings): Kind 1 or absent, the data file beside the program; Kind 2,
// the ODBC data source named by DSN; Kind 3, the server Server (host, or host:port) and its
// database Database. UserID is optional; a password is never kept here (the machine
// settings are readable by every user): it comes from the data source's own entry or the
// driver's credential store. Read with GetREGSettingsAll, which also serves users who may
// not write the machine settings.
struct DatabaseChoice {
    int kind = kv::kvDAOKindJet;
    QString dsn, server, database, user;
};

DatabaseChoice databaseChoice() {
    DatabaseChoice c;
    brindle::RegistryUtils reg;
    const std::optional<brindle::SettingsArray> all = reg.GetREGSettingsAll(
        SettingsApp, QStringLiteral("Database"), brindle::kvlRegHiveLocalMachine);
    if (!all)
        return c;
    for (qint32 i = 1; i <= all->count(); ++i) {
        const QString name = all->name(i).toLower();
        const QString value = all->setting(i).trimmed();
        if (name == QLatin1String("kind"))
            c.kind = value.toInt();
        else if (name == QLatin1String("dsn"))
            c.dsn = value;
        else if (name == QLatin1String("server"))
            c.server = value;
        else if (name == QLatin1String("database"))
            c.database = value;
        else if (name == QLatin1String("userid"))
            c.user = value;
    }
    return c;
}

kv::KvDAOConnection openServerDatabase(const DatabaseChoice& c) {
    kv::KvDAOOpenArgs args;
    if (!c.user.isEmpty())
        args.UserID = kv::Value(c.user);
    else
        args.Trusted = true;
    if (c.kind == kv::kvDAOKindODBC)
        args.DSN = kv::Value(c.dsn);
    else {
        args.Server = kv::Value(c.server);
        args.DatabaseName = kv::Value(c.database);
    }
    return kv::KvDAOOpenConnection(qint16(c.kind), args);
}

} // namespace

QString AppTitle() {
    return QStringLiteral("Tollan Lite");
}

bool OpenSystemDatabase() {
    try {
        const DatabaseChoice choice = databaseChoice();
        if (choice.kind == kv::kvDAOKindODBC || choice.kind == kv::kvDAOKindSQLServer) {
            kv::KvDAOCloseConnection(SystemDB, false);
            SystemDB = openServerDatabase(choice);
            return kv::KvDAOIsConnected(SystemDB);
        }
        const QString path = kv::installFolder() + DataFileName();
        if (!QFileInfo(path).isFile()) {
            // The boxes say only that a file is missing; the log says where it was looked
            // for and how to make one, for whoever sets the desk up.
            const QString folder = kv::installFolder();
            const QString note =
                QStringLiteral("File=%1 (make one with: kestaldb create \"%2\")").arg(path, folder);
            const kv::ErrObject missing = kv::ErrObject::make(
                3024, QStringLiteral("Could not find file '%1'.").arg(path), AppTitle());
            if (!kv::ERRLogWrite(missing, QStringLiteral("OpenSystemDatabase"), kv::Value(note)))
                std::fprintf(stderr, "%s\n", qPrintable(note));
            // No caption of its own: the runtime's boxes then carry the application title.
            kv::MsgBox(QStringLiteral("A vital system file cannot be found!"), kv::MsgButtons::OK,
                       kv::MsgIcon::Critical, AppTitle());
            return false;
        }
        kv::KvDAOCloseConnection(SystemDB, false);
        SystemDB = kv::KvDAOOpenConnection(
            kv::kvDAOKindJet,
            {.JetFile = kv::Value(path), .JetPassword = kv::Value(DataFilePassword())});
        return kv::KvDAOIsConnected(SystemDB);
    } catch (...) { // anything else unexpected simply means the file is not open
        return false;
    }
}

PrintAdjustRecord LoadPrintAdjust() {
    PrintAdjustRecord r;
    r.AdjustX = adjustFrom(readAdjust(QStringLiteral("AdjustX")));
    r.AdjustY = adjustFrom(readAdjust(QStringLiteral("AdjustY")));
    return r;
}

bool SavePrintAdjust(const std::optional<kv::Value>& AdjustX,
                     const std::optional<kv::Value>& AdjustY) {
    try {
        return writeAdjust(QStringLiteral("AdjustX"), AdjustX) &&
               writeAdjust(QStringLiteral("AdjustY"), AdjustY);
    } catch (...) {
        return false;
    }
}

bool DeleteFutureBooking(qint32 BookingID) {
    try {
        return records::DeleteBooking(SystemDB, BookingID);
    } catch (const std::exception& e) {
        kv::ERRNotify(kv::ErrObject::fromException(e, QStringLiteral("Kestal")),
                      QStringLiteral("Deleting future booking"));
        return false;
    }
}

} // namespace kestal

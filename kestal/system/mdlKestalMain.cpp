#include "mdlKestalMain.h"

#include "InstallFolder.h"
#include "KestalDataFile.h"
#include "Prompter.h"
#include "RegistryUtils.h"
#include "VisitRecords.h"
#include "mdlKvBaseErrorUtils.h"

#include <QFileInfo>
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

} // namespace

QString AppTitle() {
    return QStringLiteral("Tollan Lite");
}

bool OpenSystemDatabase() {
    try {
        const QString path = kv::installFolder() + DataFileName();
        if (!QFileInfo(path).isFile()) {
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

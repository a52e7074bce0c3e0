#pragma once
// The program's module state: the one connection to the data file, the application title
// and the badge print adjustment kept in the machine-wide settings. Start-up itself, which
// shows the main window, is KestalMain.h in the room above every window.

#include "Value.h"
#include "mdlKvLDAOUtils.h"

#include <QString>
#include <optional>

namespace kestal {

// Badge print offset in whole millimetres; negative moves left / up.
struct PrintAdjustRecord {
    qint16 AdjustX = 0;
    qint16 AdjustY = 0;
};

// The connection to the data file, open from start-up until the process ends. Every part
// of the program uses this one; none opens a second.
extern kv::KvDAOConnection SystemDB;
// The badge print offset loaded at start-up; replaced when the properties dialog saves.
extern PrintAdjustRecord PrintAdjust;

// The application title: error-box caption, log name and main window caption.
QString AppTitle();

bool OpenSystemDatabase();
PrintAdjustRecord LoadPrintAdjust();
// Writes each offset that is given and numeric; leaves the other key alone.
bool SavePrintAdjust(const std::optional<kv::Value>& AdjustX = std::nullopt,
                     const std::optional<kv::Value>& AdjustY = std::nullopt);
bool DeleteFutureBooking(qint32 BookingID);

} // namespace kestal

#pragma once
// Error notification and the monthly error log.

#include "ErrObject.h"
#include "Value.h"

#include <optional>

namespace kv {

// Each argument given replaces its process-wide setting.
void ERRInit(const std::optional<Value>& appName = std::nullopt,
             const std::optional<Value>& logEnabled = std::nullopt,
             const std::optional<Value>& logFolder = std::nullopt);

KvErrorInfo ERRCapture(const ErrObject& err);

// Logs (unless told not to) and shows the warning box; returns the snapshot.
KvErrorInfo ERRNotify(const ErrObject& err, const QString& title,
                      const Value& doing = Value::null(),
                      const std::optional<Value>& noLog = std::nullopt);

bool ERRLogWrite(const ErrObject& err, const QString& title, const Value& doing = Value::null(),
                 const Value& usrResp = Value::null());

// Current settings, for tests and for the program's own use.
QString ERRAppName();
bool ERRLogEnabled();
QString ERRLogFolder();

} // namespace kv

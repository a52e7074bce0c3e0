#pragma once
// The shell's open-document function: a document opened with the desktop's default
// action, answered as the shell answers: greater than 32 on success, 32 or less
// (2: file not found, 31: no application associated) on failure.

#include <QString>

namespace kv::ui {

int ShellOpenDocument(const QString& file, const QString& workingFolder);

} // namespace kv::ui

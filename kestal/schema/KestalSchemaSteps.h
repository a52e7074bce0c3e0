#pragma once
// The statements of each schema version, for the upgrade steps.

#include <QString>
#include <QStringList>

namespace kestal::schema {

// The engine's collation that compares text without regard to case.
QString textCollation();

// Creates everything of version 1 in an empty file.
QStringList version1Statements();

} // namespace kestal::schema

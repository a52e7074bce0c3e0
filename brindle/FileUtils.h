#pragma once
// File-name splitting, long and short path names, temporary files, the current folder and
// the list of drive roots (mount points here).

#include "BrindleExport.h"
#include "Value.h"

#include <QStringList>
#include <optional>

namespace brindle {

class BRINDLE_EXPORT FileUtils {
public:
    QString Version(bool inDigitsOnly = false) const;

    // Splits by the backslash rules: drive "X:" or "\\server\share", path up to the last
    // "\", name, extension from the last "." (with the dot). Only the parts asked for (not
    // null) are set. False for a null or blank name.
    bool SplitFileName(const kv::Value& inFile, QString* outDrv = nullptr,
                       QString* outPath = nullptr, QString* outName = nullptr,
                       QString* outExt = nullptr) const;
    // Paths have no short or long forms here: an existing path answers itself, anything
    // else null. Either separator is accepted.
    kv::Value GetLongPathName(const kv::Value& inSFN) const;
    kv::Value GetShortPathName(const kv::Value& inLFN) const;
    // Creates a new empty file named from the first three characters of inPrefix and a
    // hexadecimal number, extension tmp, in the temporary folder or the current folder;
    // its full name, or "" when none could be made.
    QString GetTempFileName(const QString& inPrefix = QStringLiteral("KvL"),
                            bool inUseTmpDir = false) const;
    kv::Value GetCurrentPath() const;
    // The mount points, or no value when there are none.
    std::optional<QStringList> GetAvailableDrives() const;
};

} // namespace brindle

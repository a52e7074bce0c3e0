#pragma once
// A fresh installation of the program for one test: a temporary installation folder, both
// settings hives in temporary folders, and a scripted prompter answering every box. The
// data file is either made with the program's schema (any password), or the one the
// kestaldb tool makes, with its visit types and factory pictures, as a site starts with.

#include "HiveFolders.h"
#include "ScriptedPrompter.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace dao {
class Database;
}

namespace testsupport {

class Installation {
public:
    Installation();
    ~Installation();
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;

    QString folder() const { return folder_.path(); }
    QString dataFile() const;

    // A data file with the program's schema, protected with the given password.
    std::shared_ptr<dao::Database> makeDataFile(const QString& password) const;
    std::shared_ptr<dao::Database> makeDataFile() const;
    // The data file and Cache.PIC as `kestaldb create` makes them (made once per test
    // program, copied for each test). Answers why it failed, or "" when installed.
    QString installToolDataFile() const;
    // Opens the program's own connection on the data file; "" or why it failed.
    QString openSystemDatabase() const;

    std::shared_ptr<kv::ScriptedPrompter> prompter;

private:
    HiveFolders hives_;
    QTemporaryDir folder_;
};

} // namespace testsupport

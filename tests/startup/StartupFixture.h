#pragma once
// A fresh installation folder and machine-wide settings store for each start-up test.

#include "InstallFolder.h"
#include "KestalDataFile.h"
#include "KestalSchema.h"
#include "ScriptedPrompter.h"
#include "mdlKestalMain.h"

#include <QTemporaryDir>
#include <memory>

namespace teststartup {

class Installation {
public:
    Installation() {
        qputenv("KESTAL_MACHINE_SETTINGS_DIR", machine_.path().toUtf8());
        qputenv("KESTAL_USER_SETTINGS_DIR", user_.path().toUtf8());
        kv::setInstallFolder(folder_.path());
        prompter = kv::ScriptedPrompter::install();
    }
    ~Installation() {
        kv::KvDAOCloseConnection(kestal::SystemDB);
        kv::setInstallFolder(QString());
    }

    QString dataFile() const { return folder_.filePath(kestal::DataFileName()); }

    // A data file with the program's schema, protected with the given password.
    std::shared_ptr<dao::Database>
    makeDataFile(const QString& password = kestal::DataFilePassword()) const {
        auto db =
            dao::Engine::instance().workspace(0).CreateDatabase(dataFile(), ";pwd=" + password);
        kestal::schema::upgrade(*db);
        return db;
    }

    std::shared_ptr<kv::ScriptedPrompter> prompter;

private:
    QTemporaryDir folder_, machine_, user_;
};

} // namespace teststartup

/*
 * Sets both settings-folder environment variables to subfolders of its own temporary directory
 * while it lives, and unsets them when it goes; the subfolder paths are only named here, not
 * created.
 */
#pragma once
// Points both hives at folders of a fresh temporary directory for one test.

#include <QTemporaryDir>
#include <QtGlobal>

class HiveFolders {
public:
    HiveFolders() {
        qputenv("KESTAL_MACHINE_SETTINGS_DIR", machine().toLocal8Bit());
        qputenv("KESTAL_USER_SETTINGS_DIR", user().toLocal8Bit());
    }
    ~HiveFolders() {
        qunsetenv("KESTAL_MACHINE_SETTINGS_DIR");
        qunsetenv("KESTAL_USER_SETTINGS_DIR");
    }
    HiveFolders(const HiveFolders&) = delete;
    HiveFolders& operator=(const HiveFolders&) = delete;

    QString machine() const { return dir_.filePath(QStringLiteral("machine")); }
    QString user() const { return dir_.filePath(QStringLiteral("user")); }
    QString root() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

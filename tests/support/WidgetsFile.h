#pragma once
// A small encrypted data file in a temporary folder, made with the engine itself: one
// table of widgets with a unique name, and a view over it.

#include "Dao.h"
#include "ScriptedPrompter.h"
#include "mdlKvLDAOUtils.h"

#include <QObject>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace testdata {

inline const QString Password = QStringLiteral("s3cret pw");

// Makes <folder>/widgets.mdb and returns its path.
inline QString makeWidgetsFile(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("widgets.mdb"));
    auto db = dao::Engine::instance().workspace(0).CreateDatabase(path, ";pwd=" + Password);
    db->Execute(QStringLiteral("CREATE TABLE Widgets (WidgetID INTEGER PRIMARY KEY "
                               "AUTOINCREMENT, Name VARCHAR(32) NOT NULL COLLATE JETTEXT, "
                               "Made DATE)"));
    db->Execute(QStringLiteral("CREATE UNIQUE INDEX uxWidgetName ON Widgets (Name)"));
    db->Execute(QStringLiteral("CREATE VIEW vwWidgets AS SELECT WidgetID, Name FROM Widgets"));
    db->Execute(QStringLiteral("INSERT INTO Widgets (Name, Made) VALUES ('Sprocket', "
                               "#7/Dec/2026#)"));
    db->Execute(QStringLiteral("INSERT INTO Widgets (Name) VALUES ('Gear')"));
    db->Close();
    return path;
}

// A Jet-kind connection to a file made with the password above.
inline kv::KvDAOConnection openWidgets(const QString& path) {
    return kv::KvDAOOpenConnection(
        1, {.JetFile = kv::Value(path), .JetPassword = kv::Value(Password)});
}

// What the data tests over the widgets file hold: the file, made once for the test
// program, and a connection opened for each test with a fresh scripted prompter. A test
// class derives from it and calls makeFile from initTestCase, openFile from init and
// closeFile from cleanup.
class WidgetsTest : public QObject {
protected:
    void makeFile() { path_ = makeWidgetsFile(dir_); }
    void openFile() {
        prompter_ = kv::ScriptedPrompter::install();
        c_ = openWidgets(path_);
        QVERIFY(kv::KvDAOIsConnected(c_));
    }
    void closeFile() { kv::KvDAOCloseConnection(c_); }

    QTemporaryDir dir_;
    QString path_;
    kv::KvDAOConnection c_;
    std::shared_ptr<kv::ScriptedPrompter> prompter_;
};

} // namespace testdata

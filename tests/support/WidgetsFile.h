#pragma once
// A small encrypted data file in a temporary folder, made with the engine itself: one
// table of widgets with a unique name, and a view over it.

#include "Dao.h"
#include "mdlKvLDAOUtils.h"

#include <QTemporaryDir>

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

} // namespace testdata

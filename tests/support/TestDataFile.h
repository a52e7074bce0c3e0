#pragma once
// The one way tests make a data file with the program's schema: in a given folder, under
// the program's file name, protected with a password (the program's own unless a test
// needs another). Also small helpers to add rows the way the program does (through the
// lookup views and the two tables) and to read rows back as text.

#include "Dao.h"
#include "KestalDataFile.h"
#include "KestalSchema.h"

#include <QDir>
#include <QTemporaryDir>
#include <memory>

namespace testsupport {

inline std::shared_ptr<dao::Database>
makeDataFile(const QString& folder, const QString& password = kestal::DataFilePassword()) {
    auto db = dao::Engine::instance().workspace(0).CreateDatabase(
        QDir(folder).filePath(kestal::DataFileName()), ";pwd=" + password);
    kestal::schema::upgrade(*db);
    return db;
}

inline std::shared_ptr<dao::Database> makeDataFile(const QTemporaryDir& dir) {
    return makeDataFile(dir.path());
}

// Adds one row through the statement's recordset and returns its new key, read right
// after AddNew as the forms do.
inline qint32 addRow(dao::Database& db, const QString& source, const QString& key,
                     const QList<std::pair<QString, kv::Value>>& values) {
    auto rs = db.OpenRecordset("SELECT * FROM " + source, dao::dbOpenDynaset);
    rs->AddNew();
    const qint32 id = rs->value(key).toInt32();
    for (const auto& [name, value] : values)
        rs->setValue(name, value);
    rs->Update();
    rs->Close();
    return id;
}

// Rows of a statement as text, one line per row with the values joined by "|".
inline QStringList rowsOf(dao::Database& db, const QString& sql) {
    auto rs = db.OpenRecordset(sql, dao::dbOpenSnapshot);
    QStringList rows;
    for (; !rs->EOF(); rs->MoveNext()) {
        QStringList values;
        for (int i = 0; i < rs->fieldCount(); ++i)
            values << rs->field(i).value().toText();
        rows << values.join('|');
    }
    rs->Close();
    return rows;
}

} // namespace testsupport

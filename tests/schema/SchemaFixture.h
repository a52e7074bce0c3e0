#pragma once
// A new data file with the program's schema in a temporary folder, and small helpers to
// add rows the way the program does (through the lookup views and the two tables).

#include "Dao.h"
#include "KestalDataFile.h"
#include "KestalSchema.h"

#include <QTemporaryDir>
#include <memory>

namespace testschema {

inline std::shared_ptr<dao::Database> makeDataFile(const QTemporaryDir& dir) {
    auto db = dao::Engine::instance().workspace(0).CreateDatabase(
        dir.filePath(kestal::DataFileName()), ";pwd=" + kestal::DataFilePassword());
    kestal::schema::upgrade(*db);
    return db;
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

} // namespace testschema

#pragma once
// A small encrypted data file in a temporary folder for the forms and binding tests:
// People(PersonID key, Name, Company, Visited date, Arrived time) with the rows asked
// for, person i named "Person 00i", of company Acme/Bolt/Crane in turn, visited on
// 1 Jan 2026 + i days at 08:00 + i minutes; every tenth person has no visit date.

#include "Dao.h"

#include <QTemporaryDir>
#include <memory>

class FormsFixture {
public:
    explicit FormsFixture(int rows = 50);
    ~FormsFixture();

    bool ok() const { return db_ != nullptr; }
    dao::Database& db() { return *db_; }

    // "SELECT PersonID, Name, Company, Visited, Arrived FROM People ORDER BY PersonID;"
    std::unique_ptr<dao::Recordset> people(bool readOnly);
    std::unique_ptr<dao::Recordset> open(const QString& sql, bool readOnly);

    static QString name(int i);
    static QString company(int i);
    static QDate visited(int i); // invalid for every tenth person
    static QTime arrived(int i);

private:
    QTemporaryDir dir_;
    std::shared_ptr<dao::Database> db_;
};

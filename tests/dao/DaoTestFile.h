/*
 * Builds the fixture the engine tests share: File creates an encrypted database, runs a whole
 * schema script on it and keeps that first connection open, while reopen gives further connections
 * to the same path for tests that act as a second desk. errorOf turns a thrown dao::DaoError into
 * its number so a test can compare codes, and addArchivedVisits bulk-loads visits into a File's
 * database with one recursive statement. The bulk rows rely on Visitor ids 1 to 4, Host 1 and
 * VisitType 1, which kSchema inserts, so a custom schema passed to File must provide them too.
 */
#pragma once
// A small encrypted data file in a temporary folder, with a schema of its own that has
// what the engine must serve: AutoNumber keys, case-insensitive text, a unique name,
// dates and times, booleans, updatable views over single tables and a joined list view.

#include "Dao.h"

#include <QTemporaryDir>
#include <QTest>

namespace daotest {

// CreateDatabase and reopen both build their connect string as ";pwd=" followed by this value, so
// the file is always reopened with the password it was created with.
inline const QString kPassword = QStringLiteral("s3cret pw");

// Archived visits store -1 and current ones 0, matching vwVisitsHistory (Archive <> 0) and
// vwVisitsCurrent (Archive = 0); of the seeded visits only the third, with no book-out date, is
// current. The one booking sets CreateDate explicitly, so tests do not depend on the localtime
// default.
inline const char* const kSchema = R"(
CREATE TABLE Company (CompanyID INTEGER PRIMARY KEY AUTOINCREMENT,
    CompanyName TEXT(32) COLLATE JETTEXT NOT NULL);
CREATE UNIQUE INDEX ixCompanyName ON Company (CompanyName);
CREATE TABLE Visitor (VisitorID INTEGER PRIMARY KEY AUTOINCREMENT,
    VisitorName TEXT(32) COLLATE JETTEXT NOT NULL,
    CompanyID INTEGER NOT NULL REFERENCES Company (CompanyID));
CREATE TABLE Host (HostID INTEGER PRIMARY KEY AUTOINCREMENT, HostName TEXT(32) COLLATE JETTEXT);
CREATE TABLE Visits (VisitID INTEGER PRIMARY KEY AUTOINCREMENT,
    VisitorID INTEGER NOT NULL REFERENCES Visitor (VisitorID),
    HostID INTEGER, VehicleReg TEXT(12) COLLATE JETTEXT,
    DateIn DATE NOT NULL, TimeIn TIME NOT NULL, DateOut DATE, TimeOut TIME,
    Archive BOOLEAN NOT NULL DEFAULT 0, AdminBookOut BOOLEAN NOT NULL DEFAULT 0,
    VTID INTEGER NOT NULL DEFAULT 1, Score DOUBLE, BookoutMode TEXT(1) COLLATE JETTEXT);
CREATE TABLE VisitType (VTID INTEGER PRIMARY KEY AUTOINCREMENT,
    VTIndicator TEXT(2) COLLATE JETTEXT, VTName TEXT(30) COLLATE JETTEXT);
CREATE INDEX ixVisitsDateIn ON Visits (DateIn);
CREATE TABLE Bookings (BookingID INTEGER PRIMARY KEY AUTOINCREMENT,
    VisitorID INTEGER NOT NULL, HostID INTEGER, VTID INTEGER NOT NULL DEFAULT 1,
    BookedDate DATE, BookedTime TIME,
    CreateDate DATETIME NOT NULL DEFAULT (datetime('now', 'localtime')));
CREATE TABLE Note (Body TEXT COLLATE JETTEXT);
CREATE VIEW vwCompanies AS SELECT CompanyID, CompanyName FROM Company;
CREATE VIEW vwVisitorsByCompany AS SELECT VisitorID, VisitorName, CompanyID FROM Visitor;
CREATE VIEW vwHosts AS SELECT HostID, HostName FROM Host;
CREATE VIEW vwVisitTypes AS SELECT VTID, VTIndicator, VTName FROM VisitType ORDER BY VTName;
CREATE VIEW vwVisitsHistory AS
    SELECT v.VisitID, t.VTIndicator, r.VisitorName, c.CompanyName, h.HostName, v.DateIn,
           v.TimeIn, v.DateOut, v.TimeOut, v.BookoutMode
    FROM Visits v JOIN Visitor r ON r.VisitorID = v.VisitorID
         JOIN Company c ON c.CompanyID = r.CompanyID
         JOIN VisitType t ON t.VTID = v.VTID
         LEFT JOIN Host h ON h.HostID = v.HostID
    WHERE v.Archive <> 0;
CREATE VIEW vwVisitsCurrent AS
    SELECT v.VisitID, t.VTIndicator, r.VisitorName, c.CompanyName, v.VehicleReg, h.HostName,
           v.DateIn, v.TimeIn
    FROM Visits v JOIN Visitor r ON r.VisitorID = v.VisitorID
         JOIN Company c ON c.CompanyID = r.CompanyID
         JOIN VisitType t ON t.VTID = v.VTID
         LEFT JOIN Host h ON h.HostID = v.HostID
    WHERE v.Archive = 0;
CREATE VIEW vwVisitsFuture AS
    SELECT b.BookingID, t.VTIndicator, r.VisitorName, c.CompanyName, h.HostName, b.BookedDate,
           b.BookedTime, b.CreateDate
    FROM Bookings b JOIN Visitor r ON r.VisitorID = b.VisitorID
         JOIN Company c ON c.CompanyID = r.CompanyID
         JOIN VisitType t ON t.VTID = b.VTID
         LEFT JOIN Host h ON h.HostID = b.HostID;
CREATE VIEW vwVisit AS
    SELECT v.VisitID, v.VisitorID, r.CompanyID, v.HostID, v.VTID, v.VehicleReg, v.DateIn,
           v.TimeIn, v.DateOut, v.TimeOut, v.Archive
    FROM Visits v JOIN Visitor r ON r.VisitorID = v.VisitorID;
CREATE VIEW vwBooking AS
    SELECT b.BookingID, b.VisitorID, r.CompanyID, b.HostID, b.VTID, b.BookedDate, b.BookedTime
    FROM Bookings b JOIN Visitor r ON r.VisitorID = b.VisitorID;
CREATE VIEW vwBadge AS
    SELECT v.VisitID, v.VisitorID, r.VisitorName, c.CompanyName, v.DateIn, h.HostName,
           t.VTIndicator, t.VTName
    FROM Visits v JOIN Visitor r ON r.VisitorID = v.VisitorID
         JOIN Company c ON c.CompanyID = r.CompanyID
         JOIN VisitType t ON t.VTID = v.VTID
         LEFT JOIN Host h ON h.HostID = v.HostID;
INSERT INTO Company (CompanyName) VALUES ('Acme'), ('Müller GmbH'), ('Zeta Ltd'), ('50% Off'),
    ('ab_c');
INSERT INTO Visitor (VisitorName, CompanyID) VALUES ('Ann Archer', 1), ('Bob Brown', 1),
    ('Jörg Müller', 2), ('Zoe Zed', 3);
INSERT INTO Host (HostName) VALUES ('Harry'), ('Helen');
INSERT INTO VisitType (VTIndicator, VTName) VALUES ('V', 'Visitor'), ('C', 'Contractor'),
    ('S', 'Staff');
INSERT INTO Visits (VisitorID, HostID, VehicleReg, DateIn, TimeIn, DateOut, TimeOut, Archive,
    Score, BookoutMode) VALUES
    (1, 1, 'AB12 CDE', '2026-12-07', '09:15:00', '2026-12-07', '17:00:00', -1, 1.5, 'N'),
    (2, 2, NULL,       '2026-12-05', '10:00:00', '2026-12-05', '11:30:00', -1, 2.0, 'A'),
    (3, NULL, 'XY99',  '2026-12-07', '14:30:00', NULL, NULL, 0, NULL, NULL),
    (4, 1, NULL,       '2025-01-31', '08:00:00', '2025-01-31', '09:00:00', -1, 3.25, 'N');
INSERT INTO Bookings (VisitorID, HostID, BookedDate, BookedTime, CreateDate) VALUES
    (1, 2, '2026-12-24', '10:00:00', '2026-12-01 08:30:00');
INSERT INTO Note (Body) VALUES ('first'), ('second');
)";

// Makes the file and keeps it open; tests open more connections as they need.
struct File {
    // Declared before path and db, so it is built first and destroyed last: db is released before
    // the temporary folder is removed.
    QTemporaryDir dir;
    QString path;
    std::shared_ptr<dao::Database> db;

    // The script goes in one pass-through Execute, in the SQL dialect the engine runs itself,
    // which the AUTOINCREMENT keys, datetime() default and recursive insert need.
    explicit File(const char* schema = kSchema) {
        path = dir.filePath(QStringLiteral("data.mdb"));
        db = dao::Engine::instance().workspace().CreateDatabase(path, QStringLiteral(";pwd=") +
                                                                          kPassword);
        db->Execute(QString::fromUtf8(schema), dao::dbSQLPassThrough);
    }
    // Each call opens a new connection beside the one db holds, so a change made through it is
    // seen by db only as another connection's change.
    std::shared_ptr<dao::Database> reopen() const {
        return dao::Engine::instance().workspace().OpenDatabase(
            path, 0, false, QStringLiteral(";pwd=") + kPassword);
    }
};

// The Jet number of the error an action raises, 0 when it raises none.
template <class F> int errorOf(F&& action) {
    // Other exception types are not caught and pass to the caller; an action that raises nothing
    // gives 0, so 0 never stands for a raised error.
    try {
        action();
    } catch (const dao::DaoError& e) {
        return e.number();
    }
    return 0;
}

// Many archived visits for the long-list tests: few distinct dates in January-February 2020
// (long runs of ties), a fifth without a book-out date, four visitors; every `noHostEvery`-th
// without a host (0: all have one).
inline void addArchivedVisits(dao::Database& db, int visits, int dates, int noHostEvery = 0) {
    // Placeholders: %1 is the row count, %2 the number of distinct dates and %3 the host
    // expression. With visits 10, dates 3 and noHostEvery 3: i runs 1 to 10, VisitorID is 1 + i %
    // 4 (i=4 gives 1, i=1 gives 2), DateIn is 2020-01-01 plus i % 3 days, HostID is NULL for i=3,
    // 6 and 9, and DateOut is NULL for i=5 and 10, else 2020-01-01 plus i % 13 days. DateOut runs
    // on its own 13-day cycle, so it need not fall on or after DateIn.
    db.Execute(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                       "%1) INSERT INTO Visits (VisitorID, HostID, DateIn, TimeIn, DateOut, "
                       "Archive) SELECT 1 + i % 4, %3, date('2020-01-01', '+' || (i % %2) || ' "
                       "days'), '08:00:00', CASE WHEN i % 5 = 0 THEN NULL ELSE date('2020-01-01', "
                       "'+' || (i % 13) || ' days') END, -1 FROM n")
            .arg(visits)
            .arg(dates)
            .arg(noHostEvery > 0
                     ? QStringLiteral("CASE WHEN i % %1 = 0 THEN NULL ELSE 1 END").arg(noHostEvery)
                     : QStringLiteral("1")),
        dao::dbSQLPassThrough);
}

} // namespace daotest

// Version 1 of the data file: the lookup tables, Visits and Bookings, their indexes and
// the views the program reads.
//
// Text columns compare without regard to case, as everywhere in the program. Lengths are
// enforced by the file so that no path (program, tool or a hand-made statement) can store
// a name the forms and the badge were not laid out for.

#include "KestalSchemaSteps.h"

namespace kestal::schema {

namespace {

// A text column of at most n characters.
QString text(const QString& column, int n, bool required) {
    return QStringLiteral("%1 VARCHAR(%2)%3 COLLATE %4 CHECK (length(%1) <= %2)")
        .arg(column)
        .arg(n)
        .arg(required ? QStringLiteral(" NOT NULL") : QString())
        .arg(textCollation());
}

QString key(const QString& column) {
    return column + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
}

} // namespace

QStringList version1Statements() {
    return {
        // Lookup data, reached by the program only through the views below.
        QStringLiteral("CREATE TABLE Company (%1, %2)")
            .arg(key(QStringLiteral("CompanyID")), text(QStringLiteral("CompanyName"), 32, true)),
        QStringLiteral("CREATE UNIQUE INDEX uxCompanyName ON Company (CompanyName)"),
        QStringLiteral("CREATE TABLE Visitor (%1, %2, CompanyID INTEGER NOT NULL "
                       "REFERENCES Company (CompanyID))")
            .arg(key(QStringLiteral("VisitorID")), text(QStringLiteral("VisitorName"), 32, true)),
        // Visitors of one company by name: the visitor list of the entry forms.
        QStringLiteral("CREATE INDEX ixVisitorCompany ON Visitor (CompanyID, VisitorName)"),
        QStringLiteral("CREATE TABLE Host (%1, %2)")
            .arg(key(QStringLiteral("HostID")), text(QStringLiteral("HostName"), 32, true)),
        QStringLiteral("CREATE INDEX ixHostName ON Host (HostName)"),
        QStringLiteral("CREATE TABLE VisitType (%1, %2, %3)")
            .arg(key(QStringLiteral("VTID")), text(QStringLiteral("VTIndicator"), 4, true),
                 text(QStringLiteral("VTName"), 32, true)),
        QStringLiteral("CREATE UNIQUE INDEX uxVisitTypeIndicator ON VisitType (VTIndicator)"),

        QStringLiteral("CREATE TABLE Visits (%1, "
                       "VisitorID INTEGER NOT NULL REFERENCES Visitor (VisitorID), "
                       "HostID INTEGER REFERENCES Host (HostID), "
                       "VTID INTEGER NOT NULL REFERENCES VisitType (VTID), "
                       "%2, DateIn DATE NOT NULL, TimeIn TIME NOT NULL, "
                       "DateOut DATE, TimeOut TIME, "
                       "Archive BOOLEAN NOT NULL DEFAULT 0, "
                       "AdminBookOut BOOLEAN NOT NULL DEFAULT 0, %3)")
            .arg(key(QStringLiteral("VisitID")), text(QStringLiteral("VehicleReg"), 16, false),
                 text(QStringLiteral("BookoutMode"), 1, false)),
        // History is read newest first from this index, never sorted as a whole.
        QStringLiteral("CREATE INDEX ixVisitsDateIn ON Visits (DateIn, VisitID)"),
        // The visitors on site are the few rows with Archive 0.
        QStringLiteral("CREATE INDEX ixVisitsArchive ON Visits (Archive, VisitID)"),
        // Visits of one visitor (searches by visitor or company reach visits through it).
        QStringLiteral("CREATE INDEX ixVisitsVisitor ON Visits (VisitorID)"),

        QStringLiteral("CREATE TABLE Bookings (%1, "
                       "VisitorID INTEGER NOT NULL REFERENCES Visitor (VisitorID), "
                       "HostID INTEGER REFERENCES Host (HostID), "
                       "VTID INTEGER NOT NULL REFERENCES VisitType (VTID), "
                       "BookedDate DATE NOT NULL, BookedTime TIME, "
                       "CreateDate DATETIME NOT NULL DEFAULT (datetime('now', 'localtime')))")
            .arg(key(QStringLiteral("BookingID"))),

        // The three lookup views are updatable: rows added or renamed through them reach
        // their tables.
        QStringLiteral("CREATE VIEW vwCompanies AS SELECT CompanyID, CompanyName FROM Company"),
        QStringLiteral("CREATE VIEW vwVisitorsByCompany AS "
                       "SELECT VisitorID, VisitorName, CompanyID FROM Visitor"),
        QStringLiteral("CREATE VIEW vwHosts AS SELECT HostID, HostName FROM Host"),
        QStringLiteral("CREATE VIEW vwVisitTypes AS "
                       "SELECT VTID, VTIndicator, VTName FROM VisitType ORDER BY VTIndicator"),

        // The lists join the names with LEFT JOIN so that a visit never drops out of a list
        // for a missing name, and so that Visits stays the outer table whose index gives the
        // order.
        QStringLiteral(
            "CREATE VIEW vwVisit AS SELECT v.VisitID AS VisitID, v.VisitorID AS VisitorID, "
            "r.CompanyID AS CompanyID, v.HostID AS HostID, v.VTID AS VTID, "
            "v.VehicleReg AS VehicleReg, v.DateIn AS DateIn, v.TimeIn AS TimeIn, "
            "v.DateOut AS DateOut, v.TimeOut AS TimeOut, v.Archive AS Archive "
            "FROM Visits v LEFT JOIN Visitor r ON r.VisitorID = v.VisitorID"),
        QStringLiteral("CREATE VIEW vwBooking AS SELECT b.BookingID AS BookingID, "
                       "b.VisitorID AS VisitorID, r.CompanyID AS CompanyID, b.HostID AS HostID, "
                       "b.VTID AS VTID, b.BookedDate AS BookedDate, b.BookedTime AS BookedTime "
                       "FROM Bookings b LEFT JOIN Visitor r ON r.VisitorID = b.VisitorID"),
        QStringLiteral(
            "CREATE VIEW vwBadge AS SELECT v.VisitID AS VisitID, v.VisitorID AS VisitorID, "
            "r.VisitorName AS VisitorName, c.CompanyName AS CompanyName, v.DateIn AS DateIn, "
            "h.HostName AS HostName, t.VTIndicator AS VTIndicator, t.VTName AS VTName "
            "FROM Visits v LEFT JOIN Visitor r ON r.VisitorID = v.VisitorID "
            "LEFT JOIN Company c ON c.CompanyID = r.CompanyID "
            "LEFT JOIN Host h ON h.HostID = v.HostID "
            "LEFT JOIN VisitType t ON t.VTID = v.VTID"),
        QStringLiteral("CREATE VIEW vwVisitsCurrent AS SELECT v.VisitID AS VisitID, "
                       "t.VTIndicator AS VTIndicator, r.VisitorName AS VisitorName, "
                       "c.CompanyName AS CompanyName, v.VehicleReg AS VehicleReg, "
                       "h.HostName AS HostName, v.DateIn AS DateIn, v.TimeIn AS TimeIn "
                       "FROM Visits v LEFT JOIN Visitor r ON r.VisitorID = v.VisitorID "
                       "LEFT JOIN Company c ON c.CompanyID = r.CompanyID "
                       "LEFT JOIN Host h ON h.HostID = v.HostID "
                       "LEFT JOIN VisitType t ON t.VTID = v.VTID "
                       "WHERE v.Archive = 0"),
        QStringLiteral("CREATE VIEW vwVisitsFuture AS SELECT b.BookingID AS BookingID, "
                       "t.VTIndicator AS VTIndicator, r.VisitorName AS VisitorName, "
                       "c.CompanyName AS CompanyName, h.HostName AS HostName, "
                       "b.BookedDate AS BookedDate, b.BookedTime AS BookedTime, "
                       "b.CreateDate AS CreateDate "
                       "FROM Bookings b LEFT JOIN Visitor r ON r.VisitorID = b.VisitorID "
                       "LEFT JOIN Company c ON c.CompanyID = r.CompanyID "
                       "LEFT JOIN Host h ON h.HostID = b.HostID "
                       "LEFT JOIN VisitType t ON t.VTID = b.VTID"),
        QStringLiteral("CREATE VIEW vwVisitsHistory AS SELECT v.VisitID AS VisitID, "
                       "t.VTIndicator AS VTIndicator, r.VisitorName AS VisitorName, "
                       "c.CompanyName AS CompanyName, h.HostName AS HostName, "
                       "v.DateIn AS DateIn, v.TimeIn AS TimeIn, v.DateOut AS DateOut, "
                       "v.TimeOut AS TimeOut, v.BookoutMode AS BookoutMode "
                       "FROM Visits v LEFT JOIN Visitor r ON r.VisitorID = v.VisitorID "
                       "LEFT JOIN Company c ON c.CompanyID = r.CompanyID "
                       "LEFT JOIN Host h ON h.HostID = v.HostID "
                       "LEFT JOIN VisitType t ON t.VTID = v.VTID "
                       "WHERE v.Archive <> 0"),
    };
}

} // namespace kestal::schema

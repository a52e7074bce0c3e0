// Version 1 of the data file: the lookup tables, Visits and Bookings, their indexes and
// the views the program reads.
//
// Text columns compare without regard to case, as everywhere in the program. Lengths are
// enforced by the file so that no path (program, tool or a hand-made statement) can store
// a name the forms and the badge were not laid out for.

#include "KestalSchemaSteps.h"

namespace kestal::schema {

namespace {

Store store = Store::File;

// A text column of at most n characters. On the server the type itself ignores case.
QString text(const QString& column, int n, bool required) {
    return QStringLiteral("%1 %2%3%4 CHECK (length(%1) <= %5)")
        .arg(column,
             store == Store::Server ? QStringLiteral("CITEXT")
                                    : QStringLiteral("VARCHAR(%1)").arg(n),
             required ? QStringLiteral(" NOT NULL") : QString(),
             store == Store::Server ? QString() : QStringLiteral(" COLLATE ") + textCollation())
        .arg(n);
}

QString key(const QString& column) {
    return column + (store == Store::Server ? QStringLiteral(" SERIAL PRIMARY KEY")
                                            : QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT"));
}

// Jet's booleans are -1 and 0; the server keeps them so, in a type of their own that the
// engine reads back as booleans.
QString boolean() {
    return store == Store::Server ? QStringLiteral("YESNO") : QStringLiteral("BOOLEAN");
}

QString now() {
    return store == Store::Server
               ? QStringLiteral("TIMESTAMP(0) NOT NULL DEFAULT LOCALTIMESTAMP(0)")
               : QStringLiteral("DATETIME NOT NULL DEFAULT (datetime('now', "
                                "'localtime'))");
}

// An index whose columns sort Nulls first, as the engine reads them, so that the server
// walks it for a list in either direction instead of sorting.
QString index(const char* head, const QStringList& columns) {
    QStringList terms = columns;
    if (store == Store::Server)
        for (QString& c : terms)
            c += QStringLiteral(" NULLS FIRST");
    return QLatin1String(head) + QStringLiteral(" (") + terms.join(QStringLiteral(", ")) +
           QLatin1Char(')');
}

QStringList statements() {
    QStringList prelude;
    if (store == Store::Server)
        prelude << QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext")
                << QStringLiteral("CREATE DOMAIN yesno AS SMALLINT")
                // Text joined from case-blind text is case-blind too, as in Jet.
                << QStringLiteral("CREATE FUNCTION kv_concat(CITEXT, CITEXT) RETURNS CITEXT "
                                  "IMMUTABLE LANGUAGE SQL AS 'SELECT CAST(CAST($1 AS TEXT) || "
                                  "CAST($2 AS TEXT) AS CITEXT)'")
                << QStringLiteral("CREATE OPERATOR || (LEFTARG = CITEXT, RIGHTARG = CITEXT, "
                                  "FUNCTION = kv_concat)");
    return prelude +
           QStringList{
               // Lookup data, reached by the program only through the views below.
               QStringLiteral("CREATE TABLE Company (%1, %2)")
                   .arg(key(QStringLiteral("CompanyID")),
                        text(QStringLiteral("CompanyName"), 32, true)),
               index("CREATE UNIQUE INDEX uxCompanyName ON Company",
                     {QStringLiteral("CompanyName")}),
               QStringLiteral("CREATE TABLE Visitor (%1, %2, CompanyID INTEGER NOT NULL "
                              "REFERENCES Company (CompanyID))")
                   .arg(key(QStringLiteral("VisitorID")),
                        text(QStringLiteral("VisitorName"), 32, true)),
               // Visitors of one company by name: the visitor list of the entry forms.
               index("CREATE INDEX ixVisitorCompany ON Visitor",
                     {QStringLiteral("CompanyID"), QStringLiteral("VisitorName")}),
               QStringLiteral("CREATE TABLE Host (%1, %2)")
                   .arg(key(QStringLiteral("HostID")), text(QStringLiteral("HostName"), 32, true)),
               index("CREATE INDEX ixHostName ON Host", {QStringLiteral("HostName")}),
               QStringLiteral("CREATE TABLE VisitType (%1, %2, %3)")
                   .arg(key(QStringLiteral("VTID")), text(QStringLiteral("VTIndicator"), 4, true),
                        text(QStringLiteral("VTName"), 32, true)),
               index("CREATE UNIQUE INDEX uxVisitTypeIndicator ON VisitType",
                     {QStringLiteral("VTIndicator")}),

               QStringLiteral("CREATE TABLE Visits (%1, "
                              "VisitorID INTEGER NOT NULL REFERENCES Visitor (VisitorID), "
                              "HostID INTEGER REFERENCES Host (HostID), "
                              "VTID INTEGER NOT NULL REFERENCES VisitType (VTID), "
                              "%2, DateIn DATE NOT NULL, TimeIn TIME NOT NULL, "
                              "DateOut DATE, TimeOut TIME, "
                              "Archive %4 NOT NULL DEFAULT 0, "
                              "AdminBookOut %4 NOT NULL DEFAULT 0, %3)")
                   .arg(key(QStringLiteral("VisitID")),
                        text(QStringLiteral("VehicleReg"), 16, false),
                        text(QStringLiteral("BookoutMode"), 1, false), boolean()),
               // History is read newest first from this index, never sorted as a whole.
               index("CREATE INDEX ixVisitsDateIn ON Visits",
                     {QStringLiteral("DateIn"), QStringLiteral("VisitID")}),
               // The visitors on site are the few rows with Archive 0.
               index("CREATE INDEX ixVisitsArchive ON Visits",
                     {QStringLiteral("Archive"), QStringLiteral("VisitID")}),
               // Visits of one visitor (searches by visitor or company reach visits through it).
               index("CREATE INDEX ixVisitsVisitor ON Visits", {QStringLiteral("VisitorID")}),

               QStringLiteral("CREATE TABLE Bookings (%1, "
                              "VisitorID INTEGER NOT NULL REFERENCES Visitor (VisitorID), "
                              "HostID INTEGER REFERENCES Host (HostID), "
                              "VTID INTEGER NOT NULL REFERENCES VisitType (VTID), "
                              "BookedDate DATE NOT NULL, BookedTime TIME, CreateDate %2)")
                   .arg(key(QStringLiteral("BookingID")), now()),

               // The three lookup views are updatable: rows added or renamed through them reach
               // their tables.
               QStringLiteral(
                   "CREATE VIEW vwCompanies AS SELECT CompanyID, CompanyName FROM Company"),
               QStringLiteral("CREATE VIEW vwVisitorsByCompany AS "
                              "SELECT VisitorID, VisitorName, CompanyID FROM Visitor"),
               QStringLiteral("CREATE VIEW vwHosts AS SELECT HostID, HostName FROM Host"),
               QStringLiteral(
                   "CREATE VIEW vwVisitTypes AS "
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
               QStringLiteral(
                   "CREATE VIEW vwBooking AS SELECT b.BookingID AS BookingID, "
                   "b.VisitorID AS VisitorID, r.CompanyID AS CompanyID, b.HostID AS HostID, "
                   "b.VTID AS VTID, b.BookedDate AS BookedDate, b.BookedTime AS BookedTime "
                   "FROM Bookings b LEFT JOIN Visitor r ON r.VisitorID = b.VisitorID"),
               QStringLiteral(
                   "CREATE VIEW vwBadge AS SELECT v.VisitID AS VisitID, v.VisitorID AS VisitorID, "
                   "r.VisitorName AS VisitorName, c.CompanyName AS CompanyName, v.DateIn AS "
                   "DateIn, "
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

} // namespace

// Desks sharing a server learn of each other's changes from a notification that every
// statement changing a table sends, with the sender's process id, when it commits.
QStringList changeNotices() {
    QStringList list{QStringLiteral(
        "CREATE FUNCTION kv_notify_change() RETURNS trigger LANGUAGE plpgsql AS "
        "'BEGIN PERFORM pg_notify(''kv_changes'', pg_backend_pid()::text); RETURN NULL; END'")};
    for (const char* table : {"Company", "Visitor", "Host", "VisitType", "Visits", "Bookings"})
        list << QStringLiteral("CREATE TRIGGER kv_changed AFTER INSERT OR UPDATE OR DELETE ON %1 "
                               "FOR EACH STATEMENT EXECUTE FUNCTION kv_notify_change()")
                    .arg(QLatin1String(table));
    return list;
}

QStringList version1Statements(Store where) {
    store = where;
    QStringList list = statements();
    if (where == Store::Server) {
        list << changeNotices();
        for (QString& s : list)
            s = bracketNames(s);
    }
    return list;
}

} // namespace kestal::schema

/*
 * Records, creates and checks the data file's schema. upgrade reads the recorded version, which is
 * 0 when the version property cannot be read. It refuses a newer file, then runs each later step's
 * statements inside one workspace transaction and records the step's version in the same
 * transaction. verify checks the version, then checks every written table and view: it must exist
 * among the file's table and query definitions, and its leading columns must match the expected
 * list in order. bracketNames puts brackets around every schema name in a statement and leaves
 * quoted literals as they are; the set of names it looks for is built once from the lookup tables,
 * the views, the written tables and the text lengths.
 */
#include "KestalSchema.h"

#include "KestalSchemaSteps.h"

#include <QSet>
#include <memory>

namespace kestal::schema {

namespace {

// The statements function takes the Store, so one step yields the statements for the data file or
// for the server.
struct Step {
    int version;
    QStringList (*statements)(Store);
};

// Each step takes a file from the version before it to its own version.
const Step Steps[] = {
    {1, version1Statements},
};

// Turns Latin-1 literals into a QStringList, keeping their order.
QStringList list(std::initializer_list<const char*> names) {
    QStringList l;
    for (const char* n : names)
        l << QString::fromLatin1(n);
    return l;
}

// The WHERE 1=0 condition opens a snapshot that returns no rows, so only the field names are read,
// in the order the object gives them.
QStringList columnsOf(dao::Database& db, const QString& object) {
    std::unique_ptr<dao::Recordset> rs = db.OpenRecordset(
        QStringLiteral("SELECT * FROM [%1] WHERE 1=0").arg(object), dao::dbOpenSnapshot);
    QStringList names;
    for (int i = 0; i < rs->fieldCount(); ++i)
        names << rs->field(i).Name();
    rs->Close();
    return names;
}

// The name is found without regard to case, but columns are compared with case and only over the
// first wanted.columns.size() names. For example, if the file has A, B, C and A, B are wanted, the
// check passes; if the file has B, A, it fails. A missing object is reported and its columns are
// not read.
void compare(dao::Database& db, const QStringList& existing, const ObjectColumns& wanted,
             QStringList& problems) {
    if (!existing.contains(wanted.name, Qt::CaseInsensitive)) {
        problems << QStringLiteral("%1 is missing").arg(wanted.name);
        return;
    }
    const QStringList have = columnsOf(db, wanted.name);
    if (have.mid(0, wanted.columns.size()) != wanted.columns)
        problems << QStringLiteral("%1 has the columns %2 instead of %3")
                        .arg(wanted.name, have.join(QStringLiteral(", ")),
                             wanted.columns.join(QStringLiteral(", ")));
}

// After trimming, a connect string that starts with "ODBC;" in any case means Server. Anything
// else, including an empty string, means File.
Store storeOf(dao::Database& db) {
    return db.Connect().trimmed().startsWith(QLatin1String("ODBC;"), Qt::CaseInsensitive)
               ? Store::Server
               : Store::File;
}

// Every table and column name of the schema.
QSet<QString> schemaNames() {
    // The lookup tables are named here because the lists below add only their columns; textLengths
    // contributes only column names.
    QSet<QString> names = {QStringLiteral("Company"), QStringLiteral("Visitor"),
                           QStringLiteral("Host"), QStringLiteral("VisitType")};
    for (const auto* list : {&views(), &writtenTables()})
        for (const ObjectColumns& o : *list) {
            names.insert(o.name);
            for (const QString& c : o.columns)
                names.insert(c);
        }
    for (const TextLength& t : textLengths())
        names.insert(t.column);
    return names;
}

} // namespace

// Words start with a letter or an underscore and go on through letters, digits and underscores.
// Each is matched with case against the set, built on the first call. For example, "CREATE INDEX
// ixVisitsDateIn ON Visits (DateIn)" becomes "CREATE INDEX ixVisitsDateIn ON [Visits] ([DateIn])".
// A word that is not in the set, or is in a different case, stays bare.
QString bracketNames(const QString& statement) {
    static const QSet<QString> names = schemaNames();
    QString out;
    qsizetype i = 0;
    const qsizetype n = statement.size();
    while (i < n) {
        const QChar c = statement[i];
        // A literal is copied from its opening quote through the next quote, and an unclosed quote
        // copies the rest of the statement. A doubled quote inside a literal is read as two
        // literals side by side, so the text still comes out the same.
        if (c == QLatin1Char('\'')) { // a literal, as it is
            const qsizetype end = statement.indexOf(QLatin1Char('\''), i + 1);
            const qsizetype stop = end < 0 ? n : end + 1;
            out += statement.mid(i, stop - i);
            i = stop;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            qsizetype j = i;
            while (j < n && (statement[j].isLetterOrNumber() || statement[j] == QLatin1Char('_')))
                ++j;
            const QString word = statement.mid(i, j - i);
            out += names.contains(word) ? QLatin1Char('[') + word + QLatin1Char(']') : word;
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

QString textCollation() {
    return QStringLiteral("JETTEXT");
}

QString versionPropertyName() {
    return QStringLiteral("KestalSchemaVersion");
}

const QList<ObjectColumns>& views() {
    static const QList<ObjectColumns> v = {
        {QStringLiteral("vwCompanies"), list({"CompanyID", "CompanyName"})},
        {QStringLiteral("vwVisitorsByCompany"), list({"VisitorID", "VisitorName", "CompanyID"})},
        {QStringLiteral("vwHosts"), list({"HostID", "HostName"})},
        {QStringLiteral("vwVisitTypes"), list({"VTID", "VTIndicator", "VTName"})},
        {QStringLiteral("vwVisit"),
         list({"VisitID", "VisitorID", "CompanyID", "HostID", "VTID", "VehicleReg", "DateIn",
               "TimeIn", "DateOut", "TimeOut", "Archive"})},
        {QStringLiteral("vwBooking"), list({"BookingID", "VisitorID", "CompanyID", "HostID", "VTID",
                                            "BookedDate", "BookedTime"})},
        {QStringLiteral("vwBadge"), list({"VisitID", "VisitorID", "VisitorName", "CompanyName",
                                          "DateIn", "HostName", "VTIndicator", "VTName"})},
        {QStringLiteral("vwVisitsCurrent"),
         list({"VisitID", "VTIndicator", "VisitorName", "CompanyName", "VehicleReg", "HostName",
               "DateIn", "TimeIn"})},
        {QStringLiteral("vwVisitsFuture"),
         list({"BookingID", "VTIndicator", "VisitorName", "CompanyName", "HostName", "BookedDate",
               "BookedTime", "CreateDate"})},
        {QStringLiteral("vwVisitsHistory"),
         list({"VisitID", "VTIndicator", "VisitorName", "CompanyName", "HostName", "DateIn",
               "TimeIn", "DateOut", "TimeOut", "BookoutMode"})},
    };
    return v;
}

const QList<ObjectColumns>& writtenTables() {
    static const QList<ObjectColumns> t = {
        {QStringLiteral("Visits"),
         list({"VisitID", "VisitorID", "HostID", "VTID", "VehicleReg", "DateIn", "TimeIn",
               "DateOut", "TimeOut", "Archive", "AdminBookOut", "BookoutMode"})},
        {QStringLiteral("Bookings"), list({"BookingID", "VisitorID", "HostID", "VTID", "BookedDate",
                                           "BookedTime", "CreateDate"})},
    };
    return t;
}

const QList<TextLength>& textLengths() {
    static const QList<TextLength> l = {
        {QStringLiteral("Company"), QStringLiteral("CompanyName"), 32},
        {QStringLiteral("Visitor"), QStringLiteral("VisitorName"), 32},
        {QStringLiteral("Host"), QStringLiteral("HostName"), 32},
        {QStringLiteral("VisitType"), QStringLiteral("VTIndicator"), 4},
        {QStringLiteral("VisitType"), QStringLiteral("VTName"), 32},
        {QStringLiteral("Visits"), QStringLiteral("VehicleReg"), 16},
        {QStringLiteral("Visits"), QStringLiteral("BookoutMode"), 1},
    };
    return l;
}

// Any DaoError while reading the property counts as version 0, so upgrade then runs every step.
int version(dao::Database& db) {
    try {
        return db.Property(versionPropertyName()).toInt32();
    } catch (const dao::DaoError&) { // no version recorded: nothing created yet
        return 0;
    }
}

// Steps at or below the recorded version are skipped, so a file already at CurrentVersion is left
// as it is. A failing step is rolled back and the error is raised again, while the steps already
// committed stay in the file.
int upgrade(dao::Database& db) {
    const int from = version(db);
    if (from > CurrentVersion)
        throw SchemaError(
            QStringLiteral("the data file has schema version %1, newer than this program's %2")
                .arg(from)
                .arg(CurrentVersion)
                .toStdString());
    dao::Workspace& ws = dao::Engine::instance().workspace(0);
    for (const Step& step : Steps) {
        if (step.version <= from)
            continue;
        ws.BeginTrans();
        try {
            for (const QString& statement : step.statements(storeOf(db)))
                db.Execute(statement, dao::dbFailOnError);
            // The first step creates the property, because a new file has none; later steps update
            // it. Because this happens inside the transaction, the version is recorded only when
            // the step's statements commit.
            if (step.version == 1)
                db.CreateProperty(versionPropertyName(), dao::dbLong, step.version);
            else
                db.SetProperty(versionPropertyName(), step.version);
            ws.CommitTrans();
        } catch (...) {
            ws.Rollback();
            throw;
        }
    }
    return from;
}

QStringList verify(dao::Database& db) {
    QStringList problems;
    // A wrong version is noted and the check goes on, so one call lists every problem.
    const int v = version(db);
    if (v != CurrentVersion)
        problems << QStringLiteral("schema version %1, expected %2").arg(v).arg(CurrentVersion);
    const QStringList existing = db.TableDefNames() + db.QueryDefNames();
    for (const ObjectColumns& t : writtenTables())
        compare(db, existing, t, problems);
    for (const ObjectColumns& view : views())
        compare(db, existing, view, problems);
    return problems;
}

} // namespace kestal::schema

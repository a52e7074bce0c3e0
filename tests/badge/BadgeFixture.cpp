/*
 * Builds a temporary installation for badge tests, fills its system database with the rows a visit
 * needs, and reads back a printed PDF by running the poppler command-line tools and parsing their
 * output. The constructor installs the data file and opens the database, keeping the first error,
 * and the destructor closes the connection. addVisit and the lookups use that open connection, so
 * they need a fixture whose error() is empty. The print adjustment is cleared at both ends, so no
 * test starts with the one another test left.
 */
#include "BadgeFixture.h"

#include "Dao.h"
#include "InstallFolder.h"
#include "mdlKestalMain.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

using kestal::SystemDB;

namespace {

// The date part given to stored times, so that only the clock time of TimeIn carries meaning.
const QDate kDayZero(1899, 12, 30);

dao::Database& db() {
    return *SystemDB.Database;
}

// Returns the key of the row whose name field equals name, adding that row when there is none.
// extraField is set only on a new row, so an existing visitor keeps its company. The key is read
// after AddNew and before Update, relying on the new AutoNumber being available at that point.
qint32 lookup(const QString& table, const QString& keyField, const QString& nameField,
              const QString& name, const QString& extraField = QString(), qint32 extra = 0) {
    const auto rs = db().OpenRecordset(
        QStringLiteral("SELECT * FROM %1 WHERE %2=\"%3\"").arg(table, nameField, name),
        dao::dbOpenDynaset);
    if (!rs->EOF())
        return rs->value(keyField).toInt32();
    rs->AddNew();
    rs->setValue(nameField, name);
    if (!extraField.isEmpty())
        rs->setValue(extraField, extra);
    const qint32 id = rs->value(keyField).toInt32();
    rs->Update();
    return id;
}

// A visit type with exactly this code and name: an existing one of the same code in any
// letter case is changed to it.
qint32 visitType(const QString& code, const QString& name) {
    const auto rs = db().OpenRecordset(
        QStringLiteral("SELECT * FROM VisitType WHERE VTIndicator=\"%1\"").arg(code),
        dao::dbOpenDynaset);
    // When the code is missing a row is added; otherwise the first matching row is edited and its
    // code and name are overwritten.
    if (rs->EOF())
        rs->AddNew();
    else
        rs->Edit();
    rs->setValue(QStringLiteral("VTIndicator"), code);
    rs->setValue(QStringLiteral("VTName"), name);
    const qint32 id = rs->value(QStringLiteral("VTID")).toInt32();
    rs->Update();
    return id;
}

} // namespace

BadgeFixture::BadgeFixture() {
    kestal::PrintAdjust = {};
    error_ = inst_.installToolDataFile();
    if (error_.isEmpty())
        error_ = inst_.openSystemDatabase();
}

BadgeFixture::~BadgeFixture() {
    kv::KvDAOCloseConnection(SystemDB);
    kestal::PrintAdjust = {};
}

QString BadgeFixture::folder() const {
    return kv::installFolder();
}

QString BadgeFixture::pictureFolder() const {
    return QDir(inst_.folder()).filePath(QStringLiteral("Cache.PIC"));
}

qint32 BadgeFixture::addVisit(const BadgeVisit& v) {
    const qint32 companyID = lookup(QStringLiteral("Company"), QStringLiteral("CompanyID"),
                                    QStringLiteral("CompanyName"), v.company);
    qint32 visitorID = v.visitorID;
    // A positive visitorID inserts the visitor with exactly that key, which lookup cannot choose;
    // otherwise the visitor is found or added by name.
    if (visitorID > 0)
        db().Execute(QStringLiteral("INSERT INTO Visitor (VisitorID, VisitorName, CompanyID) "
                                    "VALUES (%1, \"%2\", %3)")
                         .arg(visitorID)
                         .arg(v.visitor)
                         .arg(companyID));
    else
        visitorID = lookup(QStringLiteral("Visitor"), QStringLiteral("VisitorID"),
                           QStringLiteral("VisitorName"), v.visitor, QStringLiteral("CompanyID"),
                           companyID);
    // A null host string stores a Null HostID instead of looking up or adding a host.
    const kv::Value hostID =
        v.host.isNull() ? kv::Value::null()
                        : kv::Value(lookup(QStringLiteral("Host"), QStringLiteral("HostID"),
                                           QStringLiteral("HostName"), v.host));
    const qint32 vtID = visitType(v.vtCode, v.vtName);

    // The condition matches no row, so the query only opens the table for AddNew.
    const auto rs =
        db().OpenRecordset(QStringLiteral("SELECT * FROM Visits WHERE 1=0"), dao::dbOpenDynaset);
    rs->AddNew();
    rs->setValue(QStringLiteral("VisitorID"), visitorID);
    rs->setValue(QStringLiteral("HostID"), hostID);
    rs->setValue(QStringLiteral("VTID"), vtID);
    rs->setValue(QStringLiteral("DateIn"), v.dateIn);
    rs->setValue(QStringLiteral("TimeIn"), QDateTime(kDayZero, QTime(9, 30)));
    const qint32 id = rs->value(QStringLiteral("VisitID")).toInt32();
    rs->Update();
    // With visitID 0 or below, the AutoNumber given to the new row is returned.
    if (v.visitID <= 0)
        return id;
    // The AutoNumber cannot be chosen; the key is renumbered after the row is stored.
    db().Execute(
        QStringLiteral("UPDATE Visits SET VisitID=%1 WHERE VisitID=%2").arg(v.visitID).arg(id));
    return v.visitID;
}

namespace {

QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    // Gives an empty string when the program cannot start, runs longer than 30 seconds or exits
    // with a nonzero code, so the caller gets no words or images rather than an error.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Millimetres in one PDF point. pdftotext reports positions in points, so a word at xMin 72 is
// 25.4 mm from the left edge.
constexpr double kMMPerPoint = 25.4 / 72.0;

} // namespace

QList<PdfWord> pdfWords(const QString& pdf) {
    const QString html =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // Matches pdftotext's bbox output only with the attributes in this order. The word text is
    // taken as written between the tags, so any escaped character stays escaped.
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                       "yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<PdfWord> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        words.append({m.captured(5), m.captured(1).toDouble() * kMMPerPoint,
                      m.captured(2).toDouble() * kMMPerPoint,
                      m.captured(3).toDouble() * kMMPerPoint,
                      m.captured(4).toDouble() * kMMPerPoint});
    }
    return words;
}

PdfWord pdfWord(const QList<PdfWord>& words, const QString& text) {
    for (const PdfWord& w : words)
        if (w.text == text)
            return w;
    PdfWord none;
    none.left = -1;
    return none;
}

QList<PdfImage> pdfImages(const QString& pdf) {
    const QStringList lines =
        run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(u'\n');
    QList<PdfImage> images;
    // The first two lines of pdfimages -list are its heading and rule, so they are skipped.
    // Columns 3 and 4 are width and height, and a line whose type column is not "image", such as
    // an smask, is dropped.
    for (const QString& line : lines.mid(2)) {
        const QStringList cols = line.simplified().split(u' ');
        if (cols.size() < 5 || cols.at(2) != QLatin1String("image"))
            continue;
        images.append({cols.at(3).toInt(), cols.at(4).toInt()});
    }
    return images;
}

bool writePicture(const QString& file, int width, int height, const QColor& colour,
                  const char* format) {
    // Format_RGB32 has no alpha, so the fill colour is stored opaque. A null format lets QImage
    // choose the format from the file's suffix.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(file, format);
}

/*
 * Builds the database world and the mouse gestures that the main-window tests share. A
 * process-wide data file is made once by running the kestaldb tool; each fixture copies it into
 * its own temporary folder, points the install folder there, installs a scripted prompter and
 * opens the program's own connection. The destructor undoes those global settings. Rows are added
 * through lookup and newRow, which find or create the company, visitor and host a visit or booking
 * needs. The free functions drive a shown DataGrid with synthetic clicks, read back its shown
 * texts, and poll for a popup menu while a gesture runs.
 */
#include "MainWinFixture.h"

#include "Clock.h"
#include "DataGrid.h"
#include "InstallFolder.h"
#include "RecordsetModel.h"
#include "frmKestalMain.h"
#include "mdlKestalMain.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QProcess>
#include <QTableView>
#include <QTimer>
#include <QtTest>

using kestal::SystemDB;

namespace {

// Times are stored as a date-time on this day, the zero of the Jet date scale, so only their time
// part carries meaning.
const QDate kDayZero(1899, 12, 30);

dao::Database& db() {
    return *SystemDB.Database;
}

// kestaldb makes one data file per test program; each test starts from a copy of it.
QString freshDataFile(QString& error) {
    // These statics live for the whole test program, so kestaldb runs at most once and every later
    // call gets the same file path and the same remembered error.
    static QTemporaryDir made;
    static QString problem;
    static bool tried = false;
    const QString file = made.filePath(QStringLiteral("KestalDAT.MDB"));
    if (!tried) {
        tried = true;
        QProcess tool;
        tool.start(QStringLiteral(KESTALDB_EXE), {QStringLiteral("create"), made.path()});
        if (!made.isValid() || !tool.waitForFinished(60000) ||
            tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
            problem = QStringLiteral("kestaldb create failed: ") +
                      QString::fromLocal8Bit(tool.readAllStandardError());
    }
    // The first failure is reported again on every call, so each fixture of the program fails the
    // same way.
    error = problem;
    return file;
}

} // namespace

MainWinFixture::MainWinFixture() {
    // The shared file is never opened itself; each fixture works on its own copy, so rows added by
    // one test never reach the next.
    const QString made = freshDataFile(error_);
    if (!error_.isEmpty())
        return;
    if (!dir_.isValid() || !QFile::copy(made, dir_.filePath(QStringLiteral("KestalDAT.MDB")))) {
        error_ = QStringLiteral("could not copy the data file");
        return;
    }
    // The copy keeps the shared file's name, so the folder set here holds it when the system
    // database is opened just below.
    kv::setInstallFolder(dir_.path());
    prompter_ = kv::ScriptedPrompter::install();
    if (!kestal::OpenSystemDatabase())
        error_ = QStringLiteral("the data file did not open");
}

MainWinFixture::~MainWinFixture() {
    // Closing the connection, clearing the folder and resetting the clock return the globals the
    // constructor and the test changed, so the next fixture starts from the same state.
    kv::KvDAOCloseConnection(SystemDB);
    kv::setInstallFolder(QString());
    kv::Clock::reset();
}

QString MainWinFixture::folder() const {
    return kv::installFolder();
}

qint32 MainWinFixture::lookup(const QString& view, const QString& keyField,
                              const QString& nameField, const QString& name, qint32 companyID) {
    // Finds a row by name and returns its key, or adds it. A second call with "Acme" finds the row
    // the first call added and returns the same ID.
    const auto rs = db().OpenRecordset(
        QStringLiteral("SELECT * FROM %1 WHERE %2=\"%3\"").arg(view, nameField, name),
        dao::dbOpenDynaset);
    if (!rs->EOF())
        return rs->value(keyField).toInt32();
    rs->AddNew();
    rs->setValue(nameField, name);
    // Only a positive companyID is written, so the default 0 leaves CompanyID unset for views that
    // have no such field.
    if (companyID > 0)
        rs->setValue(QStringLiteral("CompanyID"), companyID);
    // The key is read between AddNew and Update; this relies on the engine filling it at AddNew.
    const qint32 id = rs->value(keyField).toInt32();
    rs->Update();
    return id;
}

qint32 MainWinFixture::anyVisitType() const {
    const auto rs =
        db().OpenRecordset(QStringLiteral("SELECT VTID FROM vwVisitTypes"), dao::dbOpenSnapshot);
    // The first visit type found, or 0 when the view has none.
    return rs->EOF() ? 0 : rs->value(QStringLiteral("VTID")).toInt32();
}

std::unique_ptr<dao::Recordset> MainWinFixture::newRow(const QString& table, const QString& visitor,
                                                       const QString& company) {
    // The company is looked up before the visitor so that a new visitor row can carry the
    // company's ID.
    const qint32 companyID = lookup(QStringLiteral("vwCompanies"), QStringLiteral("CompanyID"),
                                    QStringLiteral("CompanyName"), company);
    const qint32 visitorID =
        lookup(QStringLiteral("vwVisitorsByCompany"), QStringLiteral("VisitorID"),
               QStringLiteral("VisitorName"), visitor, companyID);
    const qint32 hostID = lookup(QStringLiteral("vwHosts"), QStringLiteral("HostID"),
                                 QStringLiteral("HostName"), QStringLiteral("Hana Host"));
    // The WHERE 1=0 clause opens the table with no rows read, only to add one.
    auto rs = db().OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE 1=0").arg(table),
                                 dao::dbOpenDynaset);
    rs->AddNew();
    rs->setValue(QStringLiteral("VisitorID"), visitorID);
    rs->setValue(QStringLiteral("HostID"), hostID);
    rs->setValue(QStringLiteral("VTID"), anyVisitType());
    return rs;
}

qint32 MainWinFixture::addVisit(const QString& visitor, const QString& company, const QDate& dateIn,
                                const QTime& timeIn, const QString& bookoutMode) {
    const auto rs = newRow(QStringLiteral("Visits"), visitor, company);
    rs->setValue(QStringLiteral("VehicleReg"), QStringLiteral("AB12 CDE"));
    rs->setValue(QStringLiteral("DateIn"), dateIn);
    rs->setValue(QStringLiteral("TimeIn"), QDateTime(kDayZero, timeIn));
    // An empty mode leaves the visit on site; any other mode archives it. For "N": Archive true,
    // AdminBookOut false, DateOut equals DateIn, TimeOut one hour after TimeIn. For "-" the same
    // fields are set but BookoutMode is left unset. A visit in at 23:30 gets 00:30 as TimeOut on
    // the same DateOut, since QTime::addSecs wraps at midnight.
    const bool out = !bookoutMode.isEmpty();
    rs->setValue(QStringLiteral("Archive"), out);
    rs->setValue(QStringLiteral("AdminBookOut"), bookoutMode == QLatin1String("A"));
    if (out) {
        rs->setValue(QStringLiteral("DateOut"), dateIn);
        rs->setValue(QStringLiteral("TimeOut"), QDateTime(kDayZero, timeIn.addSecs(3600)));
        if (bookoutMode != QLatin1String("-"))
            rs->setValue(QStringLiteral("BookoutMode"), bookoutMode);
    }
    const qint32 id = rs->value(QStringLiteral("VisitID")).toInt32();
    rs->Update();
    return id;
}

qint32 MainWinFixture::addBooking(const QString& visitor, const QString& company, const QDate& date,
                                  const QTime& time) {
    const auto rs = newRow(QStringLiteral("Bookings"), visitor, company);
    rs->setValue(QStringLiteral("BookedDate"), date);
    rs->setValue(QStringLiteral("BookedTime"), QDateTime(kDayZero, time));
    const qint32 id = rs->value(QStringLiteral("BookingID")).toInt32();
    rs->Update();
    return id;
}

kv::Value MainWinFixture::visitField(qint32 visitID, const QString& field) const {
    const auto rs = db().OpenRecordset(
        QStringLiteral("SELECT %1 FROM Visits WHERE VisitID=%2").arg(field).arg(visitID),
        dao::dbOpenSnapshot);
    // The field name goes into the query as given.
    return rs->EOF() ? kv::Value::null() : rs->value(field);
}

bool MainWinFixture::bookingExists(qint32 bookingID) const {
    const auto rs = db().OpenRecordset(
        QStringLiteral("SELECT BookingID FROM Bookings WHERE BookingID=%1").arg(bookingID),
        dao::dbOpenSnapshot);
    return !rs->EOF();
}

PopupSeen withPopup(const std::function<void()>& open, const QString& choose) {
    PopupSeen seen;
    QTimer poll;
    poll.setInterval(10);
    // The timer is started before open runs so that it still fires inside the nested event loop
    // that a menu's exec starts. It stops at the first popup it sees, so only one menu is
    // inspected.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        poll.stop();
        seen.shown = true;
        QAction* target = nullptr;
        // Separators and hidden actions are left out of both lists; enabled is always a subset of
        // entries, in menu order.
        for (QAction* a : menu->actions()) {
            if (a->isSeparator() || !a->isVisible())
                continue;
            seen.entries << a->text();
            if (a->isEnabled())
                seen.enabled << a->text();
            if (a->isEnabled() && a->text() == choose)
                target = a;
        }
        if (target) {
            // The entry is chosen the way a user would, by making it active and pressing Return,
            // so the menu's own triggering runs.
            menu->setActiveAction(target);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            menu->close();
        }
    });
    poll.start();
    open();
    // A menu that opens later than the click would still be seen here.
    QTest::qWait(60);
    return seen;
}

void rightClickRecordSelector(forms::DataGrid* grid, int row) {
    QHeaderView* side = grid->view()->verticalHeader();
    // The click goes to the vertical header, the row's record selector, at the middle of that
    // row's section.
    const int y = side->sectionViewportPosition(row) + side->sectionSize(row) / 2;
    QTest::mouseClick(side->viewport(), Qt::RightButton, {}, QPoint(side->width() / 2, y));
}

namespace {

QPoint cellCentre(forms::DataGrid* grid, int row, const QString& field) {
    // The field name gives the model column; visualRect is in viewport coordinates, which is where
    // the clicks are sent.
    const int column = grid->model()->fieldIndex(field);
    return grid->view()->visualRect(grid->model()->index(row, column)).center();
}

} // namespace

void rightClickCell(forms::DataGrid* grid, int row, const QString& field) {
    QTest::mouseClick(grid->view()->viewport(), Qt::RightButton, {}, cellCentre(grid, row, field));
}

void doubleClickCell(forms::DataGrid* grid, int row, const QString& field) {
    QTest::mouseDClick(grid->view()->viewport(), Qt::LeftButton, {}, cellCentre(grid, row, field));
}

QStringList columnTexts(forms::DataGrid* grid, const QString& field) {
    QStringList out;
    const int column = grid->model()->fieldIndex(field);
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        out << grid->cellText(row, column);
    return out;
}

std::unique_ptr<kestal::frmKestalMain> showMainWindow() {
    auto w = std::make_unique<kestal::frmKestalMain>();
    w->show();
    // qWaitForWindowActive gives up after its default timeout, and the window is then dropped.
    if (!QTest::qWaitForWindowActive(w.get())) {
        return nullptr;
    }
    return w;
}

QString pdfText(const QString& file) {
    QProcess p;
    // The "-" argument makes pdftotext write to standard output; -layout keeps the page's columns
    // on their lines.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    // A run that times out after 30 seconds or exits non-zero yields an empty string.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

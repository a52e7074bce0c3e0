/*
 * Helpers for entry-window tests that work on the program's system connection. Rows are added to
 * lookup views through an empty dynaset, and single values and native statements go straight to
 * the database. withModal drives a window that open shows modally by polling for it from inside
 * that window's event loop. gridTexts and listTexts read a grid's or combo list's column as text,
 * and pressOK and pressCancel click the action strip's first and second buttons.
 */
#include "EntryWindows.h"

#include "ActionStrip.h"
#include "DataCombo.h"
#include "DataGrid.h"
#include "RecordsetModel.h"
#include "mdlKestalMain.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace testsupport {

namespace {

// Every helper here goes through the program's own system connection, so that connection must be
// open before any of them is called.
dao::Database& db() {
    return *kestal::SystemDB.Database;
}

qint32 addRow(const QString& view, const QString& key, const QString& nameField,
              const QString& name, qint32 companyID = 0) {
    // WHERE 1=0 opens the view with no rows, only to get a recordset to AddNew on.
    auto rs = db().OpenRecordset(QStringLiteral("SELECT * FROM %1 WHERE 1=0").arg(view),
                                 dao::dbOpenDynaset);
    rs->AddNew();
    rs->setValue(nameField, name);
    if (companyID > 0)
        rs->setValue(QStringLiteral("CompanyID"), companyID);
    // The new key is read after AddNew and before Update, as the forms do.
    const qint32 id = rs->value(key).toInt32();
    rs->Update();
    return id;
}

} // namespace

qint32 addCompany(const QString& name) {
    return addRow(QStringLiteral("vwCompanies"), QStringLiteral("CompanyID"),
                  QStringLiteral("CompanyName"), name);
}

qint32 addVisitor(const QString& name, qint32 companyID) {
    return addRow(QStringLiteral("vwVisitorsByCompany"), QStringLiteral("VisitorID"),
                  QStringLiteral("VisitorName"), name, companyID);
}

qint32 addHost(const QString& name) {
    return addRow(QStringLiteral("vwHosts"), QStringLiteral("HostID"), QStringLiteral("HostName"),
                  name);
}

qint32 visitTypeID(const QString& code) {
    return firstValue(
               QStringLiteral("SELECT VTID FROM vwVisitTypes WHERE VTIndicator=\"%1\"").arg(code),
               QStringLiteral("VTID"))
        .toInt32();
}

kv::Value firstValue(const QString& sql, const QString& field) {
    auto rs = db().OpenRecordset(sql, dao::dbOpenSnapshot);
    return rs->EOF() ? kv::Value::null() : rs->value(field);
}

void executeNative(const QString& sql) {
    db().Execute(sql, dao::dbSQLPassThrough);
}

bool withModal(const std::function<void()>& open, const std::function<void(QWidget*)>& act) {
    bool seen = false;
    QTimer poll;
    // Polls every 10 ms. The timer fires only while an event loop runs, which is the modal loop
    // that open starts. If open returns without running one, nothing is seen and the result is
    // false.
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        // A gesture's events still queued on a loaded machine can open the window again
        // after act closed it; that one is closed too, so the test never waits on it.
        if (seen) {
            modal->hide();
            return;
        }
        seen = true;
        act(modal);
        // A failed check inside act must not leave the test waiting on the window.
        if (modal->isVisible())
            modal->hide();
    });
    poll.start();
    open();
    poll.stop();
    return seen;
}

QStringList gridTexts(forms::DataGrid* grid, const QString& field) {
    QStringList out;
    // All rows are fetched before counting, so rowCount covers the whole result.
    grid->model()->fetchAll();
    const int column = grid->model()->fieldIndex(field);
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        out << grid->cellText(row, column);
    return out;
}

QStringList listTexts(forms::DataCombo* list, const QString& field) {
    QStringList out;
    const int rows = list->listRowCount();
    for (int row = 0; row < rows; ++row)
        out << list->listModel()->value(row, field).toText();
    return out;
}

void pressOK(QWidget* window) {
    window->findChild<tessel::ActionStrip*>()
        ->findChild<QPushButton*>(QStringLiteral("cmdActionStrip0"))
        ->click();
}

void pressCancel(QWidget* window) {
    window->findChild<tessel::ActionStrip*>()
        ->findChild<QPushButton*>(QStringLiteral("cmdActionStrip1"))
        ->click();
}

} // namespace testsupport

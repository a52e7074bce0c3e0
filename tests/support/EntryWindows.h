#pragma once
// What the entry-window tests share: lookup rows made directly in the data file, a window
// opened modally and worked on from inside its own event loop, and the names a grid or
// list shows.

#include "Value.h"

#include <QStringList>
#include <functional>

class QWidget;
namespace forms {
class DataCombo;
class DataGrid;
} // namespace forms

namespace testsupport {

qint32 addCompany(const QString& name);
qint32 addVisitor(const QString& name, qint32 companyID);
qint32 addHost(const QString& name);
qint32 visitTypeID(const QString& code);
// A field of the first row a statement gives; Null when there is none.
kv::Value firstValue(const QString& sql, const QString& field);
// A statement in the file's own dialect on the test's copy (triggers, drops).
void executeNative(const QString& sql);

// Runs `open` and, once a modal window has come up meanwhile, `act` on it from inside its
// event loop. False when no modal window came up.
bool withModal(const std::function<void()>& open, const std::function<void(QWidget*)>& act);

// OK and Cancel of an entry window's action strip, clicked.
void pressOK(QWidget* window);
void pressCancel(QWidget* window);

QStringList gridTexts(forms::DataGrid* grid, const QString& field);
QStringList listTexts(forms::DataCombo* list, const QString& field);

} // namespace testsupport

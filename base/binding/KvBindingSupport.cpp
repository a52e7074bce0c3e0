#include "KvBindingSupport.h"

#include "Dao.h"
#include "Measures.h"
#include "SystemColours.h"

#include <QApplication>
#include <optional>

namespace kv {

namespace {
constexpr quint32 kWindowBackground = kSystemColourBase + 5;

std::optional<quint32> colourValue(const Value& given) {
    if (given.isNull() || given.isEmpty() || !given.isNumeric())
        return std::nullopt;
    // Colour values are 32-bit: system colours read as negative Longs.
    return static_cast<quint32>(given.toInt64() & 0xFFFFFFFF);
}
} // namespace

Hourglass::Hourglass(QWidget* /*window*/) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

Hourglass::~Hourglass() {
    QApplication::restoreOverrideCursor();
}

QColor KvLockedColour(const Value& given) {
    if (const auto v = colourValue(given))
        return ui::toQColor(*v);
    return QColor(255, 255, 192);
}

QColor KvEditableColour(const Value& given) {
    return ui::toQColor(colourValue(given).value_or(kWindowBackground));
}

bool KvMustLock(bool alreadyLocked, dao::Recordset* recordset, const QString& field) {
    if (alreadyLocked)
        return true;
    if (!recordset || field.isEmpty())
        return false;
    // The field is looked up first: a field the recordset does not have is an error even
    // when the recordset alone would decide.
    const bool fieldUpdatable = recordset->field(field).DataUpdatable();
    return !recordset->Updatable() || !fieldUpdatable;
}

} // namespace kv

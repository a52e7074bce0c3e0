/*
 * Applies the property rules of one search criterion and links it to the search window. Setters
 * check their value against the entry type and raise through refuse, which leaves the stored value
 * untouched. Caption, tooltip and value text are pushed to the parent's dialog, whose slot holds
 * the typed text. SQLWhereClause passes FieldName, the slot's text and the parent's dialect to
 * SSConditionSQL.
 */
#include "SSCriterion.h"

#include "QuillonErrors.h"
#include "RuzidIdazor.h"
#include "SSCondition.h"
#include "frmSS.h"

namespace quillon {
namespace {

// Every property refusal goes out with kvErrIllegal under the criterion source. It is declared
// noreturn, so callers need no return after it.
[[noreturn]] void refuse(const QString& description) {
    QLRaise(kvErrIllegal, QString::fromLatin1(kSrcCriterion), description);
}

// Gives, for example, 'Text.Numeric' with its quotes for messages. An unknown type gives two bare
// quotes.
QString quotedTypeName(qint32 entryType) {
    return QLatin1Char('\'') + SSEntryTypeName(entryType) + QLatin1Char('\'');
}

} // namespace

QString SSEntryTypeName(qint32 entryType) {
    switch (entryType) {
    case kvSSTextGeneral:
        return QStringLiteral("Text.General");
    case kvSSTextNumeric:
        return QStringLiteral("Text.Numeric");
    case kvSSTextDate:
        return QStringLiteral("Text.Date");
    case kvSSCombo:
        return QStringLiteral("Combo");
    default:
        return {};
    }
}

SSCriterion::~SSCriterion() = default;

QString SSCriterion::FieldName() const {
    // fieldName_ stays Null until setFieldName stores a text, so an unset field follows the Name.
    return fieldName_.isNull() ? name_ : fieldName_.toText();
}

void SSCriterion::setFieldName(const QString& fieldName) {
    if (fieldName.isEmpty()) {
        refuse(QStringLiteral("Illegal 'FieldName'"));
    }
    fieldName_ = fieldName;
}

RuzidIdazor* SSCriterion::Parent() const {
    return parent_.data();
}

// A new entry type discards both ranges and the record source, because each of them is accepted
// only for certain types.
void SSCriterion::setEntryType(qint32 entryType) {
    entryType_ = static_cast<RuzidIdazorCriteriaTypeConstants>(entryType);
    rangeLow_ = kv::Value::null();
    rangeHigh_ = kv::Value::null();
    recordSource_.clear();
}

// RangeLow and RangeHigh share this setter; property only names the property in messages. A date
// is stored converted to a date-time value, and a number is stored as given.
void SSCriterion::setRange(kv::Value* target, const kv::Value& value, const char* property) {
    const QString name = QLatin1Char('\'') + QLatin1String(property) + QLatin1Char('\'');
    switch (entryType_) {
    case kvSSTextNumeric:
        if (!value.isNumeric()) {
            refuse(QStringLiteral("Illegal ") + name + QStringLiteral(": Not numeric for ") +
                   quotedTypeName(entryType_));
        }
        *target = value;
        break;
    case kvSSTextDate:
        if (!value.isDate()) {
            refuse(QStringLiteral("Illegal ") + name + QStringLiteral(": Not a date for ") +
                   quotedTypeName(entryType_));
        }
        *target = kv::Value(value.toDateTime());
        break;
    default:
        refuse(QStringLiteral("Cannot set ") + name + QStringLiteral(" for entry type ") +
               quotedTypeName(entryType_));
    }
}

void SSCriterion::setRangeLow(const kv::Value& value) {
    setRange(&rangeLow_, value, "RangeLow");
}

void SSCriterion::setRangeHigh(const kv::Value& value) {
    setRange(&rangeHigh_, value, "RangeHigh");
}

void SSCriterion::setRecordSource(const QString& sql) {
    if (entryType_ != kvSSCombo) {
        refuse(QStringLiteral("Cannot set 'RecordSource' when not of entry type ") +
               quotedTypeName(kvSSCombo));
    }
    recordSource_ = sql;
}

void SSCriterion::setToolTip(const QString& toolTip) {
    toolTip_ = toolTip;
    // Only a placed criterion has a window to refresh, and SLOTRefresh itself ignores a criterion
    // with no entry-box slot.
    if (parent_ && parent_->dialog()) {
        parent_->dialog()->SLOTRefresh(*this);
    }
}

void SSCriterion::setCaption(const QString& caption) {
    // The check comes before the store, so a refused caption keeps the old one and the window is
    // not touched.
    if (caption.isEmpty()) {
        refuse(QStringLiteral("Illegal 'Caption'"));
    }
    caption_ = caption;
    if (parent_ && parent_->dialog()) {
        parent_->dialog()->SLOTRefresh(*this);
    }
}

kv::Value SSCriterion::Value() const {
    // The value is read from the window on each call and is not kept in the object. A list-box
    // slot yields "CBO." plus its index, for example "CBO.3" for index 3.
    switch (slot_.kind) {
    case SSSlot::EntryBox:
        if (parent_ && parent_->dialog()) {
            return parent_->dialog()->SLOTText(*this);
        }
        return kv::Value::null();
    case SSSlot::ListBox:
        return QStringLiteral("CBO.") + QString::number(slot_.index);
    default:
        return kv::Value::null();
    }
}

void SSCriterion::setValue(const kv::Value& value) {
    // The value is checked before it is written, so a refused value never reaches the entry box.
    // Blank passes for numeric and date types so that a box can be cleared. An entry type outside
    // the four known ones returns without writing.
    switch (entryType_) {
    case kvSSTextGeneral:
    case kvSSCombo:
        break;
    case kvSSTextNumeric:
        if (!value.isBlank() && !value.isNumeric()) {
            refuse(QStringLiteral("Illegal 'Value': Not numeric for ") +
                   quotedTypeName(entryType_));
        }
        break;
    case kvSSTextDate:
        if (!value.isBlank() && !value.isDate()) {
            refuse(QStringLiteral("Illegal 'Value': Not a date for ") + quotedTypeName(entryType_));
        }
        break;
    default:
        return;
    }
    if (slot_.kind == SSSlot::EntryBox && parent_ && parent_->dialog()) {
        parent_->dialog()->SLOTSetText(*this, value.toText());
    }
}

QString SSCriterion::SQLWhereClause() const {
    const QString field = FieldName();
    // FieldName falls back to the Name, so this raises only when both are empty.
    if (field.isEmpty()) {
        QLRaise(kvErrIllegal, QLSource(kSrcCriterion, "SQLWhereClause"),
                QStringLiteral("No 'Name'"));
    }
    // Without a parent the dialect defaults to SQLServer.
    const SSDialect dialect = parent_ ? parent_->dialect() : SSDialect::SQLServer;
    return SSConditionSQL(field, Value().toText(), dialect);
}

QString SSCriterion::Desc() const {
    return desc_.isEmpty() ? name_ : desc_;
}

} // namespace quillon

#pragma once
// One named search criterion: a database field, a comparison text typed by the user (or
// set by the host), and the bracketed SQL condition that text stands for. The text lives
// in the entry box of the search window slot the criterion occupies, not in the object:
// an unplaced criterion has no value.
//
// Criteria are made only by SSCriteria::Add and reached through RuzidIdazor::Criteria().
// Property checks raise kv::AutomationError (number quillon::kvErrIllegal, source
// "QuillonDLL::RuzidIdazor.Criterion"); a refused value leaves the stored one unchanged.

#include "QuillonExport.h"
#include "Value.h"

#include <QPointer>
#include <QString>

namespace quillon {

class RuzidIdazor;
class SSCriteria;
class frmSS;

enum RuzidIdazorCriteriaTypeConstants : qint32 {
    kvSSTextGeneral = 0,
    kvSSTextNumeric = 1,
    kvSSTextDate = 2,
    kvSSCombo = 3,
};

// "Text.General", "Text.Numeric", "Text.Date", "Combo"; "" for any other value.
QUILLON_EXPORT QString SSEntryTypeName(qint32 entryType);

// Where the search window placed a criterion.
struct SSSlot {
    enum Kind : qint32 { NotPlaced = 0, EntryBox = 1, ListBox = 2 };
    static constexpr quint16 kNone = 65535;
    qint32 kind = NotPlaced;
    quint16 index = kNone;
};

class QUILLON_EXPORT SSCriterion {
public:
    ~SSCriterion();
    SSCriterion(const SSCriterion&) = delete;
    SSCriterion& operator=(const SSCriterion&) = delete;

    RuzidIdazorCriteriaTypeConstants EntryType() const { return entryType_; }
    // The field the condition tests; the Name until one is set. "" is refused.
    QString FieldName() const;
    void setFieldName(const QString& fieldName);
    // Formatting for input: stored only.
    QString Format() const { return format_; }
    void setFormat(const QString& format) { format_ = format; }
    QString Name() const { return name_; }
    // The owning search object; none once the criterion was removed.
    RuzidIdazor* Parent() const;
    // The window slot asked for (0-7): odd positions are the right column, position / 2
    // the row. Changing it later does not move a placed criterion.
    qint16 Position() const { return position_; }
    void setPosition(qint16 position) { position_ = position; }
    // Limits for numeric and date entry: stored, not enforced. Numeric criteria take
    // numbers, date criteria dates (kept as dates); other entry types refuse both.
    kv::Value RangeLow() const { return rangeLow_; }
    void setRangeLow(const kv::Value& value);
    kv::Value RangeHigh() const { return rangeHigh_; }
    void setRangeHigh(const kv::Value& value);
    // SQL to fill a list; accepted only for kvSSCombo, which the window cannot place yet.
    QString RecordSource() const { return recordSource_; }
    void setRecordSource(const QString& sql);
    QString ToolTip() const { return toolTip_; }
    void setToolTip(const QString& toolTip);
    // The text of the slot's entry box; Null when not placed. Writing checks the value
    // against the entry type (numbers for numeric, dates for date criteria; blank is
    // always accepted) and does nothing for an unplaced criterion.
    kv::Value Value() const;
    void setValue(const kv::Value& value);
    // The label beside the entry box. "" is refused.
    QString Caption() const { return caption_; }
    void setCaption(const QString& caption);
    // "(condition)" for the current value, "" when the value is empty or gives none.
    // The dialect follows the parent's connection: Jet for a Jet file, else SQLServer.
    QString SQLWhereClause() const;
    // The description; the Name while empty.
    QString Desc() const;
    void setDesc(const QString& desc) { desc_ = desc; }

    SSSlot Slot() const { return slot_; }

private:
    friend class SSCriteria;
    friend class frmSS;

    SSCriterion() = default;
    void setEntryType(qint32 entryType);
    void setRange(kv::Value* target, const kv::Value& value, const char* property);

    QString name_;
    QString caption_;
    QString desc_;
    kv::Value fieldName_ = kv::Value::null();
    QPointer<RuzidIdazor> parent_;
    qint16 position_ = 0;
    QString toolTip_;
    RuzidIdazorCriteriaTypeConstants entryType_ = kvSSTextGeneral;
    QString recordSource_;
    kv::Value rangeLow_ = kv::Value::null();
    kv::Value rangeHigh_ = kv::Value::null();
    QString format_;
    SSSlot slot_;
};

} // namespace quillon

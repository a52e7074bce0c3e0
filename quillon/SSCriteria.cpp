/*
 * Keeps the criterion list of one search object and ties each criterion to the search window. Add
 * places a new criterion through the parent's dialog, and Remove frees its slot; both set or clear
 * the criterion's back pointer. Name lookup goes through indexOf, a linear case-insensitive scan
 * that Add, Remove and Item share. SQLWhereClause walks the list in adding order, asks each
 * criterion for its condition and joins the non-empty ones. RemoveAll empties the list by repeated
 * Remove, so every placed slot is freed on the way.
 */
#include "SSCriteria.h"

#include "AutomationError.h"
#include "QuillonErrors.h"
#include "RuzidIdazor.h"
#include "frmSS.h"
#include "mdlKvBaseErrorUtils.h"

namespace quillon {

SSCriteria::SSCriteria(RuzidIdazor* parent) : parent_(parent) {}

SSCriteria::~SSCriteria() = default;

RuzidIdazor* SSCriteria::Parent() const {
    return parent_.data();
}

void SSCriteria::clearParent() {
    parent_ = nullptr;
}

// Callers pass the name already trimmed. Add refuses duplicates, so at most one entry can match.
qsizetype SSCriteria::indexOf(const QString& trimmedName) const {
    for (qsizetype i = 0; i < items_.size(); ++i) {
        if (items_[i]->Name().compare(trimmedName, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

bool SSCriteria::Add(const QString& inName, qint16 inPosition, qint32 inType) {
    const QString name = inName.trimmed();
    // Position is checked here as 0-7, and SLOTPlace checks it again against the window's slots.
    if (name.isEmpty() || indexOf(name) >= 0 || inPosition < 0 || inPosition > 7) {
        return false;
    }
    if (!parent_ || !parent_->dialog()) {
        return false; // nowhere to place it
    }
    // The constructor is private, which std::make_shared cannot reach, hence the explicit new.
    std::shared_ptr<SSCriterion> criterion(new SSCriterion);
    criterion->parent_ = parent_;
    criterion->name_ = name;
    criterion->position_ = inPosition;
    criterion->setEntryType(inType);
    // The criterion is appended before placing. On a refusal the catch below takes it out and
    // clears its back pointer before rethrowing, so a failed Add leaves the list as it was.
    items_.append(criterion);
    try {
        parent_->dialog()->SLOTPlace(*criterion);
    } catch (...) {
        items_.removeAll(criterion);
        criterion->parent_ = nullptr;
        throw;
    }
    return true;
}

void SSCriteria::Remove(const QString& inName) {
    const qsizetype at = indexOf(inName.trimmed());
    if (at < 0) {
        return;
    }
    // The criterion is taken out of the list first. The local shared_ptr keeps it alive while its
    // slot is freed; an outside holder keeps a criterion whose Parent is then null.
    const std::shared_ptr<SSCriterion> criterion = items_.takeAt(at);
    if (criterion->parent_ && criterion->parent_->dialog()) {
        criterion->parent_->dialog()->SLOTFree(*criterion);
    }
    criterion->parent_ = nullptr;
}

std::shared_ptr<SSCriterion> SSCriteria::Item(const kv::Value& inIndex) const {
    // A number selects by 1-based position: Item(2) with three criteria gives items_[1]. A number
    // out of range raises and does not fall back to a name lookup.
    if (inIndex.isNumeric() && !inIndex.isEmpty()) {
        const qint32 position = inIndex.toInt32();
        if (position >= 1 && position <= items_.size()) {
            return items_[position - 1];
        }
    } else {
        const qsizetype at = indexOf(inIndex.toText().trimmed());
        if (at >= 0) {
            return items_[at];
        }
    }
    QLRaise(kvErrIllegal, QString::fromLatin1(kSrcCriteria),
            QStringLiteral("Criterion '") + inIndex.toText() + QStringLiteral("' not found"));
}

QString SSCriteria::SQLWhereClause() const {
    const QString source = QLSource(kSrcCriteria, "SQLWhereClause");
    QString result;
    // Each criterion has its own try, so a failure is reported with the step it reached and the
    // loop goes on. Example: values "NULL", "" and ">5" on fields A, B and C give two conditions
    // joined by " AND ", and B is skipped.
    for (const std::shared_ptr<SSCriterion>& criterion : items_) {
        const char* step = "Get Value";
        try {
            if (criterion->Value().toText().isEmpty()) {
                continue;
            }
            step = "Call Criterion 'SQLWhereClause'";
            const QString clause = criterion->SQLWhereClause();
            // A value can give no condition (a Between with a side missing): joining
            // only real conditions keeps the clause free of a dangling " AND ".
            if (clause.isEmpty()) {
                continue;
            }
            step = "Check for 'AND'";
            if (!result.isEmpty()) {
                result += QStringLiteral(" AND ");
            }
            result += clause;
        } catch (const std::exception& e) {
            kv::ERRNotify(kv::ErrObject::fromException(e, source), source,
                          QString::fromLatin1(step));
        }
    }
    return result;
}

void SSCriteria::RemoveAll() {
    // The first item is removed by its name, and names are unique, so each pass shrinks the list
    // by one until it is empty.
    while (!items_.isEmpty()) {
        const QString name = items_.first()->Name();
        Remove(name);
    }
}

} // namespace quillon

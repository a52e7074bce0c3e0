#pragma once
// The criteria of one search object, keyed by name (trimmed, compared without regard to
// case) and kept in the order they were added, which is the order their conditions are
// joined in.

#include "QuillonExport.h"
#include "SSCriterion.h"
#include "Value.h"

#include <QList>
#include <QPointer>
#include <memory>

namespace quillon {

class QUILLON_EXPORT SSCriteria {
public:
    ~SSCriteria();
    SSCriteria(const SSCriteria&) = delete;
    SSCriteria& operator=(const SSCriteria&) = delete;

    // Creates a criterion and places it in the search window. False for a blank or
    // already used name and for a position outside 0-7. A placing refusal (slot taken,
    // list-box entry type) is raised as kv::AutomationError after the criterion has been
    // taken out again.
    bool Add(const QString& inName, qint16 inPosition, qint32 inType);
    // Takes the criterion out and frees its slot; an unknown name is ignored.
    void Remove(const QString& inName);
    qint16 Count() const { return static_cast<qint16>(items_.size()); }
    RuzidIdazor* Parent() const;
    // A number is a 1-based position in the order of adding; anything else is a name.
    // Raises "Criterion '<index>' not found".
    std::shared_ptr<SSCriterion> Item(const kv::Value& inIndex) const;
    // The conditions of every criterion with a value, joined with " AND "; "" for none.
    // A criterion that fails is reported through ERRNotify and skipped.
    QString SQLWhereClause() const;
    void RemoveAll();

private:
    friend class RuzidIdazor;
    explicit SSCriteria(RuzidIdazor* parent);
    void clearParent();
    qsizetype indexOf(const QString& trimmedName) const;

    QPointer<RuzidIdazor> parent_;
    QList<std::shared_ptr<SSCriterion>> items_;
};

} // namespace quillon

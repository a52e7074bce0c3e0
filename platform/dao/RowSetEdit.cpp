// What the cursor asks of the file beyond reading: finds and Filter/Sort, which compose
// statements around this one's, and the writes of AddNew and Edit, which go to the base
// table that the key column comes from, whether the statement reads the table itself or a
// view over it.
#include "JetErrors.h"
#include "JetLexer.h"
#include "RowSet.h"

#include <sqlite3.h>

namespace dao::detail {

bool RowSet::writable() const {
    return key_ >= 0 && !columns_[size_t(key_)].table.isEmpty();
}

qint64 RowSet::findJet(const QString& jetCondition, qint64 from, bool forward) {
    return find(translateCondition(jetCondition), from, forward);
}

// A filter narrows the rows as they stand (so filters stack), a sort replaces the order.
std::shared_ptr<RowSource> RowSet::refine(const QString& jetFilter, const QString& jetSort,
                                          bool appendOnly) {
    return std::make_shared<RowSet>(c_, refined(jetFilter, jetSort), appendOnly);
}

std::shared_ptr<RowSource> RowSet::refineAhead(const QString& jetFilter, const QString& jetSort) {
    return std::make_shared<RowSet>(c_, refined(jetFilter, jetSort), false, true);
}

QueryShape RowSet::refined(const QString& jetFilter, const QString& jetSort) const {
    QueryShape shape = shape_;
    shape.head.clear();
    shape.tail.clear();
    if (!jetFilter.trimmed().isEmpty()) {
        // The order can go around the filter when it names output columns only.
        bool outerOrder = true;
        for (const OrderTerm& o : shape.order) {
            bool output = false;
            for (const Column& col : columns_)
                output = output || (!o.column.isEmpty() &&
                                    col.name.compare(o.column, Qt::CaseInsensitive) == 0);
            outerOrder = outerOrder && output;
        }
        QString inner = shape.body;
        if (!outerOrder) { // keep the order inside, where its terms resolve
            inner += QStringLiteral(" ORDER BY ") + orderByText(shape.order);
            shape.order.clear();
        }
        for (OrderTerm& o : shape.order)
            o.expr = sqlName(o.column);
        shape.body = QStringLiteral("SELECT * FROM (%1) WHERE (%2)")
                         .arg(inner, translateCondition(jetFilter));
    }
    if (!jetSort.trimmed().isEmpty())
        shape.order = translateOrder(jetSort);
    return shape;
}

qint64 RowSet::reserveKey() {
    const Column& keyCol = columns_[size_t(key_)];
    return c_->reserveKey(keyCol.table, keyCol.hidden ? QStringLiteral("rowid") : keyCol.origin);
}

void RowSet::insertRow(qint64 key, const std::vector<int>& cols, const Row& values) {
    const Column& keyCol = columns_[size_t(key_)];
    QStringList names{keyCol.hidden ? QStringLiteral("rowid") : sqlName(keyCol.origin)};
    QStringList marks{QStringLiteral("?1")};
    for (int c : cols) {
        names << sqlName(columns_[size_t(c)].origin);
        marks << QStringLiteral("?%1").arg(marks.size() + 1);
    }
    Statement s(c_->handle(), QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(sqlName(keyCol.table), names.join(QStringLiteral(", ")),
                                       marks.join(QStringLiteral(", "))));
    s.bindInt64(1, key);
    for (size_t i = 0; i < cols.size(); ++i)
        bindStored(s.get(), int(i) + 2, values[size_t(cols[i])], columns_[size_t(cols[i])].kind);
    s.step();
    c_->touch();
}

bool RowSet::updateRow(qint64 key, const std::vector<int>& cols, const Row& values) {
    const Column& keyCol = columns_[size_t(key_)];
    QStringList sets;
    for (int c : cols)
        sets << QStringLiteral("%1 = ?%2")
                    .arg(sqlName(columns_[size_t(c)].origin))
                    .arg(sets.size() + 1);
    Statement s(c_->handle(),
                QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?%4")
                    .arg(sqlName(keyCol.table), sets.join(QStringLiteral(", ")),
                         keyCol.hidden ? QStringLiteral("rowid") : sqlName(keyCol.origin))
                    .arg(cols.size() + 1));
    for (size_t i = 0; i < cols.size(); ++i)
        bindStored(s.get(), int(i) + 1, values[size_t(cols[i])], columns_[size_t(cols[i])].kind);
    s.bindInt64(int(cols.size()) + 1, key);
    s.step();
    c_->touch();
    return sqlite3_changes(c_->handle()) > 0;
}

} // namespace dao::detail

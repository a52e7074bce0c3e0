// Filter and Sort on the server, and the writes of AddNew and Edit.
#include "JetErrors.h"
#include "JetLexer.h"
#include "OdbcRowSet.h"

namespace dao::detail {

// A filter narrows the rows as they stand (so filters stack), a sort replaces the order.
std::shared_ptr<RowSource> OdbcRowSet::refine(const QString& jetFilter, const QString& jetSort,
                                              bool appendOnly) {
    // The new set starts from this one's text and order. A filter makes the text a subquery, so
    // each refine nests the previous one and filters stack.
    QString body = body_;
    QList<OrderTerm> order = order_;
    if (!jetFilter.trimmed().isEmpty()) {
        // With chunked reading, the order's terms are renamed to the output columns they read, so
        // they resolve outside the subquery; with no order, the loop does nothing. Otherwise the
        // order stays inside as ORDER BY, and the outer set gets an empty order.
        if (chunked_ || order.isEmpty()) {
            // The order names output columns: it goes around the filter.
            for (qsizetype i = 0; i < order.size(); ++i)
                order[i].expr = sqlName(columns_[size_t(orderColumns_[size_t(i)])].name);
        } else { // keep the order inside, where its terms resolve
            body += QStringLiteral(" ORDER BY ") + orderByText(order, s_->dialect());
            order.clear();
        }
        body = QStringLiteral("SELECT * FROM (%1) AS kv_f WHERE (%2)")
                   .arg(body, translateCondition(jetFilter, s_->dialect()));
    }
    // A sort replaces whatever order the filter step left.
    if (!jetSort.trimmed().isEmpty())
        order = translateOrder(jetSort, s_->dialect());
    return std::make_shared<OdbcRowSet>(s_, body, order, appendOnly);
}

// Draws the next number from the key column's sequence. No row, or a Null value, raises
// OdbcCallFailed.
qint64 OdbcRowSet::reserveKey() {
    const Result r =
        s_->link().query(QStringLiteral("SELECT nextval(%1)").arg(sqlQuote(sequence_)));
    if (r.rows.empty() || !r.rows[0][0])
        raise(err::OdbcCallFailed);
    return r.rows[0][0]->toLongLong();
}

// The key column always comes first, with the key as a plain number. values is indexed by column
// number, so it must reach every index in cols.
void OdbcRowSet::insertRow(qint64 key, const std::vector<int>& cols, const Row& values) {
    QStringList names{sqlName(columns_[size_t(key_)].origin)};
    QStringList literals{QString::number(key)};
    for (int c : cols) {
        names << sqlName(columns_[size_t(c)].origin);
        literals << serverLiteral(values[size_t(c)], columns_[size_t(c)].kind);
    }
    s_->link().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(sqlName(target_), names.join(QStringLiteral(", ")),
                             literals.join(QStringLiteral(", "))));
    s_->link().touch();
}

bool OdbcRowSet::updateRow(qint64 key, const std::vector<int>& cols, const Row& values) {
    QStringList sets;
    for (int c : cols)
        sets << QStringLiteral("%1 = %2").arg(
            sqlName(columns_[size_t(c)].origin),
            serverLiteral(values[size_t(c)], columns_[size_t(c)].kind));
    // The first arg fills the three names and the second puts the key into %4. The result is true
    // when at least one row matched the key.
    const qint64 changed =
        s_->link().exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = %4")
                            .arg(sqlName(target_), sets.join(QStringLiteral(", ")),
                                 sqlName(columns_[size_t(key_)].origin))
                            .arg(key));
    s_->link().touch();
    return changed > 0;
}

} // namespace dao::detail

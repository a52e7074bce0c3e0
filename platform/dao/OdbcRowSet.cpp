#include "OdbcRowSet.h"

#include "JetErrors.h"
#include "JetLexer.h"

#include <algorithm>

namespace dao::detail {

OdbcRowSet::OdbcRowSet(std::shared_ptr<OdbcSession> session, QString body, QList<OrderTerm> order,
                       bool appendOnly)
    : s_(std::move(session)), body_(std::move(body)), order_(std::move(order)) {
    describe();
    complete_ = appendOnly;
    // Ascending, the Nulls of the first order column come first; descending, last.
    nullSegment_ = !order_.isEmpty() && !order_.first().desc;
}

void OdbcRowSet::describe() {
    for (const ResultColumn& rc : s_->columnsOf(body_)) {
        Column c;
        c.name = rc.label;
        c.table = rc.baseTable;
        c.origin = rc.baseColumn;
        QString typeName;
        if (!rc.baseTable.isEmpty()) {
            const RelationInfo& rel = s_->relation(rc.baseTable);
            typeName = rel.types.value(rc.baseColumn.toLower());
            if (key_ < 0 && !rel.keyColumn.isEmpty() &&
                rel.keyColumn.compare(rc.baseColumn, Qt::CaseInsensitive) == 0) {
                key_ = int(columns_.size());
                if (rel.writable && !rel.sequence.isEmpty()) {
                    target_ = rc.baseTable;
                    sequence_ = rel.sequence;
                }
            }
        }
        c.kind = serverColumnKind(rc.sqlType, typeName);
        columns_.push_back(c);
        serverTypes_.push_back(typeName);
    }
    if (key_ < 0)
        return;
    chunked_ = true;
    for (const OrderTerm& o : order_) {
        int found = -1;
        for (size_t i = 0; i < columns_.size() && found < 0 && !o.column.isEmpty(); ++i)
            if (columns_[i].name.compare(o.column, Qt::CaseInsensitive) == 0)
                found = int(i);
        if (found < 0) {
            chunked_ = false;
            break;
        }
        orderColumns_.push_back(found);
    }
    // The anchor's values become parameters cast to their columns' types: types by plain
    // names only, as they are written into the statement.
    const auto plainType = [&](int column) {
        const QString& t = serverTypes_[size_t(column)];
        return !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar ch) {
            return (ch >= QLatin1Char('a') && ch <= QLatin1Char('z')) || ch.isDigit() ||
                   ch == QLatin1Char('_');
        });
    };
    preparedChunks_ = chunked_ && plainType(key_) &&
                      std::all_of(orderColumns_.begin(), orderColumns_.end(), plainType);
}

QString OdbcRowSet::keyName() const {
    return sqlName(columns_[size_t(key_)].name);
}

// The order of the chunks: the statement's order on its output columns, then the key in
// the direction of the last term.
QString OdbcRowSet::orderText() const {
    QList<OrderTerm> terms;
    bool desc = false;
    for (size_t i = 0; i < orderColumns_.size(); ++i) {
        desc = order_[qsizetype(i)].desc;
        terms.append({sqlName(columns_[size_t(orderColumns_[i])].name), desc, QString()});
    }
    terms.append({keyName(), desc, QString()});
    return orderByText(terms, s_->dialect());
}

Row OdbcRowSet::toRow(const Cells& cells) const {
    Row row(columns_.size());
    for (size_t i = 0; i < columns_.size() && i < cells.size(); ++i)
        row[i] = serverValue(cells[i], columns_[i].kind);
    return row;
}

void OdbcRowSet::readAll() {
    QString sql = body_;
    if (!order_.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orderByText(order_, s_->dialect());
    const Result r = s_->link().query(sql);
    for (const Cells& cells : r.rows) {
        Row row = toRow(cells);
        if (keyed()) {
            keys_.push_back(row[size_t(key_)].toInt64());
            if (pages_.size() < kMaxPages || keys_.size() % kPageRows != 1)
                cache(qint64(keys_.size()) - 1, std::move(row));
        } else {
            rows_.push_back(std::move(row));
        }
    }
    complete_ = true;
}

// The condition of the next chunk: rows after the anchor (the last row read) in the
// chunks' order, within the current segment of the first order column. Nulls of that column
// are a segment of their own (first ascending, last descending), so that within the
// segment of values a range on the column lets its index serve every chunk.
QString OdbcRowSet::chunkCondition(std::vector<QString>* params) const {
    QStringList parts;
    QList<AnchorTerm> terms;
    // With params, each anchor value is first a mark of its own (a character of the private
    // use area), which becomes a cast parameter wherever the condition repeats it.
    std::vector<int> marked;
    const auto anchorOf = [&](int column, const kv::Value& v) {
        if (!params)
            return serverLiteral(v, columns_[size_t(column)].kind);
        marked.push_back(column);
        return QString(QChar(char16_t(0xE000 + marked.size() - 1)));
    };
    bool desc = false;
    for (size_t i = 0; i < orderColumns_.size(); ++i) {
        desc = order_[qsizetype(i)].desc;
        if (i == 0) {
            parts << sqlName(columns_[size_t(orderColumns_[0])].name) +
                         (nullSegment_ ? QStringLiteral(" IS NULL")
                                       : QStringLiteral(" IS NOT NULL"));
            if (nullSegment_) // every row of the segment has the same (no) value
                continue;
        }
        if (!anchored_)
            continue;
        AnchorTerm a;
        const int column = orderColumns_[i];
        a.column = sqlName(columns_[size_t(column)].name);
        a.desc = desc;
        const kv::Value& v = anchor_[size_t(column)];
        a.anchorNull = v.isNull() ? AnchorTerm::IsNull : AnchorTerm::NotNull;
        a.anchor = anchorOf(column, v);
        a.columnNotNull = i == 0;
        terms.append(a);
    }
    if (anchored_) {
        AnchorTerm k;
        k.column = keyName();
        k.desc = desc;
        k.anchorNull = AnchorTerm::NotNull;
        k.anchor = anchorOf(key_, anchor_[size_t(key_)]);
        k.columnNotNull = true;
        terms.append(k);
        parts << QLatin1Char('(') + afterAnchor(terms, true, s_->dialect()) + QLatin1Char(')');
    }
    QString condition = parts.join(QStringLiteral(" AND "));
    if (!params || marked.empty())
        return condition;
    QString out;
    for (const QChar ch : condition) {
        const int mark = ch.unicode() - 0xE000;
        if (mark < 0 || mark >= int(marked.size())) {
            out += ch;
            continue;
        }
        const int column = marked[size_t(mark)];
        QString text = serverLiteral(anchor_[size_t(column)], columns_[size_t(column)].kind);
        if (text.startsWith(QLatin1Char('\'')))
            text = text.mid(1, text.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
        params->push_back(text);
        out += QStringLiteral("CAST(? AS %1)").arg(serverTypes_[size_t(column)]);
    }
    return out;
}

// The rows of the next chunk, up to limit: through the prepared statement when it serves.
std::vector<Row> OdbcRowSet::chunkRows(qint64 limit) {
    const auto statement = [&](const QString& condition) {
        QString sql = QStringLiteral("SELECT * FROM (%1) AS kv_q").arg(body_);
        if (!condition.isEmpty())
            sql += QStringLiteral(" WHERE ") + condition;
        return sql + QStringLiteral(" ORDER BY ") + orderText() +
               QStringLiteral(" LIMIT %1").arg(limit);
    };
    if (preparedChunks_) {
        std::vector<QString> params;
        const QString sql = statement(chunkCondition(&params));
        if (!chunkStatement_ || chunkStatement_->sql() != sql) {
            std::vector<ColumnKind> kinds;
            for (const Column& c : columns_)
                kinds.push_back(c.kind);
            chunkStatement_ = s_->prepared(sql, kinds);
        }
        if (std::optional<std::vector<Row>> rows = chunkStatement_->run(params))
            return std::move(*rows);
        preparedChunks_ = false; // long values: read as text from now on
        chunkStatement_.reset();
    }
    const Result r = s_->link().query(statement(chunkCondition()));
    std::vector<Row> rows;
    rows.reserve(r.rows.size());
    for (const Cells& cells : r.rows)
        rows.push_back(toRow(cells));
    return rows;
}

// The next chunk of rows; with keysOnly, the keys of all the rows left (a jump to the end
// reads no values it does not show).
void OdbcRowSet::readChunk(bool keysOnly) {
    const qint64 limit = keys_.empty() ? kFirstRows : kChunk;
    qint64 read = 0;
    if (keysOnly) {
        QString sql = QStringLiteral("SELECT %1 FROM (%2) AS kv_q").arg(keyName(), body_);
        const QString condition = chunkCondition();
        if (!condition.isEmpty())
            sql += QStringLiteral(" WHERE ") + condition;
        const Result r = s_->link().query(sql + QStringLiteral(" ORDER BY ") + orderText());
        for (const Cells& cells : r.rows)
            keys_.push_back(cells[0].value_or(QString()).toLongLong());
    } else {
        std::vector<Row> rows = chunkRows(limit);
        read = qint64(rows.size());
        for (Row& row : rows) {
            keys_.push_back(row[size_t(key_)].toInt64());
            anchor_ = row;
            anchored_ = true;
            cache(qint64(keys_.size()) - 1, std::move(row));
        }
    }
    if (keysOnly || read < limit) {
        // This segment is done: on to the other one, if any, from its start.
        if (orderColumns_.empty() || segmentsDone_) {
            complete_ = true;
        } else {
            segmentsDone_ = true;
            nullSegment_ = !nullSegment_;
            anchored_ = false;
            if (keysOnly)
                readChunk(true);
        }
    }
}

bool OdbcRowSet::has(qint64 pos) {
    if (pos < 0)
        return false;
    while (pos >= known() && !complete_) {
        if (chunked_)
            readChunk();
        else
            readAll();
    }
    return pos < known();
}

qint64 OdbcRowSet::complete() {
    if (!complete_ && chunked_ && !keys_.empty())
        readChunk(true);
    while (!complete_)
        has(known());
    return known();
}

OdbcRowSet::Page& OdbcRowSet::page(qint64 index) {
    auto it = pages_.find(index);
    if (it == pages_.end()) {
        if (pages_.size() >= kMaxPages) {
            auto oldest = pages_.begin();
            for (auto p = pages_.begin(); p != pages_.end(); ++p)
                if (p->second.used < oldest->second.used)
                    oldest = p;
            pages_.erase(oldest);
        }
        it = pages_.emplace(index, Page()).first;
        it->second.rows.resize(size_t(kPageRows));
        it->second.stamp = s_->link().stamp();
    }
    it->second.used = ++useClock_;
    return it->second;
}

void OdbcRowSet::cache(qint64 pos, Row row) {
    Page& p = page(pos / kPageRows);
    p.rows[size_t(pos % kPageRows)] = std::move(row);
}

const Row& OdbcRowSet::row(qint64 pos) {
    if (!keyed())
        return rows_[size_t(pos)];
    Page& p = page(pos / kPageRows);
    Row& cached = p.rows[size_t(pos % kPageRows)];
    if (!cached.empty() && p.stamp == s_->link().stamp())
        return cached;
    // Fetch the page's rows again by key: they were dropped, or changed through this
    // connection since they were read.
    const qint64 first = (pos / kPageRows) * kPageRows;
    const qint64 last = qMin(first + kPageRows, known());
    QStringList keys;
    for (qint64 i = first; i < last; ++i)
        keys << QString::number(keys_[size_t(i)]);
    const Result r = s_->link().query(QStringLiteral("SELECT * FROM (%1) AS kv_q WHERE %2 IN (%3)")
                                          .arg(body_, keyName(), keys.join(QLatin1Char(','))));
    std::unordered_map<qint64, Row> byKey;
    for (const Cells& cells : r.rows) {
        Row row = toRow(cells);
        const qint64 key = row[size_t(key_)].toInt64();
        byKey.emplace(key, std::move(row));
    }
    p.stamp = s_->link().stamp();
    for (qint64 i = first; i < last; ++i) {
        auto found = byKey.find(keys_[size_t(i)]);
        p.rows[size_t(i - first)] = found == byKey.end() ? Row() : std::move(found->second);
    }
    return p.rows[size_t(pos % kPageRows)];
}

qint64 OdbcRowSet::positionOf(qint64 key, qint64 hint) {
    const qint64 n = known();
    if (hint >= 0 && hint < n && keys_[size_t(hint)] == key)
        return hint;
    for (qint64 i = 0; i < n; ++i)
        if (keys_[size_t(i)] == key)
            return i;
    return -1;
}

qint64 OdbcRowSet::appendKey(qint64 key) {
    complete();
    keys_.push_back(key);
    return qint64(keys_.size()) - 1;
}

qint64 OdbcRowSet::findJet(const QString& jetCondition, qint64 from, bool forward) {
    const QString condition = translateCondition(jetCondition, s_->dialect());
    if (!keyed()) { // no key to tell the matches by: every row is a match
        return has(from) ? from : -1;
    }
    const Result r = s_->link().query(
        QStringLiteral("SELECT %1 FROM (%2) AS kv_q WHERE (%3)").arg(keyName(), body_, condition));
    std::unordered_set<qint64> matches;
    for (const Cells& cells : r.rows)
        if (cells[0])
            matches.insert(cells[0]->toLongLong());
    if (matches.empty())
        return -1;
    for (qint64 pos = from; forward ? has(pos) : pos >= 0; pos += forward ? 1 : -1)
        if (matches.count(keys_[size_t(pos)]))
            return pos;
    return -1;
}

} // namespace dao::detail

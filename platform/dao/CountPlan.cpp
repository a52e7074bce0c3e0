#include "CountPlan.h"

#include <QList>
#include <sqlite3.h>

namespace dao::detail {

namespace {

// The few token kinds the two shapes below need; anything else stops the rewriting.
struct Tok {
    enum Kind { Word, Name, Other } kind = Other;
    QString text; // Word/Name: the bare name
    qsizetype begin = 0, end = 0;

    bool is(const char* upper) const {
        return kind == Word && text.compare(QLatin1String(upper), Qt::CaseInsensitive) == 0;
    }
    bool isName() const { return kind == Word || kind == Name; }
    bool isChar(char c) const { return kind == Other && text.size() == 1 && text[0] == c; }
};

QList<Tok> lex(const QString& s) {
    QList<Tok> out;
    qsizetype i = 0;
    while (i < s.size()) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        Tok t;
        t.begin = i;
        if (c.isLetter() || c == u'_') {
            while (i < s.size() && (s[i].isLetterOrNumber() || s[i] == u'_'))
                ++i;
            t.kind = Tok::Word;
            t.text = s.mid(t.begin, i - t.begin);
        } else if (c == u'"' || c == u'[' || c == u'`' || c == u'\'') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            qsizetype j = i + 1;
            while (j < s.size() && s[j] != close)
                ++j;
            if (j >= s.size())
                return {}; // unterminated: not a shape we read
            t.kind = c == u'\'' ? Tok::Other : Tok::Name;
            t.text = c == u'\'' ? s.mid(i, j + 1 - i) : s.mid(i + 1, j - i - 1);
            if (t.kind == Tok::Name && t.text.contains(close))
                return {};
            i = j + 1;
        } else {
            t.text = c;
            ++i;
        }
        t.end = i;
        out.append(t);
    }
    return out;
}

bool isAggregate(const Tok& t) {
    for (const char* name : {"count", "sum", "avg", "min", "max", "total", "group_concat"})
        if (t.is(name))
            return true;
    return false;
}

// Index of the FROM of the SELECT at `select`, at the same depth; -1 when the select list
// holds anything that makes rows of its own (DISTINCT, an aggregate, a window).
qsizetype plainFrom(const QList<Tok>& t, qsizetype select) {
    if (select >= t.size() || !t[select].is("SELECT"))
        return -1;
    if (select + 1 < t.size() && (t[select + 1].is("DISTINCT") || t[select + 1].is("ALL")))
        return -1;
    int depth = 0;
    for (qsizetype i = select + 1; i < t.size(); ++i) {
        if (t[i].isChar('('))
            ++depth;
        else if (t[i].isChar(')'))
            --depth;
        else if (t[i].is("SELECT") || t[i].is("OVER") ||
                 (isAggregate(t[i]) && i + 1 < t.size() && t[i + 1].isChar('(')))
            return -1;
        else if (depth == 0 && t[i].is("FROM"))
            return i;
    }
    return -1;
}

bool isClauseWord(const Tok& t) {
    for (const char* w : {"LEFT", "INNER", "CROSS", "NATURAL", "JOIN", "ON", "WHERE", "GROUP",
                          "HAVING", "ORDER", "LIMIT", "UNION", "EXCEPT", "INTERSECT", "WINDOW"})
        if (t.is(w))
            return true;
    return false;
}

// A table and its alias at i (`T`, `T a`, `T AS a`); i moves past them.
bool tableAndAlias(const QList<Tok>& t, qsizetype& i, QString& table, QString& alias) {
    if (i >= t.size() || !t[i].isName() || isClauseWord(t[i]))
        return false;
    table = alias = t[i].text;
    ++i;
    if (i < t.size() && t[i].is("AS"))
        ++i;
    if (i < t.size() && t[i].isName() && !isClauseWord(t[i]))
        alias = t[i++].text;
    return true;
}

bool hasColumn(sqlite3* db, const QString& table, const QString& column) {
    const QByteArray tb = table.toUtf8(), cb = column.toUtf8();
    return sqlite3_table_column_metadata(db, nullptr, tb.constData(), cb.constData(), nullptr,
                                         nullptr, nullptr, nullptr, nullptr) == SQLITE_OK;
}

QString textAt(sqlite3_stmt* s, int column) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, column)));
}

// Calls each(row) for the rows of `PRAGMA pragma("of")` until it answers true.
template <class Each>
void pragmaRows(sqlite3* db, const char* pragma, const QString& of, Each each) {
    const QByteArray sql =
        QStringLiteral("PRAGMA %1(\"%2\")")
            .arg(QLatin1String(pragma), QString(of).replace(u'"', QStringLiteral("\"\"")))
            .toUtf8();
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &s, nullptr) == SQLITE_OK)
        while (sqlite3_step(s) == SQLITE_ROW && !each(s)) {
        }
    sqlite3_finalize(s);
}

// True when column is the one-column INTEGER PRIMARY KEY of table: unique, so a LEFT JOIN
// on it matches at most one row.
bool isRowKey(sqlite3* db, const QString& table, const QString& column) {
    int keys = 0;
    bool match = false;
    pragmaRows(db, "table_info", table, [&](sqlite3_stmt* s) {
        if (sqlite3_column_int(s, 5) == 0)
            return false;
        ++keys;
        match = textAt(s, 1).compare(column, Qt::CaseInsensitive) == 0 &&
                textAt(s, 2).compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
        return false;
    });
    return keys == 1 && match;
}

QString viewText(sqlite3* db, const QString& name) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT sql FROM sqlite_master WHERE type = 'view' AND name = ?1 "
                           "COLLATE NOCASE",
                           -1, &s, nullptr) != SQLITE_OK)
        return {};
    const QByteArray n = name.toUtf8();
    sqlite3_bind_text(s, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
    QString sql;
    if (sqlite3_step(s) == SQLITE_ROW)
        sql = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    return sql;
}

// True when an index of table that covers every row starts with column, so that the rows
// holding one value of it are a short range.
bool leadsAnIndex(sqlite3* db, const QString& table, const QString& column) {
    QStringList indexes;
    pragmaRows(db, "index_list", table, [&](sqlite3_stmt* s) {
        if (sqlite3_column_int(s, 4) == 0) // not partial
            indexes << textAt(s, 1);
        return false;
    });
    bool leads = false;
    for (const QString& index : indexes)
        pragmaRows(db, "index_info", index, [&](sqlite3_stmt* s) {
            leads = leads || (sqlite3_column_int(s, 0) == 0 &&
                              textAt(s, 2).compare(column, Qt::CaseInsensitive) == 0);
            return true; // the first column only
        });
    return leads;
}

// A condition `column <> value` on the base table reads every entry of an index to count
// the rows. The table's own count (the database counts a table by its pages, without
// reading the entries) less the rows holding the value and the rows without a value is the
// same number, and reads only two short ranges of the column's index. Empty when the
// condition has another shape or no index starts with the column.
QString complementCount(sqlite3* db, const QList<Tok>& t, qsizetype where, const QString& view,
                        const QString& from, const QString& base, const QString& alias) {
    qsizetype j = where + 1;
    if (j + 1 < t.size() && t[j + 1].isChar('.')) {
        if (t[j].text.compare(alias, Qt::CaseInsensitive) != 0 &&
            t[j].text.compare(base, Qt::CaseInsensitive) != 0)
            return {};
        j += 2;
    }
    if (j + 3 >= t.size() || !t[j].isName() || isClauseWord(t[j]))
        return {};
    const QString column = t[j].text;
    const QString ref = view.mid(t[where + 1].begin, t[j].end - t[where + 1].begin);
    ++j;
    if (!(t[j].isChar('<') && t[j + 1].isChar('>')) && !(t[j].isChar('!') && t[j + 1].isChar('=')))
        return {};
    j += 2;
    const QString literal = view.mid(t[j].begin).trimmed();
    bool number = false;
    (void)literal.toLongLong(&number);
    const bool text = j + 1 == t.size() && t[j].text.startsWith(u'\'');
    if ((!number && !text) || !leadsAnIndex(db, base, column))
        return {};
    QString counted = QStringLiteral("SELECT (SELECT count(*) FROM %1) - (SELECT count(*) FROM %1 "
                                     "WHERE %2 = %3)")
                          .arg(from, ref, literal);
    // The database scans the whole index for `IS NULL` on a column that cannot hold one.
    int notNull = 0;
    const QByteArray tb = base.toUtf8(), cb = column.toUtf8();
    if (sqlite3_table_column_metadata(db, nullptr, tb.constData(), cb.constData(), nullptr, nullptr,
                                      &notNull, nullptr, nullptr) != SQLITE_OK ||
        !notNull)
        counted += QStringLiteral(" - (SELECT count(*) FROM %1 WHERE %2 IS NULL)").arg(from, ref);
    return counted;
}

// The count from the base table of a view `CREATE VIEW v AS SELECT … FROM T a (LEFT JOIN X
// b ON b.key = … )* [WHERE <condition on a only>]`, or empty.
QString baseCount(sqlite3* db, const QString& view) {
    const QList<Tok> t = lex(view);
    qsizetype i = 0;
    while (i < t.size() && !t[i].is("SELECT"))
        ++i;
    i = plainFrom(t, i);
    if (i < 0)
        return {};
    ++i;
    QString base, alias;
    const qsizetype baseBegin = i < t.size() ? t[i].begin : 0;
    if (!tableAndAlias(t, i, base, alias))
        return {};
    const qsizetype baseEnd = t[i - 1].end;
    QStringList joined; // tables whose columns the condition must not read
    while (i < t.size() && t[i].is("LEFT")) {
        ++i;
        if (i < t.size() && t[i].is("OUTER"))
            ++i;
        if (i >= t.size() || !t[i].is("JOIN"))
            return {};
        ++i;
        QString table, a;
        if (!tableAndAlias(t, i, table, a) || i + 8 > t.size() || !t[i].is("ON"))
            return {};
        // ON p.q = r.s, one side the joined table's key
        const Tok* s = &t[i + 1];
        if (!(s[0].isName() && s[1].isChar('.') && s[2].isName() && s[3].isChar('=') &&
              s[4].isName() && s[5].isChar('.') && s[6].isName()))
            return {};
        const bool left = s[0].text.compare(a, Qt::CaseInsensitive) == 0;
        const bool right = s[4].text.compare(a, Qt::CaseInsensitive) == 0;
        if (left == right || !isRowKey(db, table, left ? s[2].text : s[6].text))
            return {};
        joined << table;
        i += 8;
    }
    const QString from = view.mid(baseBegin, baseEnd - baseBegin);
    QString where;
    if (i < t.size()) {
        if (!t[i].is("WHERE"))
            return {};
        for (qsizetype j = i + 1; j < t.size(); ++j) {
            if (isClauseWord(t[j]) || t[j].is("SELECT"))
                return {};
            if (t[j].isChar('.')) {
                if (j == 0 || (t[j - 1].text.compare(alias, Qt::CaseInsensitive) != 0 &&
                               t[j - 1].text.compare(base, Qt::CaseInsensitive) != 0))
                    return {};
                continue;
            }
            const bool qualified = j + 1 < t.size() && t[j + 1].isChar('.');
            const bool called = j + 1 < t.size() && t[j + 1].isChar('(');
            if (t[j].isName() && !qualified && !called && !(j > 0 && t[j - 1].isChar('.')))
                for (const QString& table : joined)
                    if (hasColumn(db, table, t[j].text))
                        return {};
        }
        QString complement = complementCount(db, t, i, view, from, base, alias);
        if (!complement.isEmpty())
            return complement;
        where = QLatin1Char(' ') + view.mid(t[i].begin);
    }
    return QStringLiteral("SELECT count(*) FROM ") + from + where;
}

bool prepares(sqlite3* db, const QString& sql) {
    sqlite3_stmt* s = nullptr;
    const QByteArray b = sql.toUtf8();
    const bool ok = sqlite3_prepare_v2(db, b.constData(), -1, &s, nullptr) == SQLITE_OK;
    sqlite3_finalize(s);
    return ok;
}

} // namespace

QString countStatement(sqlite3* db, const QString& body) {
    QString whole = QStringLiteral("SELECT count(*) FROM (%1)").arg(body);
    const QList<Tok> t = lex(body);
    const qsizetype from = plainFrom(t, 0);
    // The body must be its select list over one view and nothing else.
    if (from < 0 || from + 2 != t.size() || !t[from + 1].isName())
        return whole;
    for (qsizetype i = 1; i < from; ++i)
        if (t[i].isChar('('))
            return whole;
    const QString view = viewText(db, t[from + 1].text);
    const QString counted = view.isEmpty() ? QString() : baseCount(db, view);
    return !counted.isEmpty() && prepares(db, counted) ? counted : whole;
}

} // namespace dao::detail

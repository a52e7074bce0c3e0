#include "JetTranslator.h"

#include "JetErrors.h"
#include "JetLexer.h"

namespace dao::detail {

namespace {

using Tokens = QList<Token>;

QString join(const Tokens& t, qsizetype from, qsizetype to) {
    QString s;
    for (qsizetype i = from; i < to; ++i)
        s += t[i].text;
    return s;
}

qsizetype nextSignificant(const Tokens& t, qsizetype i) {
    while (i < t.size() && t[i].kind == Token::Space)
        ++i;
    return i;
}

qsizetype prevSignificant(const Tokens& t, qsizetype i) {
    --i;
    while (i >= 0 && t[i].kind == Token::Space)
        --i;
    return i;
}

QString unquoted(const QString& literal) {
    return literal.mid(1, literal.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
}

// The spelling the server knows a name by, quoted; the name as it is when it is not one of
// the database's.
bool serverName(const Dialect& d, const QString& bare, QString& quoted) {
    if (!d.names)
        return false;
    const auto it = d.names->constFind(bare.toLower());
    if (it == d.names->constEnd())
        return false;
    quoted = sqlName(*it);
    return true;
}

// Dialect words and operators; on the file, string literals take the text collation. On
// the server, text columns ignore case by their type, and a Like with a literal pattern
// becomes a case-blind regular expression (the server's LIKE knows neither # nor [..]).
Tokens convert(Tokens t, const Dialect& d) {
    Tokens out;
    for (qsizetype i = 0; i < t.size(); ++i) {
        Token tok = t[i];
        const qsizetype prev = prevSignificant(t, i);
        const qsizetype next = nextSignificant(t, i + 1);
        const bool call = next < t.size() && t[next].isPunct('(');
        const bool member = (prev >= 0 && t[prev].isPunct('.')) ||
                            (next < t.size() && t[next].isPunct('.')) || call;
        // A name before "(" is a call, unless it follows a word that names a table there.
        bool tableBeforeParen = false;
        if (call && prev >= 0)
            for (const char* w : {"INTO", "TABLE", "ON", "REFERENCES", "JOIN", "FROM", "UPDATE"})
                tableBeforeParen = tableBeforeParen || t[prev].isWord(w);
        QString quoted;
        if (d.server() && (tok.kind == Token::Word || tok.kind == Token::Name) &&
            (!call || tableBeforeParen) && serverName(d, tok.name, quoted)) {
            tok.kind = Token::Name;
            tok.text = quoted;
        } else if (tok.kind == Token::Word && !member) {
            if (tok.isWord("TRUE")) {
                tok.kind = Token::Number;
                tok.text = QStringLiteral("-1");
            } else if (tok.isWord("FALSE")) {
                tok.kind = Token::Number;
                tok.text = QStringLiteral("0");
            } else if (tok.isWord("DISTINCTROW")) {
                continue;
            } else if (tok.isWord("MOD")) {
                tok.kind = Token::Punct;
                tok.text = QStringLiteral("%");
            } else if (d.server() && tok.isWord("LIKE") && next < t.size() &&
                       t[next].kind == Token::String) {
                qsizetype last = out.size() - 1;
                while (last >= 0 && out[last].kind == Token::Space)
                    --last;
                const bool negated = last >= 0 && out[last].isWord("NOT");
                if (negated)
                    out.erase(out.begin() + last, out.end());
                tok.kind = Token::Punct;
                tok.text = negated ? QStringLiteral(" !~* ") : QStringLiteral("~*");
                out.append(tok);
                for (qsizetype j = i + 1; j < next; ++j)
                    out.append(t[j]);
                Token pattern = t[next];
                pattern.text = sqlQuote(likeRegex(unquoted(pattern.text)));
                out.append(pattern);
                i = next;
                continue;
            }
        } else if (tok.isPunct('&')) {
            tok.text = QStringLiteral("||");
        }
        out.append(tok);
        if (!d.server() && tok.kind == Token::String && !(prev >= 0 && t[prev].isWord("AS"))) {
            Token coll;
            coll.kind = Token::Word;
            coll.text = QStringLiteral(" COLLATE ") + QLatin1String(kTextCollation);
            coll.name = coll.text;
            out.append(coll);
        }
    }
    return out;
}

// Index of the first token at depth 0 from `from` that closes the scope (an unmatched
// ")" or a ";"), or t.size().
qsizetype scopeEnd(const Tokens& t, qsizetype from) {
    int depth = 0;
    for (qsizetype i = from; i < t.size(); ++i) {
        if (t[i].isPunct('('))
            ++depth;
        else if (t[i].isPunct(')')) {
            if (depth == 0)
                return i;
            --depth;
        } else if (depth == 0 && t[i].isPunct(';'))
            return i;
    }
    return t.size();
}

// Index of the word at depth 0 within [from, to), the last one when several; -1 if none.
qsizetype findWord(const Tokens& t, qsizetype from, qsizetype to, const char* word) {
    int depth = 0;
    qsizetype found = -1;
    for (qsizetype i = from; i < to; ++i) {
        if (t[i].isPunct('('))
            ++depth;
        else if (t[i].isPunct(')'))
            --depth;
        else if (depth == 0 && t[i].isWord(word))
            found = i;
    }
    return found;
}

QList<OrderTerm> parseOrderTerms(const Tokens& t, qsizetype from, qsizetype to) {
    QList<OrderTerm> terms;
    int depth = 0;
    qsizetype start = from;
    auto finish = [&](qsizetype end) {
        Tokens term;
        for (qsizetype i = start; i < end; ++i)
            if (t[i].kind != Token::Space || !term.isEmpty())
                term.append(t[i]);
        while (!term.isEmpty() && term.last().kind == Token::Space)
            term.removeLast();
        if (term.isEmpty())
            return;
        OrderTerm o;
        if (term.last().isWord("DESC") || term.last().isWord("ASC")) {
            o.desc = term.last().isWord("DESC");
            term.removeLast();
            while (!term.isEmpty() && term.last().kind == Token::Space)
                term.removeLast();
        }
        o.expr = join(term, 0, term.size());
        // A plain column: name, or name.name, possibly bracketed.
        bool plain = !term.isEmpty();
        for (qsizetype i = 0; i < term.size() && plain; ++i) {
            const bool nameAt = i % 2 == 0;
            plain = nameAt ? (term[i].kind == Token::Word || term[i].kind == Token::Name)
                           : term[i].isPunct('.');
        }
        if (plain && term.size() % 2 == 1)
            o.column = term.last().name;
        terms.append(o);
    };
    for (qsizetype i = from; i < to; ++i) {
        if (t[i].isPunct('('))
            ++depth;
        else if (t[i].isPunct(')'))
            --depth;
        else if (depth == 0 && t[i].isPunct(',')) {
            finish(i);
            start = i + 1;
        }
    }
    finish(to);
    return terms;
}

// SELECT [ALL|DISTINCT] TOP n [PERCENT] … [ORDER BY …] → the first n rows (or n percent,
// rounded up) and every row tied with the last of them on the ORDER BY values. The limit
// is worked out by the database from the statement's own FROM and WHERE, so the order
// terms keep the meaning they have in the statement: the rows that do not come after the
// n-th row (the anchor), or all rows when there are fewer than n. The anchor is read once
// as a row of its own, so the text names the statement's rows twice whatever the number
// of order terms.
QString renderTop(const Tokens& t, qsizetype select, qsizetype topAt, qsizetype end,
                  const Dialect& d) {
    const qsizetype numAt = nextSignificant(t, topAt + 1);
    if (numAt >= end || t[numAt].kind != Token::Number)
        raise(3075, join(t, select, end).simplified());
    const QString n = t[numAt].text;
    qsizetype after = nextSignificant(t, numAt + 1);
    const bool percent = after < end && t[after].isWord("PERCENT");
    if (percent)
        ++after;
    else
        after = numAt + 1;
    const qsizetype orderAt = findWord(t, after, end, "ORDER");
    const qsizetype bodyEnd = orderAt < 0 ? end : orderAt;
    const QString body = join(t, select, topAt) + join(t, after, bodyEnd);
    const qsizetype fromAt = findWord(t, after, bodyEnd, "FROM");
    const bool grouped = findWord(t, after, bodyEnd, "GROUP") >= 0 ||
                         findWord(t, select, topAt, "DISTINCT") >= 0 || fromAt < 0;
    // The rows the statement selects from: its FROM and WHERE, or (grouped) its output.
    QString from, where;
    if (grouped) {
        from = QStringLiteral(" FROM (%1) AS kv_rows").arg(body);
    } else {
        const qsizetype whereAt = findWord(t, fromAt, bodyEnd, "WHERE");
        from = QLatin1Char(' ') + join(t, fromAt, whereAt < 0 ? bodyEnd : whereAt);
        if (whereAt >= 0)
            where = QLatin1Char('(') + join(t, whereAt + 1, bodyEnd) + QLatin1Char(')');
    }
    auto rows = [&](const QString& extra) {
        QStringList conditions;
        if (!where.isEmpty())
            conditions << where;
        if (!extra.isEmpty())
            conditions << extra;
        return conditions.isEmpty()
                   ? from
                   : from + QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    };
    const QString count =
        percent ? QStringLiteral("(SELECT (count(*) * %1 + 99) / 100%2)").arg(n, rows(QString()))
                : n;
    if (orderAt < 0)
        return body + QStringLiteral(" LIMIT ") + count;
    const qsizetype byAt = nextSignificant(t, orderAt + 1);
    const QList<OrderTerm> order = parseOrderTerms(t, byAt + 1, end);
    const QString orderText = orderByText(order, d);
    QStringList anchorValues;
    QList<AnchorTerm> anchors;
    for (const OrderTerm& o : order) {
        AnchorTerm a;
        a.column = o.expr;
        a.desc = o.desc;
        a.anchor = QStringLiteral("kv_anchor.kv_%1").arg(anchors.size());
        anchorValues << QStringLiteral("%1 AS kv_%2").arg(o.expr).arg(anchors.size());
        anchors.append(a);
    }
    // The outer one-row table keeps a row when the anchor is missing (fewer rows than n).
    // A correlated EXISTS rather than a computed LIMIT: it nests the rows one level less,
    // which keeps nested TOPs within the parser's depth.
    const QString notAfter =
        QStringLiteral(
            "EXISTS (SELECT 1 FROM (SELECT 1 AS kv_one) AS kv_one LEFT JOIN (SELECT 1 AS "
            "kv_found, %1%2 ORDER BY %3 LIMIT 1 OFFSET %4 - 1) AS kv_anchor ON 1 = 1 "
            "WHERE kv_anchor.kv_found IS NULL OR NOT (%5))")
            .arg(anchorValues.join(QStringLiteral(", ")), rows(QString()), orderText, count,
                 afterAnchor(anchors, false, d));
    const QString selected =
        grouped ? QStringLiteral("SELECT *") : join(t, select, topAt) + join(t, after, fromAt);
    return QStringLiteral("%1%2 ORDER BY %3").arg(selected, rows(notAfter), orderText);
}

// Each TOP with an order names its rows twice, so TOPs nested in one another double the
// text at every level; past this many times the statement's own length it is refused.
constexpr qsizetype kTopGrowth = 64;

Tokens applyTop(Tokens t, const Dialect& d) {
    const qsizetype budget = kTopGrowth * (join(t, 0, t.size()).size() + 64);
    for (qsizetype i = t.size() - 1; i >= 0; --i) {
        if (!t[i].isWord("SELECT"))
            continue;
        qsizetype top = nextSignificant(t, i + 1);
        if (top < t.size() && (t[top].isWord("ALL") || t[top].isWord("DISTINCT")))
            top = nextSignificant(t, top + 1);
        if (top >= t.size() || !t[top].isWord("TOP"))
            continue;
        qsizetype end = scopeEnd(t, i);
        const qsizetype unionAt = findWord(t, i, end, "UNION");
        if (unionAt >= 0)
            end = unionAt;
        Token rendered;
        // One opaque token: its parentheses are balanced inside, and it still reads as a
        // SELECT to the statement around it.
        rendered.kind = Token::Word;
        rendered.name = QStringLiteral("SELECT");
        rendered.text = renderTop(t, i, top, end, d);
        if (rendered.text.size() > budget)
            raise(err::TooComplex);
        t.erase(t.begin() + i, t.begin() + end);
        t.insert(i, rendered);
    }
    return t;
}

// DELETE * FROM / DELETE T.* FROM → DELETE FROM.
Tokens applyDelete(Tokens t) {
    const qsizetype first = nextSignificant(t, 0);
    if (first >= t.size() || !t[first].isWord("DELETE"))
        return t;
    const qsizetype from = findWord(t, first, scopeEnd(t, first), "FROM");
    if (from > first + 1) {
        t.erase(t.begin() + first + 1, t.begin() + from);
        Token space;
        space.text = QStringLiteral(" ");
        t.insert(first + 1, space);
    }
    return t;
}

void splitAtFrom(const Tokens& t, qsizetype first, qsizetype end, Translation& out) {
    if (!t[first].isWord("SELECT"))
        return;
    const qsizetype modifier = nextSignificant(t, first + 1);
    if (modifier < end && t[modifier].isWord("DISTINCT"))
        return;
    for (const char* w : {"UNION", "INTERSECT", "EXCEPT", "GROUP"})
        if (findWord(t, first, end, w) >= 0)
            return;
    int depth = 0;
    for (qsizetype i = first; i < end; ++i) {
        if (t[i].isPunct('('))
            ++depth;
        else if (t[i].isPunct(')'))
            --depth;
        else if (depth == 0 && t[i].isWord("FROM")) {
            out.head = join(t, 0, i);
            out.tail = QLatin1Char(' ') + join(t, i, end);
            return;
        }
    }
}

// One statement per call: a second one after the ";" would otherwise go unread while the
// caller takes the first one's success for both.
void refuseTrailingText(const Tokens& t) {
    int depth = 0;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i].isPunct('('))
            ++depth;
        else if (t[i].isPunct(')'))
            --depth;
        else if (depth == 0 && t[i].isPunct(';')) {
            for (qsizetype j = nextSignificant(t, i + 1); j < t.size();
                 j = nextSignificant(t, j + 1))
                if (!t[j].isPunct(';'))
                    raise(err::TextAfterStatement);
            return;
        }
    }
}

} // namespace

QString orderByText(const QList<OrderTerm>& terms, const Dialect& d) {
    QStringList parts;
    for (const OrderTerm& o : terms) {
        QString term = o.desc ? o.expr + QStringLiteral(" DESC") : o.expr;
        if (d.server())
            term += o.desc ? QStringLiteral(" NULLS LAST") : QStringLiteral(" NULLS FIRST");
        parts << term;
    }
    return parts.join(QStringLiteral(", "));
}

QString afterAnchor(const QList<AnchorTerm>& terms, bool leadingRange, const Dialect& d) {
    const QString no = d.server() ? QStringLiteral("FALSE") : QStringLiteral("0");
    const QString same =
        d.server() ? QStringLiteral("%1 IS NOT DISTINCT FROM %2") : QStringLiteral("%1 IS %2");
    QString acc;
    for (qsizetype i = terms.size() - 1; i >= 0; --i) {
        const AnchorTerm& a = terms[i];
        const QString& c = a.column;
        const QString& v = a.anchor;
        QString strictly, equal;
        switch (a.anchorNull) {
        case AnchorTerm::NotNull:
            strictly = a.desc ? (a.columnNotNull ? QStringLiteral("%1 < %2")
                                                 : QStringLiteral("(%1 < %2 OR %1 IS NULL)"))
                              : QStringLiteral("%1 > %2");
            equal = QStringLiteral("%1 = %2");
            break;
        case AnchorTerm::IsNull:
            strictly = a.desc ? no : QStringLiteral("%1 IS NOT NULL");
            equal = QStringLiteral("%1 IS NULL");
            break;
        case AnchorTerm::Unknown:
            strictly = a.desc ? QStringLiteral("CASE WHEN %2 IS NULL THEN ") + no +
                                    QStringLiteral(" ELSE (%1 < %2 OR %1 IS NULL) END")
                              : QStringLiteral("CASE WHEN %2 IS NULL THEN %1 IS NOT NULL ELSE "
                                               "%1 > %2 END");
            equal = same;
            break;
        }
        auto fill = [&](QString pattern) {
            return pattern.replace(QLatin1String("%1"), c).replace(QLatin1String("%2"), v);
        };
        strictly = fill(strictly);
        equal = fill(equal);
        acc = acc.isEmpty() ? strictly
                            : QStringLiteral("%1 OR (%2 AND (%3))").arg(strictly, equal, acc);
    }
    if (leadingRange && !terms.isEmpty()) {
        const AnchorTerm& a = terms.first();
        if (a.anchorNull == AnchorTerm::NotNull && (!a.desc || a.columnNotNull))
            acc = QStringLiteral("%1 %2 %3 AND (%4)")
                      .arg(a.column, a.desc ? QStringLiteral("<=") : QStringLiteral(">="), a.anchor,
                           acc);
    }
    return acc;
}

Translation translateJet(const QString& jet, const Dialect& dialect) {
    const Tokens lexed = lexJet(jet);
    refuseTrailingText(lexed);
    Tokens t = applyTop(applyDelete(convert(lexed, dialect)), dialect);
    Translation out;
    out.sql = join(t, 0, t.size());
    const qsizetype first = nextSignificant(t, 0);
    out.isSelect = first < t.size() && (t[first].isWord("SELECT") || t[first].isPunct('(') ||
                                        t[first].isWord("WITH") || t[first].isWord("VALUES"));
    if (!out.isSelect)
        return out;
    qsizetype end = scopeEnd(t, first);
    const qsizetype orderAt = findWord(t, first, end, "ORDER");
    const bool limited = findWord(t, first, end, "LIMIT") >= 0;
    if (orderAt < 0 || limited) {
        out.body = join(t, 0, end);
        if (!limited)
            splitAtFrom(t, first, end, out);
        return out;
    }
    const qsizetype byAt = nextSignificant(t, orderAt + 1);
    out.body = join(t, 0, orderAt);
    out.order = parseOrderTerms(t, byAt + 1, end);
    splitAtFrom(t, first, orderAt, out);
    return out;
}

QString translateCondition(const QString& jet, const Dialect& dialect) {
    const Tokens t = convert(lexJet(jet), dialect);
    return join(t, 0, t.size());
}

QList<OrderTerm> translateOrder(const QString& jet, const Dialect& dialect) {
    const Tokens t = convert(lexJet(jet), dialect);
    return parseOrderTerms(t, 0, t.size());
}

QString likeRegex(const QString& pattern) {
    QString re = QStringLiteral("^");
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('*')) {
            re += QStringLiteral(".*");
        } else if (c == QLatin1Char('?')) {
            re += QLatin1Char('.');
        } else if (c == QLatin1Char('#')) {
            re += QStringLiteral("[0-9]");
        } else if (c == QLatin1Char('[')) {
            const qsizetype close = pattern.indexOf(QLatin1Char(']'), i + 1);
            if (close < 0) {
                re += QStringLiteral("\\[");
                continue;
            }
            QString set = pattern.mid(i + 1, close - i - 1);
            QString cls = QStringLiteral("[");
            if (set.startsWith(QLatin1Char('!'))) {
                cls += QLatin1Char('^');
                set.remove(0, 1);
            }
            for (const QChar m : set)
                cls += (m == QLatin1Char('\\') || m == QLatin1Char('^') || m == QLatin1Char('['))
                           ? QStringLiteral("\\") + m
                           : QString(m);
            re += cls + QLatin1Char(']');
            i = close;
        } else if (QStringLiteral("\\.^$|()+{}]").contains(c)) {
            re += QLatin1Char('\\') + c;
        } else {
            re += c;
        }
    }
    return re + QLatin1Char('$');
}

} // namespace dao::detail

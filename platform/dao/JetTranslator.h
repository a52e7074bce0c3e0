#pragma once
// Jet SQL in, the embedded database's SQL out: one pass over the tokens of the statement,
// never a search-and-replace on its text. Tokens the translator does not know pass
// through unchanged.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace dao::detail {

// The collation every text column is declared with and every string literal compares by.
inline constexpr const char* kTextCollation = "JETTEXT";

// The database a statement is translated for. The server folds unquoted names to lower
// case while Jet keeps the spelling of the schema, so on the server every name the
// database knows is written quoted, in its own spelling (names: lower case -> spelling).
struct Dialect {
    enum Kind { Sqlite, Postgres };
    Kind kind = Sqlite;
    const QHash<QString, QString>* names = nullptr;
    bool server() const { return kind == Postgres; }
};

struct OrderTerm {
    QString expr; // translated expression
    bool desc = false;
    QString column; // the bare column name when the term is a plain column, else empty
};

struct Translation {
    QString sql;           // the whole translated statement
    bool isSelect = false; // a row-returning statement
    QString body;          // a SELECT without its outermost ORDER BY and final ";"
    QList<OrderTerm> order;
    // body = head + tail, split before the FROM of a plain single SELECT (no DISTINCT,
    // GROUP BY or compound), where a column can be added; both empty otherwise.
    QString head, tail;
};

Translation translateJet(const QString& jet, const Dialect& dialect = {});
// A Jet condition (Filter, Find) as an expression of the database.
QString translateCondition(const QString& jet, const Dialect& dialect = {});
// A Jet ORDER BY list (Sort) as terms.
QList<OrderTerm> translateOrder(const QString& jet, const Dialect& dialect = {});
// Nulls sort first ascending and last descending, as Jet sorts them, on either database.
QString orderByText(const QList<OrderTerm>& terms, const Dialect& dialect = {});

// One ORDER BY term for "strictly after an anchor row" conditions.
struct AnchorTerm {
    QString column; // expression of the row's value
    bool desc = false;
    QString anchor; // expression of the anchor's value
    enum Null { Unknown, IsNull, NotNull } anchorNull = Unknown;
    bool columnNotNull = false;
};
// True for rows that come after the anchor in the terms' order (NULLs first ascending,
// last descending, as the database sorts them). With leadingRange, a redundant range on
// the first term lets an index serve the condition.
QString afterAnchor(const QList<AnchorTerm>& terms, bool leadingRange, const Dialect& dialect = {});

// A Jet Like pattern (* ? # [..] [!..]) as an anchored regular expression of the server.
QString likeRegex(const QString& pattern);

} // namespace dao::detail

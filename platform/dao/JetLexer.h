#pragma once
// Splits a statement in the Jet dialect into tokens, converting the pieces whose spelling
// differs between the dialects as it goes: double-quoted strings become string literals,
// #…# dates become the stored date text, [bracketed names] become quoted names.

#include <QList>
#include <QString>

namespace dao::detail {

struct Token {
    enum Kind { Space, Word, Number, String, Date, Name, Punct };
    Kind kind = Space;
    QString text; // the text to emit in the database's dialect
    QString name; // Word/Name: the bare name (brackets and quotes removed)

    bool isWord(const char* upper) const;
    bool isPunct(char c) const { return kind == Punct && text.size() == 1 && text[0] == c; }
};

// Raises 3075 on an unterminated literal or an invalid date.
QList<Token> lexJet(const QString& sql);

// The stored text of the date in a #…# literal ('YYYY-MM-DD', 'HH:MM:SS' or both);
// empty when it is not a date. Numeric dates are read month first, as Jet does.
QString jetDateLiteral(const QString& inner);

// A string as a literal of the database's dialect.
QString sqlQuote(const QString& s);
// A name as a quoted identifier of the database's dialect.
QString sqlName(const QString& s);

} // namespace dao::detail

#pragma once
// Jet's text rules as functions of the database: the case-insensitive collation of every
// text column (Unicode case folding, so "Müller" = "MÜLLER") and the Like operator with
// Jet's wildcards.

#include <QString>

struct sqlite3;

namespace dao::detail {

// Registers the collation and the like() function on a connection.
void registerJetText(sqlite3* db);

// Jet's Like: * any run, ? one character, # one digit, [abc] [a-z] [!abc] one character of
// (or not of) the set; every other character (% and _ too) stands for itself. Letters
// match without regard to case.
bool jetLike(const QString& pattern, const QString& text);

int jetCompare(const char* a, int lenA, const char* b, int lenB);

} // namespace dao::detail

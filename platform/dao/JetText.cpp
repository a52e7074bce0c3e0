/*
 * Gives SQLite Jet's text rules: case-insensitive ordering and Jet LIKE patterns. jetCompare is
 * installed as the collation named kTextCollation. jetLike replaces SQLite's like function for
 * both its two- and three-argument forms. The three-argument form ignores its third argument.
 * registerJetText must be called on each connection before SQL uses the collation or LIKE.
 */
#include "JetText.h"

#include "JetTranslator.h"

#include <QVarLengthArray>
#include <sqlite3.h>

namespace dao::detail {

namespace {

QChar fold(QChar c) {
    return c.toCaseFolded();
}

// SQLite passes UTF-8 bytes and byte lengths, which jetCompare takes as they are.
int collate(void*, int lenA, const void* a, int lenB, const void* b) {
    return jetCompare(static_cast<const char*>(a), lenA, static_cast<const char*>(b), lenB);
}

void likeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // If either operand is NULL, the result is NULL, not false.
    if (argc < 2 || sqlite3_value_type(argv[0]) == SQLITE_NULL ||
        sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    auto text = [](sqlite3_value* v) {
        const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        return QString::fromUtf8(p, sqlite3_value_bytes(v));
    };
    // X LIKE Y calls like(Y, X).
    sqlite3_result_int(ctx, jetLike(text(argv[0]), text(argv[1])) ? 1 : 0);
}

// Matches one bracketed set starting after "[" at p[i]; i is left after "]".
// Returns false for a set that is not closed (then "[" stands for itself).
bool matchSet(const QString& p, qsizetype& i, QChar c, bool* matched) {
    // A leading "!" negates the set. Because of first, a "]" right after "[" or "[!" is a member
    // and does not close the set.
    qsizetype j = i;
    bool negate = false;
    if (j < p.size() && p[j] == QLatin1Char('!')) {
        negate = true;
        ++j;
    }
    bool hit = false;
    bool first = true;
    while (j < p.size() && (p[j] != QLatin1Char(']') || first)) {
        first = false;
        QChar lo = fold(p[j]);
        // A range such as a-z is inclusive, with both ends folded; c arrives already folded. For
        // example, "[!0-9]" against "x" matches.
        if (j + 2 < p.size() && p[j + 1] == QLatin1Char('-') && p[j + 2] != QLatin1Char(']')) {
            const QChar hi = fold(p[j + 2]);
            if (c >= lo && c <= hi)
                hit = true;
            j += 3;
        } else {
            if (c == lo)
                hit = true;
            ++j;
        }
    }
    if (j >= p.size())
        return false;
    i = j + 1;
    *matched = hit != negate;
    return true;
}

} // namespace

int jetCompare(const char* a, int lenA, const char* b, int lenB) {
    const int n = lenA < lenB ? lenA : lenB;
    int i = 0;
    for (; i < n; ++i) {
        unsigned char ca = static_cast<unsigned char>(a[i]);
        unsigned char cb = static_cast<unsigned char>(b[i]);
        // ASCII bytes are compared one by one with A-Z lowered. At the first byte above 0x7F on
        // either side, the rest of each string is compared case-insensitively as Unicode.
        if ((ca | cb) & 0x80)
            break; // beyond ASCII: compare the rest as folded Unicode
        if (ca >= 'A' && ca <= 'Z')
            ca += 32;
        if (cb >= 'A' && cb <= 'Z')
            cb += 32;
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (i == n)
        return lenA == lenB ? 0 : (lenA < lenB ? -1 : 1);
    const QString sa = QString::fromUtf8(a + i, lenA - i);
    const QString sb = QString::fromUtf8(b + i, lenB - i);
    const int r = sa.compare(sb, Qt::CaseInsensitive);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

bool jetLike(const QString& pattern, const QString& text) {
    qsizetype p = 0, t = 0;
    // The last "*" seen is remembered, with the text position where it started. On a mismatch,
    // matching resumes after that star with one more text character absorbed. Example: "a*c"
    // against "abxc".
    qsizetype starP = -1, starT = -1;
    while (t < text.size()) {
        bool advanced = false;
        if (p < pattern.size()) {
            const QChar pc = pattern[p];
            const QChar tc = fold(text[t]);
            if (pc == QLatin1Char('*')) {
                starP = ++p;
                starT = t;
                continue;
            }
            if (pc == QLatin1Char('#')) {
                // "#" matches only a digit, tested on the text character before folding.
                if (text[t].isDigit()) {
                    advanced = true;
                    ++p;
                }
            } else if (pc == QLatin1Char('[')) {
                qsizetype q = p + 1;
                bool matched = false;
                if (matchSet(pattern, q, tc, &matched)) {
                    if (matched) {
                        advanced = true;
                        p = q;
                    }
                } else if (tc == pc) {
                    advanced = true;
                    ++p;
                }
            } else if (pc == QLatin1Char('?') || fold(pc) == tc) {
                advanced = true;
                ++p;
            }
        }
        if (advanced) {
            ++t;
            continue;
        }
        if (starP < 0)
            return false;
        p = starP;
        t = ++starT;
    }
    // Once the text is used up, only trailing stars may remain, so empty text matches "" and "*"
    // but not "?".
    while (p < pattern.size() && pattern[p] == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

void registerJetText(sqlite3* db) {
    sqlite3_create_collation_v2(db, kTextCollation, SQLITE_UTF8, nullptr, collate, nullptr);
    // One callback serves both arities, and it reads only the first two arguments.
    sqlite3_create_function_v2(db, "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               likeFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "like", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                               likeFunction, nullptr, nullptr, nullptr);
}

} // namespace dao::detail

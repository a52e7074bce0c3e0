/* Lets the sqlcipher command-line client read the data file's views: their text columns
 * name the engine's collation, which the client does not know. Loaded only by tests with
 * ".load"; the comparison folds ASCII letters, enough for reading. */
#include <sqlite3ext.h>
SQLITE_EXTENSION_INIT1

static int fold(int c) {
    return c >= 'a' && c <= 'z' ? c - 32 : c;
}

static int compare(void* unused, int lenA, const void* a, int lenB, const void* b) {
    const unsigned char* x = a;
    const unsigned char* y = b;
    int i;
    (void)unused;
    for (i = 0; i < lenA && i < lenB; ++i) {
        if (fold(x[i]) != fold(y[i]))
            return fold(x[i]) - fold(y[i]);
    }
    return lenA - lenB;
}

int sqlite3_extension_init(sqlite3* db, char** error, const sqlite3_api_routines* api) {
    SQLITE_EXTENSION_INIT2(api);
    (void)error;
    return sqlite3_create_collation(db, "JETTEXT", SQLITE_UTF8, 0, compare);
}

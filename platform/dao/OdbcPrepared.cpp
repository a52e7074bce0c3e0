/*
 * Implements OdbcPrepared by preparing the statement lazily on the link's current connection, with
 * each result column bound to a buffer of kBlockRows cells so that one SQLFetch fills a block of
 * rows. run binds the text parameters, executes, walks each block and turns the cells into values
 * through cell, which shares the value of a repeated short text within a column. A new link
 * generation means the old handle died with its connection, so run prepares again and release
 * never frees it.
 */
#include "OdbcPrepared.h"

#include "OdbcSession.h"

#include <cstring>
#include <sql.h>
#include <sqlext.h>

namespace dao::detail {

OdbcPrepared::OdbcPrepared(OdbcLink& link, QString sql, std::vector<ColumnKind> kinds)
    : link_(link), sql_(std::move(sql)), kinds_(std::move(kinds)) {
    const size_t n = kinds_.size();
    buffers_.resize(n);
    lengths_.resize(n);
    recent_.resize(n);
    for (size_t c = 0; c < n; ++c) {
        // Each column gets 256 cells of 257 characters, one more than kWidth for the terminator
        // the driver writes: 65,792 char16_t per column.
        buffers_[c].resize(size_t(kBlockRows) * size_t(kWidth + 1));
        lengths_[c].resize(size_t(kBlockRows));
    }
}

OdbcPrepared::~OdbcPrepared() {
    release();
}

// The handle dies with the connection it was made on; only a live one is freed.
void OdbcPrepared::release() {
    if (statement_ && generation_ == link_.generation())
        SQLFreeHandle(SQL_HANDLE_STMT, statement_);
    statement_ = nullptr;
}

void OdbcPrepared::prepare() {
    release();
    // connection may reconnect and bump the generation, so generation_ is read only after it
    // returns.
    SQLHDBC dbc = link_.connection();
    SQLHSTMT st = nullptr;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st)))
        link_.fail(SQL_HANDLE_DBC, dbc, QString());
    generation_ = link_.generation();
    const auto check = [&](SQLRETURN rc) {
        if (!SQL_SUCCEEDED(rc))
            link_.fail(SQL_HANDLE_STMT, st, sql_); // frees st
    };
    check(SQLPrepareW(st, const_cast<SQLWCHAR*>(reinterpret_cast<const SQLWCHAR*>(sql_.utf16())),
                      SQL_NTS));
    check(SQLSetStmtAttr(st, SQL_ATTR_ROW_BIND_TYPE,
                         reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0));
    // ODBC passes an integer attribute in its pointer argument.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    check(SQLSetStmtAttr(st, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(kBlockRows), 0));
    // The driver writes into fetched_ the number of rows in each fetched block, which run reads.
    check(SQLSetStmtAttr(st, SQL_ATTR_ROWS_FETCHED_PTR, &fetched_, 0));
    for (size_t c = 0; c < kinds_.size(); ++c)
        check(SQLBindCol(st, SQLUSMALLINT(c + 1), SQL_C_WCHAR, buffers_[c].data(),
                         SQLLEN(kWidth + 1) * SQLLEN(sizeof(char16_t)), lengths_[c].data()));
    statement_ = st;
}

kv::Value OdbcPrepared::cell(size_t column, SQLULEN row) {
    const SQLLEN bytes = lengths_[column][row];
    if (bytes == SQL_NULL_DATA)
        return kv::Value::null();
    const char16_t* text = buffers_[column].data() + row * SQLULEN(kWidth + 1);
    const int length = int(bytes / SQLLEN(sizeof(char16_t)));
    if (length > Recent::kLongest)
        return serverValue(QStringView(text, length), kinds_[column]);
    // A slot chosen by the text's hash: a hit is the value made before, shared.
    uint hash = uint(length);
    // Example, "ab": start at 2, then 2·31+97 = 159, then 159·31+98 = 5027, and 5027 % 64 puts it
    // in slot 35. A slot's initial length of -1 never matches, and a different text landing in the
    // same slot replaces it.
    for (int i = 0; i < length; ++i)
        hash = hash * 31u + text[i];
    Recent::Slot& slot = recent_[column].entries[hash % Recent::kSlots];
    if (slot.length == length && std::memcmp(slot.text, text, size_t(length) * 2) == 0)
        return slot.value;
    slot.value = serverValue(QStringView(text, length), kinds_[column]);
    slot.length = length;
    std::memcpy(slot.text, text, size_t(length) * 2);
    return slot.value;
}

std::optional<std::vector<Row>> OdbcPrepared::run(const std::vector<QString>& params) {
    if (!statement_ || generation_ != link_.generation())
        prepare();
    SQLHSTMT st = statement_;
    const auto fail = [&]() {
        // Cleared first, because link_.fail frees st and never returns; the next run prepares
        // anew.
        statement_ = nullptr; // freed by fail
        link_.fail(SQL_HANDLE_STMT, st, sql_);
    };
    params_ = params;
    // SQL_NTS works because utf16() buffers are null-terminated. params_ holds the strings, so the
    // bound pointers stay valid through SQLExecute.
    paramLengths_.assign(params_.size(), SQL_NTS);
    for (size_t i = 0; i < params_.size(); ++i)
        if (!SQL_SUCCEEDED(SQLBindParameter(
                st, SQLUSMALLINT(i + 1), SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR,
                SQLULEN(qMax<qsizetype>(params_[i].size(), 1)), 0,
                const_cast<char16_t*>(reinterpret_cast<const char16_t*>(params_[i].utf16())), 0,
                &paramLengths_[i])))
            fail();
    const SQLRETURN rc = SQLExecute(st);
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA)
        fail();
    std::vector<Row> rows;
    bool fits = true;
    for (;;) {
        const SQLRETURN f = SQLFetch(st);
        if (f == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(f))
            fail();
        for (SQLULEN r = 0; r < fetched_ && fits; ++r) {
            Row row(kinds_.size());
            for (size_t c = 0; c < kinds_.size(); ++c) {
                // SQL_NO_TOTAL, or more than kWidth characters (512 bytes), means the driver
                // truncated the cell, so the block is abandoned and run answers nullopt.
                if (lengths_[c][r] != SQL_NULL_DATA &&
                    (lengths_[c][r] == SQL_NO_TOTAL ||
                     lengths_[c][r] > kWidth * SQLLEN(sizeof(char16_t)))) {
                    fits = false;
                    break;
                }
                row[c] = cell(c, r);
            }
            rows.push_back(std::move(row));
        }
        if (!fits)
            break;
    }
    // SQL_CLOSE only closes the cursor; the statement stays prepared and bound for the next run.
    SQLFreeStmt(st, SQL_CLOSE);
    if (!fits)
        return std::nullopt;
    return rows;
}

} // namespace dao::detail

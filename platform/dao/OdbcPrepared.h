#pragma once
// A statement prepared once on a connection and run again with new parameters: the rows
// of a long list read chunk after chunk, where planning each chunk anew and fetching it
// cell by cell cost more than the rows themselves. Rows come a block at a time into
// buffers bound to the columns, and become values directly, a value that repeats in a
// column (the same date, visit type or host) made once. After the connection was made
// anew the statement is prepared again.

#include "OdbcLink.h"
#include "RowSource.h"

#include <array>
#include <optional>
#include <sqltypes.h>

namespace dao::detail {

class OdbcPrepared {
public:
    // sql: the statement with `?` for each parameter; kinds: how each result column reads.
    OdbcPrepared(OdbcLink& link, QString sql, std::vector<ColumnKind> kinds);
    ~OdbcPrepared();
    OdbcPrepared(const OdbcPrepared&) = delete;
    OdbcPrepared& operator=(const OdbcPrepared&) = delete;

    const QString& sql() const { return sql_; }
    // Runs the statement with the parameters (as text, which the statement casts) and
    // answers its rows; nullopt when a value is longer than the buffers hold, for the
    // caller to read the rows another way. Raises the Jet errors of OdbcLink.
    std::optional<std::vector<Row>> run(const std::vector<QString>& params);

private:
    static constexpr SQLULEN kBlockRows = 256;
    static constexpr SQLLEN kWidth = 256; // characters a bound cell holds

    // The last values a column made, by their text.
    struct Recent {
        static constexpr int kSlots = 64;
        static constexpr int kLongest = 40; // longer text is not kept
        struct Slot {
            int length = -1;
            char16_t text[kLongest];
            kv::Value value;
        };
        std::array<Slot, kSlots> entries;
    };

    void prepare();
    void release();
    kv::Value cell(size_t column, SQLULEN row);

    OdbcLink& link_;
    QString sql_;
    std::vector<ColumnKind> kinds_;
    void* statement_ = nullptr;
    quint64 generation_ = 0;
    std::vector<std::vector<char16_t>> buffers_; // per column: kBlockRows cells of kWidth + 1
    std::vector<std::vector<SQLLEN>> lengths_;
    std::vector<Recent> recent_;
    SQLULEN fetched_ = 0;
    std::vector<QString> params_; // kept alive while the statement runs
    std::vector<SQLLEN> paramLengths_;
};

} // namespace dao::detail

#pragma once
// A simple text cipher, occurrence search and counting, replacing, reversing and a
// quote-aware tokenizer. Comparison modes: 0 binary (case-sensitive), 1 text.

#include "BrindleEnums.h"
#include "BrindleExport.h"
#include "Value.h"

#include <QStringList>
#include <optional>

namespace brindle {

class BRINDLE_EXPORT StringUtils {
public:
    QString Version(bool inDigitsOnly = false) const;

    // Type 1 is one-way (for comparing a typed text with a stored one) and raises
    // kv::AutomationError 5 for texts longer than 202 characters; type 2 is symmetric,
    // with a built-in key when inKey is null or empty. Null text or another type: null.
    kv::Value EncryptText(const kv::Value& inText, const kv::Value& inKey,
                          qint32 inType = kvlEncryptType1) const;
    // Type 1 gives the text back unchanged; type 2 is the same operation as EncryptText.
    kv::Value DecryptText(const kv::Value& inText, const kv::Value& inKey,
                          qint32 inType = kvlEncryptType1) const;

    // Position (from 1) of match number inOccurance at or after inStart, each search
    // starting one character after the previous match; 0 when there are fewer matches.
    qint32 InstrEX(qint32 inStart, const QString& inString1, const QString& inString2,
                   qint32 inOccurance, qint32 inCompare = 0) const;
    // Overlapping occurrences count: aaa holds aa twice. An empty search text occurs nowhere.
    qint32 CountStr(const QString& inString1, const QString& inString2, qint32 inCompare = 0) const;
    // Replaced text is never searched again. Null arguments or an empty search text give
    // inString unchanged.
    kv::Value ReplaceStr(const kv::Value& inString, const kv::Value& inSearch,
                         const kv::Value& inReplace, qint32 inCompare = 0) const;
    kv::Value ReverseStr(const kv::Value& inString) const;

    // Tokens of the trimmed text; element 0 is the first token. Characters of
    // inDelimiters separate tokens (runs of blanks count once, two other delimiters in a
    // row give an empty token between them) and are dropped; characters of
    // inDelimIncReturns also separate but start the next token. Text in double quotes
    // keeps its delimiters and loses the quotes. No value for blank input.
    std::optional<QStringList> SplitStr(const kv::Value& inString,
                                        const QString& inDelimiters = QStringLiteral(" ,."),
                                        const QString& inDelimIncReturns = QString()) const;
};

} // namespace brindle

/*
 * Implements StringUtils: two character-by-character ciphers over 8-bit codes, an nth-occurrence
 * search and a count handed to kv helpers, replacing and reversing. Type 1 XORs each character's
 * upper-case 8-bit code with its position plus 53. Type 2 XORs each 8-bit code with the key
 * repeated along the text. Both return text of the same length as the input.
 */
#include "StringUtils.h"

#include "AutomationError.h"
#include "LibraryVersion.h"
#include "mdlKvBaseStringUtils.h"

namespace brindle {
namespace {

// Used by type 2 whenever the key's text is empty.
const QLatin1String kBuiltInKey("RjpkgoaaiXzoiafjVfyocgv");
// Position + 53 must stay an 8-bit code.
constexpr qsizetype kLongestOneWayText = 202;

kv::CompareMethod compareMode(qint32 inCompare) {
    // Only 1 selects case-insensitive comparison; 0 and every other value compare binary.
    return inCompare == 1 ? kv::vbTextCompare : kv::vbBinaryCompare;
}

Qt::CaseSensitivity caseOf(qint32 inCompare) {
    return inCompare == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive;
}

// The 8-bit code of a character in the Latin-1 code page; others have none and read as
// "?", as they would when converted to an 8-bit code page.
uint code8(QChar c) {
    return c.unicode() <= 0xFF ? c.unicode() : uint('?');
}

QString oneWay(const QString& text) {
    // At 202 characters the last mask is 202 + 53 = 255. Any longer text raises error 5 instead.
    if (text.size() > kLongestOneWayText) {
        throw kv::AutomationError(5, QStringLiteral("KvLUtilities"),
                                  QStringLiteral("Invalid procedure call or argument"));
    }
    QString out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar upper = text[i].toUpper();
        // Upper case is used only when it stays within Latin-1: 'ÿ' keeps its own code because its
        // upper case lies beyond 0xFF. For 'a' at position 0, 0x41 XOR 54 gives 0x77, 'w'.
        const uint c = code8(upper.unicode() <= 0xFF ? upper : text[i]);
        out[i] = QChar(c ^ uint(i + 1 + 53));
    }
    return out;
}

QString withKey(const QString& text, const kv::Value& inKey) {
    const QString keyText = inKey.toText();
    const QString key = keyText.isEmpty() ? QString(kBuiltInKey) : keyText;
    QString out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Characters beyond Latin-1, in the text or in the key, count as '?', so decrypting gives
        // '?' in their place.
        out[i] = QChar(code8(text[i]) ^ code8(key[i % key.size()]));
    }
    return out;
}

kv::Value cipher(const kv::Value& inText, const kv::Value& inKey, qint32 inType, bool decrypt) {
    if (inText.isNull()) {
        return kv::Value::null();
    }
    switch (inType) {
    case kvlEncryptType1:
        // Type 1 cannot be reversed, so decrypting returns the input unchanged.
        return decrypt ? inText : kv::Value(oneWay(inText.toText()));
    case kvlEncryptType2:
        // XOR with the same key undoes itself, so one call serves both directions.
        return kv::Value(withKey(inText.toText(), inKey));
    default:
        return kv::Value::null();
    }
}

} // namespace

QString StringUtils::Version(bool inDigitsOnly) const {
    return detail::libraryVersion("StringUtils", inDigitsOnly);
}

kv::Value StringUtils::EncryptText(const kv::Value& inText, const kv::Value& inKey,
                                   qint32 inType) const {
    return cipher(inText, inKey, inType, false);
}

kv::Value StringUtils::DecryptText(const kv::Value& inText, const kv::Value& inKey,
                                   qint32 inType) const {
    return cipher(inText, inKey, inType, true);
}

qint32 StringUtils::InstrEX(qint32 inStart, const QString& inString1, const QString& inString2,
                            qint32 inOccurance, qint32 inCompare) const {
    if (inStart < 1 || inStart > inString1.size()) {
        return 0;
    }
    const int hit =
        kv::KvInStrNth(inString1.mid(inStart - 1), inString2, inOccurance, compareMode(inCompare));
    // The hit is counted within the text from inStart, so inStart - 1 maps it back: with start 3
    // and hit 2, the result is 4.
    return hit == 0 ? 0 : hit + inStart - 1;
}

qint32 StringUtils::CountStr(const QString& inString1, const QString& inString2,
                             qint32 inCompare) const {
    return kv::KvCountStr(inString1, inString2, compareMode(inCompare));
}

kv::Value StringUtils::ReplaceStr(const kv::Value& inString, const kv::Value& inSearch,
                                  const kv::Value& inReplace, qint32 inCompare) const {
    const QString search = inSearch.toText();
    // An empty search text is refused because it matches at every position.
    if (inString.isNull() || inSearch.isNull() || inReplace.isNull() || search.isEmpty()) {
        return inString;
    }
    QString text = inString.toText();
    const QString replacement = inReplace.toText();
    for (qsizetype at = text.indexOf(search, 0, caseOf(inCompare)); at >= 0;
         at = text.indexOf(search, at + replacement.size(), caseOf(inCompare))) {
        text.replace(at, search.size(), replacement);
    }
    return text;
}

kv::Value StringUtils::ReverseStr(const kv::Value& inString) const {
    if (inString.isNull()) {
        return inString;
    }
    // By code point, so characters outside the basic plane stay whole.
    const QList<uint> points = inString.toText().toUcs4();
    QString out;
    for (auto it = points.crbegin(); it != points.crend(); ++it) {
        const char32_t point = *it;
        out += QString::fromUcs4(&point, 1);
    }
    return out;
}

} // namespace brindle

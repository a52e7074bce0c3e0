// The text cipher, searching, replacing, reversing and the tokenizer of StringUtils.

#include "AutomationError.h"
#include "StringUtils.h"
#include "ValueText.h"

#include <QtTest>

using brindle::StringUtils;
using kv::Value;

class TestBrindleStrings : public QObject {
    Q_OBJECT

private slots:
    void oneWayCipher_data();
    void oneWayCipher();
    void oneWayCipherLengthLimit();
    void symmetricCipherRoundTrip_data();
    void symmetricCipherRoundTrip();
    void symmetricCipherKeys();
    void cipherWithoutResult();
    void countStr_data();
    void countStr();
    void instrEX_data();
    void instrEX();
    void replaceStr_data();
    void replaceStr();
    void reverseStr_data();
    void reverseStr();
    void splitStr_data();
    void splitStr();
};

// Row results follow the one-way rule: 'A' is 65, xor (1 + 53) = 54 gives 119, 'w'; 'B' 66 xor 55
// gives 117, 'u'.
void TestBrindleStrings::oneWayCipher_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Each code of the upper-cased text xor (position + 53).
    QTest::newRow("lower case") << "ab"
                                << "wu";
    QTest::newRow("upper case gives the same") << "AB"
                                               << "wu";
    // é is upper-cased to É, code 0xC9, then xored with 54 at position 1.
    QTest::newRow("latin-1 letter") << QString::fromUtf8("é") << QString(QChar(0xC9 ^ 54));
    // A character outside the code page becomes '?' before the xor.
    QTest::newRow("outside the code page reads as ?")
        << QString::fromUtf8("山") << QString(QChar('?' ^ 54));
    QTest::newRow("empty") << ""
                           << "";
}

void TestBrindleStrings::oneWayCipher() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    StringUtils su;
    // Without a type argument the one-way cipher is used, as the row results show.
    const Value encrypted = su.EncryptText(text, Value::null());
    QCOMPARE(encrypted, Value(expected));
    // One-way: decrypting gives the input back untouched.
    QCOMPARE(su.DecryptText(encrypted, Value::null(), brindle::kvlEncryptType1), encrypted);
}

void TestBrindleStrings::oneWayCipherLengthLimit() {
    StringUtils su;
    // At 202 characters the last one is xored with 202 + 53 = 255, the largest byte value; one
    // more character, which would need 256, raises error number 5.
    const Value longest = su.EncryptText(QString(202, QLatin1Char('z')), Value::null());
    QCOMPARE(longest.toText().size(), 202);
    QCOMPARE(longest.toText().back(), QChar('Z' ^ 255));
    try {
        su.EncryptText(QString(203, QLatin1Char('z')), Value::null());
        QFAIL("no error raised");
    } catch (const kv::AutomationError& e) {
        QCOMPARE(e.number(), 5);
    }
}

// Rows cover a key shorter than the text, empty and null keys that fall back to the built-in key,
// a numeric key and Latin-1 text.
void TestBrindleStrings::symmetricCipherRoundTrip_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<Value>("key");
    QTest::newRow("own key") << "Hello, World" << Value("secret");
    QTest::newRow("text longer than key") << "The quick brown fox jumps" << Value("k1");
    QTest::newRow("empty key") << "Hello, World" << Value("");
    QTest::newRow("null key") << "Hello, World" << Value::null();
    QTest::newRow("numeric key") << "abc" << Value(42);
    QTest::newRow("latin-1 text") << QString::fromUtf8("Müller & Søn") << Value("key");
    // With a null key the built-in key's first character is R, so the result is a single NUL,
    // still unlike the input.
    QTest::newRow("character equal to key") << "R" << Value::null();
}

void TestBrindleStrings::symmetricCipherRoundTrip() {
    QFETCH(QString, text);
    QFETCH(Value, key);
    StringUtils su;
    const Value encrypted = su.EncryptText(text, key, brindle::kvlEncryptType2);
    // The result must differ from the input and keep its length: one output character per input
    // character.
    QVERIFY(encrypted.toText() != text);
    QCOMPARE(encrypted.toText().size(), text.size());
    QCOMPARE(su.DecryptText(encrypted, key, brindle::kvlEncryptType2), Value(text));
    // The operation is its own inverse in either direction.
    QCOMPARE(su.EncryptText(encrypted, key, brindle::kvlEncryptType2), Value(text));
}

void TestBrindleStrings::symmetricCipherKeys() {
    StringUtils su;
    const QString builtIn = QStringLiteral("RjpkgoaaiXzoiafjVfyocgv");
    const QString text = QStringLiteral("a text longer than the built-in key itself");
    const Value withBuiltIn = su.EncryptText(text, builtIn, brindle::kvlEncryptType2);
    // An empty or null key gives the same output as passing the built-in key itself.
    QCOMPARE(su.EncryptText(text, "", brindle::kvlEncryptType2), withBuiltIn);
    QCOMPARE(su.EncryptText(text, Value::null(), brindle::kvlEncryptType2), withBuiltIn);
    // Each code is xored with the key code: 'A' 65 xor 'B' 66 is 3.
    QCOMPARE(su.EncryptText("A", "B", brindle::kvlEncryptType2), Value(QString(QChar(3))));
    QVERIFY(su.EncryptText(text, "other", brindle::kvlEncryptType2) != withBuiltIn);
}

// A null input gives a null result in either direction, and so do encryption type 3 and decryption
// type 0, without raising an error.
void TestBrindleStrings::cipherWithoutResult() {
    StringUtils su;
    QVERIFY(su.EncryptText(Value::null(), "k", brindle::kvlEncryptType2).isNull());
    QVERIFY(su.DecryptText(Value::null(), "k", brindle::kvlEncryptType2).isNull());
    QVERIFY(su.EncryptText(Value::null(), "k").isNull());
    QVERIFY(su.EncryptText("text", "k", 3).isNull());
    QVERIFY(su.DecryptText("text", "k", 0).isNull());
}

// Counts overlapping matches: "aa" is found at positions 1 and 2 of "aaa". Compare 0 is
// case-sensitive and 1 ignores case; an empty search or text counts 0.
void TestBrindleStrings::countStr_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<int>("compare");
    QTest::addColumn<int>("count");
    QTest::newRow("overlapping") << "aaa"
                                 << "aa" << 0 << 2;
    QTest::newRow("separate") << "abcabc"
                              << "bc" << 0 << 2;
    QTest::newRow("binary is case-sensitive") << "ABC"
                                              << "b" << 0 << 0;
    QTest::newRow("text ignores case") << "ABCb"
                                       << "b" << 1 << 2;
    QTest::newRow("empty search") << "abc"
                                  << "" << 0 << 0;
    QTest::newRow("empty text") << ""
                                << "a" << 0 << 0;
}

void TestBrindleStrings::countStr() {
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(int, compare);
    QTEST(StringUtils().CountStr(text, find, compare), "count");
}

// Start and result are 1-based and 0 means not found: the second "bc" in "abcabc" is at 5, and
// from start 3 the first one found is also at 5.
void TestBrindleStrings::instrEX_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<int>("occurrence");
    QTest::addColumn<int>("compare");
    QTest::addColumn<int>("position");
    QTest::newRow("second") << 1 << "abcabc"
                            << "bc" << 2 << 0 << 5;
    QTest::newRow("too few") << 1 << "abcabc"
                             << "bc" << 3 << 0 << 0;
    QTest::newRow("from a later start") << 3 << "abcabc"
                                        << "bc" << 1 << 0 << 5;
    // Matches may overlap, so the third "aa" in "aaaa" begins at 3.
    QTest::newRow("overlapping") << 1 << "aaaa"
                                 << "aa" << 3 << 0 << 3;
    QTest::newRow("text compare") << 1 << "xBxb"
                                  << "b" << 2 << 1 << 4;
    QTest::newRow("binary compare") << 1 << "xBxb"
                                    << "b" << 2 << 0 << 0;
    // An occurrence of 0, a start of 0 or a start past the end all give 0.
    QTest::newRow("occurrence 0") << 1 << "abc"
                                  << "b" << 0 << 0 << 0;
    QTest::newRow("start 0") << 0 << "abc"
                             << "b" << 1 << 0 << 0;
    QTest::newRow("start past the end") << 4 << "abc"
                                        << "c" << 1 << 0 << 0;
}

void TestBrindleStrings::instrEX() {
    QFETCH(int, start);
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(int, occurrence);
    QFETCH(int, compare);
    QTEST(StringUtils().InstrEX(start, text, find, occurrence, compare), "position");
}

// Each match is replaced once and the inserted text is not searched again, so "aaa" with a
// replaced by aa gives six a's.
void TestBrindleStrings::replaceStr_data() {
    QTest::addColumn<Value>("text");
    QTest::addColumn<Value>("search");
    QTest::addColumn<Value>("replacement");
    QTest::addColumn<int>("compare");
    QTest::addColumn<Value>("result");
    QTest::newRow("replacement not searched again")
        << Value("aaa") << Value("a") << Value("aa") << 0 << Value("aaaaaa");
    QTest::newRow("removal") << Value("a-b--c") << Value("-") << Value("") << 0 << Value("abc");
    QTest::newRow("text compare") << Value("Hello hello") << Value("HELLO") << Value("bye") << 1
                                  << Value("bye bye");
    QTest::newRow("binary compare")
        << Value("Hello hello") << Value("HELLO") << Value("bye") << 0 << Value("Hello hello");
    // A null text gives null, while a null or empty search or a null replacement returns the text
    // unchanged.
    QTest::newRow("null text") << Value::null() << Value("a") << Value("b") << 0 << Value::null();
    QTest::newRow("null search") << Value("abc") << Value::null() << Value("b") << 0
                                 << Value("abc");
    QTest::newRow("null replacement")
        << Value("abc") << Value("a") << Value::null() << 0 << Value("abc");
    QTest::newRow("empty search") << Value("abc") << Value("") << Value("x") << 0 << Value("abc");
}

void TestBrindleStrings::replaceStr() {
    QFETCH(Value, text);
    QFETCH(Value, search);
    QFETCH(Value, replacement);
    QFETCH(int, compare);
    QTEST(StringUtils().ReplaceStr(text, search, replacement, compare), "result");
}

void TestBrindleStrings::reverseStr_data() {
    QTest::addColumn<Value>("text");
    QTest::addColumn<Value>("reversed");
    QTest::newRow("plain") << Value("abc") << Value("cba");
    // The emoji is a surrogate pair and must keep its two code units in order when the string is
    // reversed.
    QTest::newRow("outside the basic plane")
        << Value(QString::fromUtf8("a😀b")) << Value(QString::fromUtf8("b😀a"));
    QTest::newRow("empty") << Value("") << Value("");
    QTest::newRow("null") << Value::null() << Value::null();
}

void TestBrindleStrings::reverseStr() {
    QFETCH(Value, text);
    QTEST(StringUtils().ReverseStr(text), "reversed");
}

// The default delimiters are blank, comma and period; a run of blanks, or blanks beside another
// delimiter, forms one separator, while two adjacent non-blank delimiters enclose an empty token.
void TestBrindleStrings::splitStr_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("delimiters");
    QTest::addColumn<QString>("returned");
    QTest::addColumn<bool>("none");
    QTest::addColumn<QStringList>("tokens");
    const QString defaults = QStringLiteral(" ,.");
    QTest::newRow("blank runs count once")
        << "a  b,c" << defaults << "" << false << QStringList{"a", "b", "c"};
    QTest::newRow("blank beside comma")
        << "a , b" << defaults << "" << false << QStringList{"a", "b"};
    QTest::newRow("two commas give an empty token") << "a,,b"
                                                    << ","
                                                    << "" << false << QStringList{"a", "", "b"};
    QTest::newRow("trailing comma") << "a,"
                                    << ","
                                    << "" << false << QStringList{"a", ""};
    // Quotes keep the delimiters inside a token and are removed from it.
    QTest::newRow("quoted text keeps delimiters")
        << "x \"c, d\" y" << defaults << "" << false << QStringList{"x", "c, d", "y"};
    QTest::newRow("outer blanks trimmed")
        << "  a b  " << defaults << "" << false << QStringList{"a", "b"};
    // Characters in the third argument still split the text but begin the next token, so "a+b-c"
    // gives a, +b, -c.
    QTest::newRow("returned delimiter starts a token")
        << "a+b-c"
        << " "
        << "+-" << false << QStringList{"a", "+b", "-c"};
    // Delimiters match without regard to case, so X splits like x.
    QTest::newRow("delimiters compare as text") << "aXbxc"
                                                << "x"
                                                << "" << false << QStringList{"a", "b", "c"};
    // A NUL delimiter splits a NUL-separated list; 13 is the length with both NULs.
    QTest::newRow("NUL-separated list")
        << QString::fromUtf16(u"one\0two\0three", 13) << QString(QChar(0)) << "" << false
        << QStringList{"one", "two", "three"};
    // Text with no token at all gives nullopt rather than an empty list.
    QTest::newRow("blanks only") << "   " << defaults << "" << true << QStringList{};
    QTest::newRow("empty") << "" << defaults << "" << true << QStringList{};
    QTest::newRow("a lone delimiter") << ","
                                      << ","
                                      << "" << true << QStringList{};
}

void TestBrindleStrings::splitStr() {
    QFETCH(QString, text);
    QFETCH(QString, delimiters);
    QFETCH(QString, returned);
    QFETCH(bool, none);
    QFETCH(QStringList, tokens);
    const std::optional<QStringList> result = StringUtils().SplitStr(text, delimiters, returned);
    // none is true exactly when SplitStr returns no list.
    QCOMPARE(!result.has_value(), none);
    if (result) {
        QCOMPARE(*result, tokens);
    }
}

QTEST_GUILESS_MAIN(TestBrindleStrings)
#include "tst_brindle_strings.moc"

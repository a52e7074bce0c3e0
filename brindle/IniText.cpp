/*
 * Keeps a profile file as a list of lines, each holding its raw bytes and its decoded text.
 * Lookups search the decoded text, where a section runs from its header to the next header.
 * setValue edits only the lines it must, and added lines are UTF-8 with the line end of the file's
 * first line.
 */
#include "IniText.h"

#include <QStringDecoder>
#include <algorithm>

namespace brindle::detail {
namespace {

// Profile files written by other programs may be in an 8-bit code page rather than UTF-8.
QString decodeLine(const QByteArray& bytes) {
    // Decoded per line, so one Latin-1 line does not spoil the UTF-8 lines around it.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

// Names match after trimming and ignoring case: " Key " equals "key".
bool sameName(const QString& a, const QString& b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

bool hasLineBreak(const QString& s) {
    return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
}

} // namespace

IniText::IniText(const QByteArray& bytes) : lineEnd_("\n") {
    qsizetype start = 0;
    while (start < bytes.size()) {
        // Lines are split at each '\n', and the last one may have no line end. A '\r' before the
        // end stays in the line's text.
        qsizetype end = bytes.indexOf('\n', start);
        end = end < 0 ? bytes.size() : end + 1;
        const QByteArray raw = bytes.mid(start, end - start);
        QByteArray content = raw;
        while (content.endsWith('\n') || content.endsWith('\r')) {
            content.chop(1);
        }
        // Only the first line decides the line end for added lines: "\r\n" when it has one, else
        // "\n", which an empty file also keeps.
        if (lines_.isEmpty() && raw.endsWith("\r\n")) {
            lineEnd_ = "\r\n";
        }
        lines_.append(Line{raw, decodeLine(content)});
        start = end;
    }
}

// A header is any line whose trimmed text starts with "[". The name runs to the first "]", or to
// the end when there is none, and is trimmed: "[ Main ]x" gives "Main".
std::optional<QString> IniText::headerName(const QString& text) {
    const QString t = text.trimmed();
    if (!t.startsWith(QLatin1Char('['))) {
        return std::nullopt;
    }
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    return (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
}

qsizetype IniText::findSection(const QString& section) const {
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        const std::optional<QString> name = headerName(lines_[i].text);
        if (name && sameName(*name, section)) {
            return i;
        }
    }
    return -1;
}

qsizetype IniText::sectionEnd(qsizetype header) const {
    qsizetype i = header + 1;
    while (i < lines_.size() && !headerName(lines_[i].text)) {
        ++i;
    }
    return i;
}

qsizetype IniText::findKey(qsizetype header, const QString& key) const {
    for (qsizetype i = header + 1; i < sectionEnd(header); ++i) {
        // The key is the text before the first "=", so "a=b=c" has key "a".
        const qsizetype eq = lines_[i].text.indexOf(QLatin1Char('='));
        if (eq >= 0 && sameName(lines_[i].text.left(eq), key)) {
            return i;
        }
    }
    return -1;
}

QStringList IniText::sectionNames() const {
    QStringList names;
    for (const Line& line : lines_) {
        const std::optional<QString> name = headerName(line.text);
        // Names that differ only in case count once, keeping the first spelling met.
        const bool seen = name && std::any_of(names.cbegin(), names.cend(),
                                              [&](const QString& n) { return sameName(n, *name); });
        if (name && !seen) {
            names.append(*name);
        }
    }
    return names;
}

std::optional<QStringList> IniText::sectionLines(const QString& section) const {
    const qsizetype header = findSection(section);
    if (header < 0) {
        return std::nullopt;
    }
    QStringList out;
    for (qsizetype i = header + 1; i < sectionEnd(header); ++i) {
        if (!lines_[i].text.trimmed().isEmpty()) {
            out.append(lines_[i].text);
        }
    }
    return out;
}

std::optional<QString> IniText::value(const QString& section, const QString& key) const {
    const qsizetype header = findSection(section);
    const qsizetype at = header < 0 ? -1 : findKey(header, key);
    if (at < 0) {
        return std::nullopt;
    }
    const QString& text = lines_[at].text;
    // Quotes come off only when the same character opens and closes: 'x' gives x, while 'x" stays
    // as written.
    QString v = text.mid(text.indexOf(QLatin1Char('=')) + 1).trimmed();
    if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) &&
        v.back() == v.front()) {
        v = v.mid(1, v.size() - 2);
    }
    return v;
}

IniText::Line IniText::makeLine(const QString& text) const {
    return Line{text.toUtf8() + lineEnd_, text};
}

bool IniText::setValue(const QString& section, const QString& key, const QString& value) {
    const QString s = section.trimmed();
    const QString k = key.trimmed();
    // Everything is checked before any change, so a refused call leaves every line as it was.
    if (s.isEmpty() || k.isEmpty() || hasLineBreak(section) || hasLineBreak(key) ||
        hasLineBreak(value) || s.contains(QLatin1Char(']')) || k.contains(QLatin1Char('=')) ||
        k.startsWith(QLatin1Char('['))) {
        return false;
    }
    const qsizetype header = findSection(s);
    if (header < 0) {
        // A last line without a line end gets one first, or the new header would join it.
        if (!lines_.isEmpty() && !lines_.last().raw.endsWith('\n')) {
            lines_.last().raw += lineEnd_;
        }
        lines_.append(makeLine(QLatin1Char('[') + s + QLatin1Char(']')));
        lines_.append(makeLine(k + QLatin1Char('=') + value));
        return true;
    }
    const qsizetype existing = findKey(header, k);
    if (existing >= 0) {
        const QString& old = lines_[existing].text;
        // The key keeps its spelling in the file; only the value is replaced.
        const QString oldKey = old.left(old.indexOf(QLatin1Char('='))).trimmed();
        const bool hadLineEnd = lines_[existing].raw.endsWith('\n');
        lines_[existing] = makeLine(oldKey + QLatin1Char('=') + value);
        // A rewritten last line that had no line end stays without one.
        if (!hadLineEnd) {
            lines_[existing].raw.chop(lineEnd_.size());
        }
        return true;
    }
    // After the section's last non-blank line, so blank lines before the next section
    // stay where they are.
    qsizetype at = sectionEnd(header);
    while (at > header + 1 && lines_[at - 1].text.trimmed().isEmpty()) {
        --at;
    }
    // at - 1 is the header itself when the section has no entries. Whichever line precedes the
    // insert gets a line end if it lacks one.
    if (!lines_[at - 1].raw.endsWith('\n')) {
        lines_[at - 1].raw += lineEnd_;
    }
    lines_.insert(at, makeLine(k + QLatin1Char('=') + value));
    return true;
}

QByteArray IniText::bytes() const {
    QByteArray out;
    // Only the raw bytes are joined, so an unedited file comes back byte for byte.
    for (const Line& line : lines_) {
        out += line.raw;
    }
    return out;
}

} // namespace brindle::detail

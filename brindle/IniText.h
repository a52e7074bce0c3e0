#pragma once
// The text of a profile (INI) file with the Windows profile rules: section and key names
// compare without regard to case, the first match wins, names and values are trimmed,
// lines without "=" are not entries, and there are no comments as such (a line starting
// with ";" is simply no entry unless it has an "=").
//
// Every line is kept byte for byte with its line end, so a change rewrites only the line
// it touches.

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <optional>

namespace brindle::detail {

class IniText {
public:
    explicit IniText(const QByteArray& bytes);

    // Each section name once, in file order.
    QStringList sectionNames() const;
    // The non-blank lines of the first section of that name, as they stand.
    std::optional<QStringList> sectionLines(const QString& section) const;
    // The trimmed value of the first matching key, without enclosing quotes.
    std::optional<QString> value(const QString& section, const QString& key) const;

    // Replaces the first matching key's line, or adds the key after the section's last
    // entry, or adds the section at the end. False (and no change) for names or values
    // that would not read back as written: line ends anywhere, "=" in the key, "]" in the
    // section, or an empty key or section name.
    bool setValue(const QString& section, const QString& key, const QString& value);

    QByteArray bytes() const;

private:
    struct Line {
        QByteArray raw; // as in the file, with its line end
        QString text;   // decoded, without the line end
    };

    static std::optional<QString> headerName(const QString& text);
    qsizetype findSection(const QString& section) const;
    qsizetype sectionEnd(qsizetype header) const;
    qsizetype findKey(qsizetype header, const QString& key) const;
    Line makeLine(const QString& text) const;

    QList<Line> lines_;
    QByteArray lineEnd_;
};

} // namespace brindle::detail

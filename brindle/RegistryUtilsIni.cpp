/*
 * Reads and writes INI-style profile files for RegistryUtils. Each call opens the file named by
 * inINIFile again and parses the whole file into an IniText, so nothing is kept between calls.
 * Readers give no value, or the default, when the file is missing, unreadable or null. SetINIValue
 * reads the current text, changes one key and writes the whole text back.
 */
#include "IniText.h"
#include "RegistryUtils.h"

#include <QFile>
#include <QSaveFile>

namespace brindle {
namespace {

using detail::IniText;

// Either separator is accepted; relative names are taken from the current folder.
QString profilePath(const kv::Value& inINIFile) {
    QString path = inINIFile.toText();
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

// No value when the file is missing or unreadable.
std::optional<IniText> readProfile(const kv::Value& inINIFile) {
    QFile file(profilePath(inINIFile));
    // An empty path is treated like a file that cannot be opened, so callers get no value either
    // way.
    if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return IniText(file.readAll());
}

bool anyNull(std::initializer_list<const kv::Value*> values) {
    return std::any_of(values.begin(), values.end(),
                       [](const kv::Value* v) { return v->isNull(); });
}

} // namespace

std::optional<QStringList> RegistryUtils::GetINISectionsAll(const kv::Value& inINIFile) const {
    const std::optional<IniText> ini = inINIFile.isNull() ? std::nullopt : readProfile(inINIFile);
    // A readable file with no sections also gives no value, so callers have one result for
    // "nothing to list".
    if (!ini || ini->sectionNames().isEmpty()) {
        return std::nullopt;
    }
    return ini->sectionNames();
}

std::optional<SettingsArray> RegistryUtils::GetINIValuesAll(const kv::Value& inSection,
                                                            const kv::Value& inINIFile) const {
    const std::optional<IniText> ini = inINIFile.isNull() ? std::nullopt : readProfile(inINIFile);
    const std::optional<QStringList> lines =
        ini ? ini->sectionLines(inSection.toText()) : std::nullopt;
    if (!lines) {
        return std::nullopt;
    }
    SettingsArray all;
    for (const QString& line : *lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Lines without '=' or with a blank name before it are skipped: "Size = 12 " gives
        // ("Size", "12"), while "=x" adds nothing.
        const QString name = eq < 0 ? QString() : line.left(eq).trimmed();
        if (!name.isEmpty()) {
            all.append(name, line.mid(eq + 1).trimmed());
        }
    }
    // A section that exists but holds no name=value line gives no value rather than an empty
    // array.
    return all.count() > 0 ? std::optional<SettingsArray>(all) : std::nullopt;
}

kv::Value RegistryUtils::GetINIValue(const kv::Value& inSection, const kv::Value& inKey,
                                     const kv::Value& inDefault, const kv::Value& inINIFile) const {
    // A null in any argument, including the default, gives null rather than the default.
    if (anyNull({&inSection, &inKey, &inDefault, &inINIFile})) {
        return kv::Value::null();
    }
    const std::optional<IniText> ini = readProfile(inINIFile);
    const std::optional<QString> found =
        ini ? ini->value(inSection.toText(), inKey.toText()) : std::nullopt;
    // The default comes back as text whether the file, the section or the key is missing.
    return found ? kv::Value(*found) : kv::Value(inDefault.toText());
}

bool RegistryUtils::SetINIValue(const kv::Value& inSection, const kv::Value& inKey,
                                const kv::Value& inValue, const kv::Value& inINIFile) const {
    if (anyNull({&inSection, &inKey, &inValue, &inINIFile})) {
        return false;
    }
    const QString path = profilePath(inINIFile);
    QFile existing(path);
    // A missing file is allowed and starts from empty text. Only an existing file that cannot be
    // read stops the write, so its content is never replaced by a new file holding one key.
    if (path.isEmpty() || (existing.exists() && !existing.open(QIODevice::ReadOnly))) {
        return false;
    }
    IniText ini(existing.isOpen() ? existing.readAll() : QByteArray());
    if (!ini.setValue(inSection.toText(), inKey.toText(), inValue.toText())) {
        return false;
    }
    QSaveFile out(path);
    // QSaveFile replaces the target only on commit, so a failed write leaves the old profile as it
    // was.
    return out.open(QIODevice::WriteOnly) && out.write(ini.bytes()) >= 0 && out.commit();
}

} // namespace brindle

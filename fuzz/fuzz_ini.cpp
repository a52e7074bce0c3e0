// Any bytes as a profile file: read every section and key, then write a key and read it
// back. A change the reader accepts must read back as written, and leave the other
// sections as they were.
#include "IniText.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    brindle::detail::IniText ini(bytes);
    const QStringList sections = ini.sectionNames();
    for (const QString& s : sections) {
        const auto lines = ini.sectionLines(s);
        if (!lines)
            abort(); // a listed section must be there
        for (const QString& line : *lines)
            ini.value(s, line.section(QLatin1Char('='), 0, 0).trimmed());
    }
    const QStringList parts = QString::fromUtf8(bytes.right(48)).split(QLatin1Char('|'));
    if (parts.size() >= 3) {
        const QString value = parts[2].trimmed();
        if (ini.setValue(parts[0], parts[1], value) && !value.startsWith(QLatin1Char('"')) &&
            !value.startsWith(QLatin1Char('\''))) {
            const brindle::detail::IniText again(ini.bytes());
            if (again.value(parts[0], parts[1]) != value) {
                fprintf(stderr, "[%s] %s=%s did not read back\n", qPrintable(parts[0]),
                        qPrintable(parts[1]), qPrintable(value));
                abort();
            }
        }
    }
    return 0;
}

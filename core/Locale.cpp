/*
 * Picks the machine's locale, falling back to British English on C, and reads day/month order from
 * its short date.
 */
#include "Locale.h"

namespace kv {

QLocale machineLocale() {
    QLocale sys = QLocale::system();
    if (sys.language() == QLocale::C) {
        return QLocale(QLocale::English, QLocale::UnitedKingdom);
    }
    return sys;
}

bool dayBeforeMonth() {
    const QString f = machineLocale().dateFormat(QLocale::ShortFormat);
    const auto d = f.indexOf(QLatin1Char('d'));
    const auto m = f.indexOf(QLatin1Char('M'));
    // A format lacking d or M counts as day first.
    return d < 0 || m < 0 || d < m;
}

} // namespace kv

#pragma once
// The two-dimensional result of GetREGSettingsAll and GetINIValuesAll: for i from 1 to
// count(), (kvlRegNameEntry, i) is a name and (kvlRegSettingEntry, i) its setting.

#include "BrindleEnums.h"

#include <QList>
#include <QString>
#include <utility>

namespace brindle {

class SettingsArray {
public:
    void append(const QString& name, const QString& setting) { entries_.append({name, setting}); }
    qint32 count() const { return static_cast<qint32>(entries_.size()); }

    // "" outside the array.
    QString at(RegistryGetSettingsALLItems item, qint32 index) const {
        if (index < 1 || index > count()) {
            return {};
        }
        const auto& entry = entries_[index - 1];
        return item == kvlRegNameEntry ? entry.first : entry.second;
    }
    QString name(qint32 index) const { return at(kvlRegNameEntry, index); }
    QString setting(qint32 index) const { return at(kvlRegSettingEntry, index); }

private:
    QList<std::pair<QString, QString>> entries_;
};

} // namespace brindle

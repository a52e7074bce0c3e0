#include "Backend.h"

#include "JetErrors.h"
#include "OdbcDatabase.h"

namespace dao::detail {

namespace {

std::vector<std::shared_ptr<Backend>>& backends() {
    static std::vector<std::shared_ptr<Backend>> list = {makeOdbcBackend(), makeFileBackend()};
    return list;
}

} // namespace

void registerBackend(std::shared_ptr<Backend> backend) {
    backends().insert(backends().begin(), std::move(backend));
}

std::shared_ptr<DatabaseImpl> openThroughBackends(const OpenRequest& request) {
    for (const auto& b : backends())
        if (b->handles(request))
            return b->open(request);
    raise(3001);
}

QString connectValue(const QString& connect, const QString& key) {
    const QStringList parts = connect.split(QLatin1Char(';'));
    for (const QString& part : parts) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        if (eq > 0 && part.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return part.mid(eq + 1);
    }
    return QString();
}

} // namespace dao::detail

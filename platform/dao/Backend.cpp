#include "Backend.h"

#include "JetErrors.h"

namespace dao::detail {

namespace {

std::vector<std::shared_ptr<Backend>>& backends() {
    static std::vector<std::shared_ptr<Backend>> list = {makeOdbcUnavailableBackend(),
                                                         makeFileBackend()};
    return list;
}

// Until a server backend is registered, ODBC connect strings are answered plainly.
class OdbcUnavailable : public Backend {
public:
    bool handles(const OpenRequest& r) const override {
        return r.connect.trimmed().startsWith(QLatin1String("ODBC;"), Qt::CaseInsensitive);
    }
    std::shared_ptr<DatabaseImpl> open(const OpenRequest& r) override {
        QString source = connectValue(r.connect, QStringLiteral("DSN"));
        if (source.isEmpty() || source == QLatin1String("''"))
            source = connectValue(r.connect, QStringLiteral("Server"));
        raiseText(3151, jetErrorText(3151, source) +
                            QStringLiteral(" ODBC data sources are not available in this "
                                           "version of the data engine."));
    }
};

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

std::shared_ptr<Backend> makeOdbcUnavailableBackend() {
    return std::make_shared<OdbcUnavailable>();
}

} // namespace dao::detail

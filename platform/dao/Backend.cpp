/*
 * Chooses a backend to open a database and gives every database the same named properties.
 * backends holds the candidates in the order they are asked, ODBC first and then files, with
 * registerBackend putting newcomers in front. Property, SetProperty and CreateProperty sit on top
 * of the backend's stored properties, and connectValue reads one key from a connect string.
 */
#include "Backend.h"

#include "JetErrors.h"
#include "OdbcDatabase.h"

namespace dao::detail {

namespace {

std::vector<std::shared_ptr<Backend>>& backends() {
    // Built once, on first use.
    static std::vector<std::shared_ptr<Backend>> list = {makeOdbcBackend(), makeFileBackend()};
    return list;
}

} // namespace

void registerBackend(std::shared_ptr<Backend> backend) {
    // Prepending lets a registered backend claim a request before the built-in ones.
    backends().insert(backends().begin(), std::move(backend));
}

std::shared_ptr<DatabaseImpl> openThroughBackends(const OpenRequest& request) {
    // The first backend that handles the request opens it; if that open fails, no later backend is
    // tried.
    for (const auto& b : backends())
        if (b->handles(request))
            return b->open(request);
    raise(3001);
}

Value DatabaseImpl::Property(const QString& name) const {
    if (!isOpen())
        raise(err::ObjectClosed);
    // Built-in names are checked first and case-insensitively, so a stored property with the same
    // name is never returned.
    if (name.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0)
        return Name();
    if (name.compare(QLatin1String("Connect"), Qt::CaseInsensitive) == 0)
        return Connect();
    if (name.compare(QLatin1String("Updatable"), Qt::CaseInsensitive) == 0)
        return !readOnly();
    if (name.compare(QLatin1String("Transactions"), Qt::CaseInsensitive) == 0)
        return true;
    if (std::optional<Value> stored = storedProperty(name))
        return *stored;
    raise(err::PropertyNotFound);
}

void DatabaseImpl::SetProperty(const QString& name, const Value& v) {
    // Called only for its checks: a closed database or an unknown name raises here before anything
    // is stored.
    Property(name); // 3270 when it does not exist
    if (!storeProperty(name, v))
        raise(err::PropertyNotFound); // a built-in property cannot be set
}

void DatabaseImpl::CreateProperty(const QString& name, int type, const Value& v) {
    if (!isOpen())
        raise(err::ObjectClosed);
    if (name.trimmed().isEmpty())
        raise(err::InvalidArgument);
    try {
        addStoredProperty(name, type, v);
    } catch (const DaoError& e) {
        // Only a duplicate name is translated; every other error passes on unchanged.
        if (e.number() == err::DuplicateValue)
            raise(3367);
        throw;
    }
}

void DatabaseImpl::checkRecordsetType(int type) {
    if (type != dbOpenDynaset && type != dbOpenSnapshot && type != dbOpenForwardOnly &&
        type != dbOpenTable)
        raise(err::InvalidArgument);
}

QString connectValue(const QString& connect, const QString& key) {
    const QStringList parts = connect.split(QLatin1Char(';'));
    for (const QString& part : parts) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        // eq > 0 skips parts with no key, the value keeps its spaces, and the first match wins:
        // key uid in "DSN=x; UID = bob" gives " bob".
        if (eq > 0 && part.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return part.mid(eq + 1);
    }
    return QString();
}

} // namespace dao::detail

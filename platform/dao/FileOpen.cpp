// Opening the data file.
//
// Journal: write-ahead log (WAL), with synchronous=FULL. Two copies of the program on one
// PC share the file; with WAL a reader never blocks the writer nor the writer a reader, so
// a list being read in one copy does not stall a sign-in in the other, and a commit is
// atomic and durable once COMMIT returns (FULL syncs the log at every commit), so a crash
// or power cut loses neither a committed visit nor the file. The log needs the processes
// on one machine (shared memory beside the file); a site whose desks share one database
// uses the server kind instead. Writers wait for each other through the busy timeout.
#include "FileDatabase.h"
#include "JetErrors.h"
#include "JetText.h"

#include <QFile>
#include <QFileInfo>
#include <memory>
#include <sqlite3.h>

namespace dao::detail {

namespace {

int& lockTimeout() {
    static int ms = 5000;
    return ms;
}

// SQLCipher's page size: an encrypted file is a whole number of pages.
constexpr qint64 kCipherPage = 1024;

enum class Look { Missing, Empty, Plain, PageSized, Other };

// The first bytes of a file, read through the database library's own file layer. A file
// opened and closed beside it would drop every POSIX lock this process holds on the same
// file (they belong to the process, not to the descriptor); another copy of the program
// would then find the file unused when it closes, fold the log into it and delete the
// shared index, and this process's open connections would go on reading the old one,
// blind to every later change.
QByteArray fileHead(const QString& path, int size) {
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    const std::unique_ptr<void, void (*)(void*)> memory(sqlite3_malloc(vfs->szOsFile),
                                                        sqlite3_free);
    auto* file = static_cast<sqlite3_file*>(memory.get());
    if (!file)
        return {};
    const QByteArray name = QFile::encodeName(path); // must outlive the open file
    int flags = 0;
    const int opened =
        vfs->xOpen(vfs, name.constData(), file, SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB, &flags);
    QByteArray head(size, '\0');
    const bool read =
        opened == SQLITE_OK && file->pMethods->xRead(file, head.data(), size, 0) == SQLITE_OK;
    if (file->pMethods)
        file->pMethods->xClose(file);
    return read ? head : QByteArray();
}

Look lookAt(const QString& path) {
    QFileInfo fi(path);
    if (!fi.exists())
        return Look::Missing;
    if (fi.size() == 0)
        return QFileInfo::exists(path + QStringLiteral("-wal")) ? Look::PageSized : Look::Empty;
    if (fileHead(path, 16) == QByteArray("SQLite format 3\0", 16))
        return Look::Plain;
    return fi.size() % kCipherPage == 0 ? Look::PageSized : Look::Other;
}

struct Handle {
    sqlite3* db = nullptr;
    ~Handle() { sqlite3_close_v2(db); }
    sqlite3* release() { return std::exchange(db, nullptr); }
};

} // namespace

int lockTimeoutMs() {
    return lockTimeout();
}

void setLockTimeoutMs(int ms) {
    lockTimeout() = ms;
}

std::shared_ptr<Connection> openDataFile(const OpenRequest& r) {
    const QString path = QFileInfo(r.name).absoluteFilePath();
    const Look look = lookAt(path);
    if (r.create && look != Look::Missing)
        raise(3204);
    if (!r.create && look == Look::Missing)
        raise(3024, path);
    if (look == Look::Empty || look == Look::Other)
        raise(3343, path);
    const QString password = connectValue(r.connect, QStringLiteral("pwd"));

    const QByteArray key = look == Look::Plain ? QByteArray() : password.toUtf8();
    Handle h;
    int flags = r.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (r.create)
        flags |= SQLITE_OPEN_CREATE;
    // A connection belongs to the thread that opened it: no locking inside the library.
    const QByteArray file = QFile::encodeName(path);
    int rc = sqlite3_open_v2(file.constData(), &h.db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK)
        raise(rc == SQLITE_CANTOPEN ? 3051 : 3049, path);
    sqlite3_extended_result_codes(h.db, 1);
    if (!key.isEmpty())
        sqlite3_key(h.db, key.constData(), int(key.size()));
    sqlite3_busy_timeout(h.db, lockTimeout());
    registerJetText(h.db);

    rc = sqlite3_exec(h.db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    switch (rc & 0xff) {
    case SQLITE_OK:
        break;
    case SQLITE_NOTADB:
        raise(look == Look::PageSized ? 3031 : 3343, path);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        raise(3045, path);
    case SQLITE_CORRUPT:
        raise(3049, path);
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        raise(3051, path);
    default:
        raiseDatabaseError(h.db, rc);
    }
    if (!r.readOnly) {
        // Only the first opener can switch a file to the log; while another process has a
        // file open in the older journal mode, that mode stays.
        sqlite3_exec(h.db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        exec(h.db, QStringLiteral("PRAGMA synchronous=FULL"));
    }
    exec(h.db, QStringLiteral("PRAGMA foreign_keys=ON"));
    if (r.create) // a new file holds its first page at once
        exec(h.db, QStringLiteral("CREATE TABLE IF NOT EXISTS kv_properties (Name TEXT PRIMARY "
                                  "KEY COLLATE JETTEXT, Type INTEGER, Value)"));
    auto c = std::make_shared<Connection>(h.release(), path, r.readOnly);
    c->setKey(key);
    return c;
}

namespace {

class FileBackend : public Backend {
public:
    bool handles(const OpenRequest& r) const override { return !r.name.isEmpty(); }
    std::shared_ptr<DatabaseImpl> open(const OpenRequest& r) override {
        return std::make_shared<FileDatabase>(openDataFile(r), r.connect);
    }
};

} // namespace

std::shared_ptr<Backend> makeFileBackend() {
    return std::make_shared<FileBackend>();
}

} // namespace dao::detail

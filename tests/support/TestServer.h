#pragma once
// The test server: the PostgreSQL cluster ctest starts for the tests marked SERVER, with
// the data source "kestaltest". Each test gets databases of its own, made on the server and
// dropped again; and one call makes a database with the program's schema in either store,
// so that one test body runs on the data file and on the server.

#include "TestDataFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace testsupport {

inline const char* const kStores[] = {"file", "server"};

inline QString serverFolder() {
    return qEnvironmentVariable("KV_PG_DIR");
}

// True when ctest started the test server for this test.
inline bool haveServer() {
    return !serverFolder().isEmpty() && QFile::exists(serverFolder() + QStringLiteral("/port"));
}

inline QString serverPort() {
    QFile f(serverFolder() + QStringLiteral("/port"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).trimmed() : QString();
}

// The kind 2 connect string of a database on the test server.
inline QString serverConnect(const QString& database) {
    return QStringLiteral("ODBC;DSN=kestaltest;Database=%1;").arg(database);
}

// A new, empty database on the test server, dropped when this goes.
class ServerDatabase {
public:
    ServerDatabase() {
        static int made = 0;
        name_ = QStringLiteral("kv_%1_%2_%3")
                    .arg(QCoreApplication::applicationName().toLower())
                    .arg(QCoreApplication::applicationPid())
                    .arg(++made);
        admin([&](dao::Database& db) {
            db.Execute(QStringLiteral("CREATE DATABASE %1").arg(name_), dao::dbSQLPassThrough);
        });
    }
    ~ServerDatabase() {
        try {
            admin([&](dao::Database& db) {
                db.Execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name_),
                           dao::dbSQLPassThrough);
            });
        } catch (const dao::DaoError&) { // the cluster goes at the end of the run anyway
        }
    }
    ServerDatabase(const ServerDatabase&) = delete;
    ServerDatabase& operator=(const ServerDatabase&) = delete;

    const QString& name() const { return name_; }
    QString connect() const { return serverConnect(name_); }
    std::shared_ptr<dao::Database> open() const {
        return dao::Engine::instance().workspace(0).OpenDatabase(QString(), dao::dbDriverNoPrompt,
                                                                 false, connect());
    }

private:
    template <typename F> static void admin(F fn) {
        auto db = dao::Engine::instance().workspace(0).OpenDatabase(
            QString(), dao::dbDriverNoPrompt, false, QStringLiteral("ODBC;DSN=kestaltest;"));
        fn(*db);
        db->Close();
    }
    QString name_;
};

// A database with the program's schema in the store named ("file" or "server"); null when
// the server is asked for and there is none (the caller skips).
class StoreDatabase {
public:
    std::shared_ptr<dao::Database> open(const QString& store) {
        if (store == QLatin1String("file")) {
            db_ = makeDataFile(dir_);
            return db_;
        }
        if (!haveServer())
            return nullptr;
        server_ = std::make_unique<ServerDatabase>();
        db_ = server_->open();
        kestal::schema::upgrade(*db_);
        return db_;
    }
    // A second connection to the same database, as another desk would have (the
    // workspace's transactions take it in too).
    std::shared_ptr<dao::Database> openAgain() const {
        if (server_)
            return server_->open();
        return dao::Engine::instance().workspace(0).OpenDatabase(
            QDir(dir_.path()).filePath(kestal::DataFileName()), 0, false,
            ";pwd=" + kestal::DataFilePassword());
    }
    ~StoreDatabase() {
        if (db_ && db_->isOpen())
            db_->Close();
    }

private:
    QTemporaryDir dir_;
    std::unique_ptr<ServerDatabase> server_;
    std::shared_ptr<dao::Database> db_;
};

} // namespace testsupport

#define KV_OPEN_STORE(var, stores, store)                                                          \
    auto var = (stores).open(store);                                                               \
    if (!var)                                                                                      \
        QSKIP("no test server: run the test through ctest");

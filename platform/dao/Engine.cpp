/*
 * The engine singleton and its one workspace. Databases opened or created through the workspace
 * are kept as weak references, so one the caller drops or closes leaves the list at the next pass
 * over it. Workspace transactions fan out to every database still open: BeginTrans starts one on
 * each and rolls back those already started if one fails, while CommitTrans and Rollback clear the
 * flag and then visit each database. A new lock timeout goes both to the shared default and to
 * every open database.
 */
#include "Backend.h"
#include "FileDatabase.h"
#include "JetErrors.h"

#include <vector>

namespace dao {

using detail::DatabaseImpl;

struct Workspace::State {
    // Weak, so the workspace never keeps a database alive on its own.
    std::vector<std::weak_ptr<DatabaseImpl>> databases;
    bool inTransaction = false;

    // Prunes expired and closed entries as it walks, and returns strong references so each
    // database stays alive for the caller's loop.
    std::vector<std::shared_ptr<DatabaseImpl>> open() {
        std::vector<std::shared_ptr<DatabaseImpl>> out;
        for (auto it = databases.begin(); it != databases.end();) {
            auto db = it->lock();
            if (!db || !db->isOpen()) {
                it = databases.erase(it);
                continue;
            }
            out.push_back(db);
            ++it;
        }
        return out;
    }

    // A database opened while a transaction is open takes part in it.
    std::shared_ptr<Database> add(std::shared_ptr<DatabaseImpl> db) {
        // The transaction starts before the database is recorded, so a failing beginTrans leaves
        // it out of the list.
        if (inTransaction)
            db->beginTrans();
        databases.push_back(db);
        return db;
    }
};

struct Engine::State {
    Workspace workspace;
    QList<EngineError> errors;
    int loginTimeout = 20;
};

Engine::Engine() : state_(std::make_shared<State>()) {
    // Workspace's constructor leaves state_ empty; the engine, as its friend, gives it its state
    // here.
    state_->workspace.state_ = std::make_shared<Workspace::State>();
}

Engine& Engine::instance() {
    // Made on the first call and shared by every later caller.
    static Engine engine;
    return engine;
}

Workspace& Engine::workspace(int index) {
    // Only workspace 0 exists; any other index raises 3265.
    if (index != 0)
        detail::raise(err::ItemNotFound);
    return state_->workspace;
}

const QList<EngineError>& Engine::Errors() const {
    return state_->errors;
}

void Engine::clearErrors() {
    state_->errors.clear();
}

void Engine::appendError(const EngineError& e) {
    state_->errors.append(e);
}

int Engine::LoginTimeout() const {
    return state_->loginTimeout;
}

void Engine::setLoginTimeout(int seconds) {
    state_->loginTimeout = seconds;
}

int Engine::LockTimeoutMs() const {
    return detail::lockTimeoutMs();
}

void Engine::setLockTimeoutMs(int ms) {
    detail::setLockTimeoutMs(ms);
    // Databases open now take the timeout at once; files opened later read the shared value when
    // they open.
    for (const auto& db : state_->workspace.state_->open())
        db->setLockTimeoutMs(ms);
}

std::shared_ptr<Database> Workspace::OpenDatabase(const QString& name, int options, bool readOnly,
                                                  const QString& connect) {
    detail::OpenRequest r;
    r.name = name;
    r.options = options;
    r.readOnly = readOnly;
    r.connect = connect;
    return state_->add(detail::openThroughBackends(r));
}

std::shared_ptr<Database> Workspace::CreateDatabase(const QString& name, const QString& connect) {
    detail::OpenRequest r;
    r.name = name;
    r.connect = connect;
    r.create = true;
    return state_->add(detail::openThroughBackends(r));
}

void Workspace::BeginTrans() {
    // One level only: a second BeginTrans raises 3003 with an explanatory sentence added to Jet's
    // text.
    if (state_->inTransaction)
        detail::raiseText(err::TransactionsNested,
                          detail::jetErrorText(err::TransactionsNested) +
                              QStringLiteral(" A transaction is already open in this "
                                             "workspace; nested transactions are not "
                                             "supported."));
    const auto dbs = state_->open();
    // Counts the databases whose transaction has begun. With three databases and the second
    // failing, begun is 1, so only the first is rolled back; the error then propagates and
    // inTransaction stays false.
    size_t begun = 0;
    try {
        for (; begun < dbs.size(); ++begun)
            dbs[begun]->beginTrans();
    } catch (...) {
        for (size_t i = 0; i < begun; ++i)
            dbs[i]->rollback();
        throw;
    }
    state_->inTransaction = true;
}

void Workspace::CommitTrans() {
    if (!state_->inTransaction)
        detail::raise(err::NoTransaction);
    // The workspace leaves its transaction before the databases do; each open database then
    // commits its own.
    state_->inTransaction = false;
    for (const auto& db : state_->open())
        db->commitTrans();
}

void Workspace::Rollback() {
    if (!state_->inTransaction)
        detail::raise(err::NoTransaction);
    // The workspace leaves its transaction first; each open database then rolls back its own.
    state_->inTransaction = false;
    for (const auto& db : state_->open())
        db->rollback();
}

bool Workspace::inTransaction() const {
    return state_->inTransaction;
}

} // namespace dao

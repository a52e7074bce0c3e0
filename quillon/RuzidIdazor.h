#pragma once
// The search object a host program creates to offer a ready-made search window. The host
// defines criteria through Criteria() and tells the object where its data is through
// setDBConnect. The window (frmSS) is owned by the object and lives as long as it does;
// Shutdown (also run on destruction) unloads it.

#include "KvConDef.h"
#include "QuillonExport.h"
#include "SSCondition.h"
#include "SSCriteria.h"
#include "Value.h"

#include <QObject>
#include <memory>
#include <optional>

namespace quillon {

class frmSS;

enum RuzidIdazorVerboseConstants : qint32 {
    kvVerboseOff = 0,
    kvVerboseLow = 1,
    kvVerboseHigh = 2,
};

enum RuzidIdazorDataAccessConstants : qint32 {
    kvDAViaDAO = 0,
    kvDAViaADO = 1,
};

class QUILLON_EXPORT RuzidIdazor : public QObject {
    Q_OBJECT
public:
    explicit RuzidIdazor(QObject* parent = nullptr);
    ~RuzidIdazor() override;

    // The criteria of this search; none after Shutdown.
    std::shared_ptr<SSCriteria> Criteria() const;

    // Connects to the database a package describes: the path of a Jet file (text; see
    // KvConDef::fromPath) or (key, value) pairs (KvConDef::fromPairs). A valid package
    // replaces the open connection; if the new one cannot be opened the object is left
    // unconnected and error 53 "Failed to connect to DB!" is raised. A package that is not
    // valid just closes the connection.
    void setDBConnect(const kv::Value& inPackage);
    void setDBConnect(const KvConDefPairs& inPackage);
    // The definition in use as pairs; nullopt (Null) when there is none.
    std::optional<KvConDefPairs> DBConnect() const;

    // Level of diagnostic message boxes: 1 shows the low-level ones, 2 all of them.
    qint32 Verbose() const;
    void setVerbose(qint32 level);

    // "QuillonDLL::RuzidIdazor.Dialog-v<major>.<minor>.<revision>", or only the part
    // from "v" on when inDigitsOnly.
    QString Version(bool inDigitsOnly = false) const;

    // Hides and unloads the window, removes every criterion and closes the connection.
    // Errors are ignored; a second call does nothing.
    void Shutdown();

    // Live RuzidIdazor objects in the process (bookkeeping).
    static int liveCount();

    // For the library's criteria and for tests: the window (none after Shutdown), the
    // SQL dialect of the connection definition (Jet only for a Jet file), and whether a
    // connection is open.
    frmSS* dialog() const;
    SSDialect dialect() const;
    bool isConnected() const;

signals:
    void Cleared();
    void Selected(const QList<QList<kv::Value>>& outSelected);
    void Searched();
    void CriteriaChanged(const QString& outName);

private:
    void connectTo(const KvConDef& definition);
    void closeConnection();
    void verboseLow(const QString& text) const;
    void verboseHigh(const QString& text) const;

    struct Impl;
    std::unique_ptr<Impl> d_;
};

} // namespace quillon

/*
 * Implements the search object. It owns the frmSS window and the shared criteria in Impl, copies
 * its Allow settings onto the window's controls, and holds a database connection opened from a
 * KvConDef. Both setDBConnect forms turn their package into a definition. connectTo then closes
 * the old connection before opening the new one and keeps the definition only on success.
 * Diagnostic message boxes pass through verboseLow and verboseHigh according to the Verbose level.
 * Shutdown hides the window, empties and drops the criteria, and closes the connection; the
 * destructor runs it, so later calls find no window or criteria and return early.
 */
#include "RuzidIdazor.h"

#include "DataGrid.h"
#include "Prompter.h"
#include "QuillonErrors.h"
#include "RuzidIdazorImpl.h"
#include "frmSS.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>

namespace quillon {
namespace {

// Shared by every RuzidIdazor in the process: the constructor raises it, the destructor lowers it,
// and liveCount reads it.
int gLiveCount = 0;

// Turns a Null or Empty part of the definition into nullopt, so the open arguments carry only what
// the package gave. For example, a blank DSN leaves args.DSN unset.
std::optional<kv::Value> given(const kv::Value& v) {
    if (v.isNull() || v.isEmpty()) {
        return std::nullopt;
    }
    return v;
}

kv::KvDAOConnection openConnection(const KvConDef& def) {
    // A provider outside the Jet to SQL Server range gets a new connection handle, and nothing is
    // opened.
    if (def.Provider < kv::kvDAOKindJet || def.Provider > kv::kvDAOKindSQLServer) {
        return kv::KvDAONewConnection();
    }
    kv::KvDAOOpenArgs args;
    args.JetFile = given(def.MDBName);
    args.DSN = given(def.DSN);
    args.Server = given(def.ServerName);
    args.DatabaseName = given(def.DatabaseName);
    args.UserID = given(def.UserID);
    args.Password = given(def.Password);
    args.JetPassword = given(def.MDBPassword);
    args.Trusted = def.NTSecurity;
    args.WorkspaceHint = given(def.WorkspaceName);
    return kv::KvDAOOpenConnection(static_cast<qint16>(def.Provider), args);
}

} // namespace

RuzidIdazor::RuzidIdazor(QObject* parent) : QObject(parent), d_(std::make_unique<Impl>()) {
    ++gLiveCount;
    // The window is built before the setters below, because each setter pushes its value onto the
    // window only when the window exists.
    d_->window = std::make_unique<frmSS>(this);
    d_->criteria.reset(new SSCriteria(this));
    // Each setter stores its Impl field and sets the matching window control, so the window starts
    // in step with the defaults.
    setAllowMultiSelect(false);
    setAllowPrint(true);
    setAllowTopPredicate(false);
}

RuzidIdazor::~RuzidIdazor() {
    Shutdown();
    --gLiveCount;
}

int RuzidIdazor::liveCount() {
    return gLiveCount;
}

std::shared_ptr<SSCriteria> RuzidIdazor::Criteria() const {
    return d_->criteria;
}

void RuzidIdazor::setCriteria(std::shared_ptr<SSCriteria> criteria) {
    // A nullptr is dropped, so Criteria() returns the collection it had until Shutdown.
    if (criteria)
        d_->criteria = std::move(criteria);
}

bool RuzidIdazor::AllowMultiSelect() const {
    return d_->allowMultiSelect;
}

void RuzidIdazor::setAllowMultiSelect(bool on) {
    d_->allowMultiSelect = on;
    if (d_->window)
        d_->window->dbgSS()->setMultiSelect(on);
}

bool RuzidIdazor::AllowPrint() const {
    return d_->allowPrint;
}

void RuzidIdazor::setAllowPrint(bool on) {
    d_->allowPrint = on;
    if (d_->window)
        d_->window->setAllowPrint(on);
}

bool RuzidIdazor::AllowTopPredicate() const {
    return d_->allowTopPredicate;
}

void RuzidIdazor::setAllowTopPredicate(bool on) {
    d_->allowTopPredicate = on;
    if (d_->window)
        d_->window->cboTop()->setEnabled(on);
}

QString RuzidIdazor::TopPredicate() const {
    if (!d_->allowTopPredicate || !d_->window)
        return {};
    const QComboBox* top = d_->window->cboTop();
    // The item number comes from the entry's data, not its position, and is -1 when nothing is
    // chosen. For example, data 3 gives "TOP 25 ", while 0, -1 or any value outside 1..5 gives
    // "ALL ".
    const int item = top->currentIndex() < 0 ? -1 : top->currentData().toInt();
    static const char* const predicates[] = {"ALL",    "TOP 10",         "TOP 10 PERCENT",
                                             "TOP 25", "TOP 25 PERCENT", "TOP 500"};
    const char* chosen = item >= 1 && item <= 5 ? predicates[item] : predicates[0];
    return QString::fromLatin1(chosen) + QLatin1Char(' ');
}

QString RuzidIdazor::Caption() const {
    return d_->window ? d_->window->windowTitle() : QString();
}

void RuzidIdazor::setCaption(const QString& caption) {
    if (d_->window)
        d_->window->setWindowTitle(caption);
}

bool RuzidIdazor::ForceSelect() const {
    return d_->forceSelect;
}

void RuzidIdazor::setForceSelect(bool on) {
    d_->forceSelect = on;
}

bool RuzidIdazor::Pinned() const {
    return d_->pinned;
}

void RuzidIdazor::setPinned(bool on) {
    d_->pinned = on;
}

void RuzidIdazor::HideDialog() {
    if (d_->window && d_->window->isVisible())
        d_->window->hide();
}

bool RuzidIdazor::ShowDialog() {
    if (!d_->window)
        return false;
    frmSS& w = *d_->window;
    // The frame geometry is centred, so the title bar is included; without a primary screen the
    // window stays where it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = w.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        w.move(frame.topLeft());
    }
    // exec blocks until the modal window closes, so the true result only means the window was
    // shown.
    w.exec();
    return true;
}

frmSS* RuzidIdazor::dialog() const {
    return d_->window.get();
}

SSDialect RuzidIdazor::dialect() const {
    // Any provider other than Jet, including the one in an empty definition, gets SQL Server
    // syntax.
    return d_->definition.Provider == kv::kvDAOKindJet ? SSDialect::Jet : SSDialect::SQLServer;
}

bool RuzidIdazor::isConnected() const {
    return kv::KvDAOIsConnected(d_->connection);
}

void RuzidIdazor::setDBConnect(const kv::Value& inPackage) {
    connectTo(KvConDef::fromPath(inPackage));
}

void RuzidIdazor::setDBConnect(const KvConDefPairs& inPackage) {
    connectTo(KvConDef::fromPairs(inPackage));
}

std::optional<KvConDefPairs> RuzidIdazor::DBConnect() const {
    if (!d_->definition.Valid) {
        return std::nullopt;
    }
    return d_->definition.toPairs();
}

void RuzidIdazor::connectTo(const KvConDef& definition) {
    // The old connection is closed first, so even an invalid package leaves the object
    // unconnected.
    closeConnection();
    if (!definition.Valid) {
        // With the definition reset, DBConnect reports nullopt.
        d_->definition = KvConDef{};
        verboseHigh(QStringLiteral("Called 'DestroyDBStuff'"));
        return;
    }
    d_->connection = openConnection(definition);
    if (!kv::KvDAOIsConnected(d_->connection)) {
        // Keeping the old definition would describe a connection that is no longer open.
        d_->definition = KvConDef{};
        // QLRaise throws, so the assignment below runs only after a successful open.
        QLRaise(kvErrConnectFailed, QLSource(kSrcDialog, "DBConnect"),
                QStringLiteral("Failed to connect to DB!"));
    }
    d_->definition = definition;
    verboseLow(QStringLiteral("Connected!"));
}

void RuzidIdazor::closeConnection() {
    kv::KvDAOCloseConnection(d_->connection);
}

qint32 RuzidIdazor::Verbose() const {
    return d_->verbose;
}

void RuzidIdazor::setVerbose(qint32 level) {
    d_->verbose = level;
    // Other levels, Off included, are stored with no message. Both announcements go through
    // verboseLow, so they show at Low and at High.
    if (level == kvVerboseLow) {
        verboseLow(QStringLiteral("Verbosity set to LOW"));
    } else if (level == kvVerboseHigh) {
        verboseLow(QStringLiteral("Verbosity set to HIGH"));
    }
}

void RuzidIdazor::verboseLow(const QString& text) const {
    // Example: at Verbose 1 these boxes show, while verboseHigh stays silent.
    if (d_->verbose != kvVerboseOff) {
        kv::MsgBox(text, kv::MsgButtons::OK, kv::MsgIcon::Information,
                   QLSource(kSrcDialog, "Verbose Message (Low)"));
    }
}

void RuzidIdazor::verboseHigh(const QString& text) const {
    if (d_->verbose == kvVerboseHigh) {
        kv::MsgBox(text, kv::MsgButtons::OK, kv::MsgIcon::Information,
                   QLSource(kSrcDialog, "Verbose Message (High)"));
    }
}

QString RuzidIdazor::Version(bool inDigitsOnly) const {
    const QString digits = QStringLiteral("v%1.%2.%3")
                               .arg(QUILLON_VERSION_MAJOR)
                               .arg(QUILLON_VERSION_MINOR)
                               .arg(QUILLON_VERSION_REVISION);
    // With an empty member, QLSource yields the area followed by "-", so the version text is
    // appended straight after that dash.
    return inDigitsOnly ? digits : QLSource(kSrcDialog, "") + digits;
}

void RuzidIdazor::Shutdown() {
    // Each step runs whatever the one before it did.
    if (d_->window) {
        try {
            d_->window->hide();
        } catch (...) {
        }
    }
    // The criteria are emptied before the collection is dropped. Errors are swallowed so the
    // connection below is still closed.
    if (d_->criteria) {
        try {
            d_->criteria->RemoveAll();
        } catch (...) {
        }
    }
    closeConnection();
    // Cleared so that DBConnect returns nullopt after Shutdown.
    d_->definition = KvConDef{};
    // Destroying the window here makes every later setter and getter skip the window steps.
    d_->window.reset();
    if (d_->criteria) {
        // clearParent runs before this object drops its reference; other holders of the shared
        // pointer keep the collection alive.
        d_->criteria->clearParent();
        d_->criteria.reset();
    }
}

} // namespace quillon

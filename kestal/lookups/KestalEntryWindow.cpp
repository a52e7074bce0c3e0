/*
 * Base dialog for the entry windows that share the lookups panel. It stacks KestalLookups over the
 * subclass's details and floats the action strip in the lower right corner. OK, Cancel, Escape and
 * the user's close box all become calls of the subclass's finish. The subclass adds its controls
 * with addDetails, sets the keyboard path, and moves a record's visitor, host and visit type in
 * and out of the lists with showChoices and getChoices. finishOutcome, missingChoice and
 * nothingMissing are static helpers the subclass combines inside finish.
 */
#include "KestalEntryWindow.h"

#include "ActionStrip.h"
#include "DataCombo.h"
#include "DataGrid.h"
#include "Prompter.h"
#include "QuickSearchUI.h"
#include "RecordValues.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace kestal {

namespace {

QComboBox* searchBox(const KestalLookups& lookups) {
    // Null when the quick-search widget has no child of that name; every caller checks.
    return lookups.qscCompany()->findChild<QComboBox*>(QStringLiteral("cboQuickSearch"));
}

} // namespace

KestalEntryWindow::KestalEntryWindow(KestalLookups::Host host, QWidget* parent) : QDialog(parent) {
    setModal(true);
    layout_ = new QVBoxLayout(this);
    lookups_ = new KestalLookups(host, this);
    layout_->addWidget(lookups_, 1);

    // The strip is a child of the window but not in the layout; placeActionStrip positions it by
    // hand.
    actionStrip_ = new tessel::ActionStrip(this);
    actionStrip_->setObjectName(QStringLiteral("ActionStrip"));
    connect(actionStrip_, &tessel::ActionStrip::OKClicked, this, [this] { finish(true, true); });
    connect(actionStrip_, &tessel::ActionStrip::CancelClicked, this,
            [this] { finish(true, false); });
    // The strip asks for this when its own size changes, so it is put back in the corner.
    connect(actionStrip_, &tessel::ActionStrip::RequireReposition, this,
            &KestalEntryWindow::placeActionStrip);
    // Enter anywhere the focus does not use it itself is OK.
    if (auto* ok = actionStrip_->findChild<QPushButton*>(QStringLiteral("cmdActionStrip0")))
        ok->setDefault(true);
    stripSpace_ = new QWidget(this);
}

KestalEntryWindow::~KestalEntryWindow() = default;

void KestalEntryWindow::addDetails(QLayout* details) {
    // The spacer is added after the details so it sits under them.
    layout_->addLayout(details);
    // The strip floats over the corner; this keeps the room it needs below the details.
    layout_->addWidget(stripSpace_);
}

void KestalEntryWindow::setKeyboardPath(const QList<QWidget*>& fields,
                                        const QList<QWidget*>& rarer) {
    QList<QWidget*> chain;
    if (auto* search = searchBox(*lookups_))
        chain << search;
    // tcbVisit(1) to (3) are the visitor, host and visit-type lists.
    chain << lookups_->tdbVIS()->view() << lookups_->tcbVisit(1) << lookups_->tcbVisit(2)
          << lookups_->tcbVisit(3) << fields;
    for (auto* button : actionStrip_->findChildren<QPushButton*>())
        chain << button;
    for (int i = 0; i < 3; ++i)
        chain << lookups_->cmdAdd(i) << lookups_->cmdEdit(i);
    chain << rarer;
    // Each widget is chained to the one before it, so Tab walks the list in order.
    for (int i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

void KestalEntryWindow::showChoices(qint32 visitorID, const kv::Value& hostID, qint32 vtid) {
    lookups_->UIShowCompany();
    lookups_->DATALoadVisitors(*lookups_->datVisits(1), *lookups_->tcbVisit(1));
    // Lets the events queued by the loads run before values are set on the lists.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // A visitor of 0 leaves the visitor list as loaded.
    if (visitorID != 0)
        lookups_->tcbVisit(1)->setBoundValue(visitorID);
    // A null host leaves the host list untouched; a host that reads as 0 shows as none.
    if (!hostID.isNull()) {
        const qint32 host = records::Int32Of(hostID);
        lookups_->tcbVisit(2)->setBoundValue(host == 0 ? kv::Value(QString()) : kv::Value(host));
    }
    lookups_->tcbVisit(3)->setBoundValue(vtid == 0 ? kv::Value(QString()) : kv::Value(vtid));
}

void KestalEntryWindow::getChoices(qint32& visitorID, kv::Value& hostID, qint32& vtid) const {
    visitorID = records::Int32Of(lookups_->tcbVisit(1)->boundValue());
    hostID = records::NullIfEmptyText(lookups_->tcbVisit(2)->boundValue());
    vtid = records::Int32Of(lookups_->tcbVisit(3)->boundValue());
}

QString KestalEntryWindow::missingChoice(qint32 companyID, qint32 visitorID,
                                         const kv::Value& hostID, qint32 vtid) {
    // Checked in this order, and only the first gap is named: a record lacking both visitor and
    // host gives "Visitor".
    if (companyID == 0)
        return QStringLiteral("Company");
    if (visitorID == 0)
        return QStringLiteral("Visitor");
    // The host goes through records::Int32Of, and a result of 0 counts as missing.
    if (records::Int32Of(hostID) == 0)
        return QStringLiteral("Host");
    if (vtid == 0)
        return QStringLiteral("Visit Type");
    return {};
}

bool KestalEntryWindow::nothingMissing(const QString& missing, const QString& title) {
    if (missing.isEmpty())
        return true;
    kv::MsgBox(QStringLiteral("Please select a ") + missing, kv::MsgButtons::OK,
               kv::MsgIcon::Information, title);
    return false;
}

KestalEntryWindow::Outcome KestalEntryWindow::finishOutcome(bool dirty, bool save,
                                                            const std::function<bool()>& valid,
                                                            const std::function<bool()>& store) {
    // An unchanged record leaves without a question or a save.
    if (!dirty)
        return Outcome::Leave;
    if (!save) {
        switch (kv::MsgBox(QStringLiteral("Data changed, do you wish to save?"),
                           kv::MsgButtons::YesNoCancel, kv::MsgIcon::Question,
                           QStringLiteral("Data Changed"))) {
        case kv::MsgResult::Yes:
            break;
        case kv::MsgResult::Cancel:
            return Outcome::Stay;
        // No, and any other answer, leaves without saving.
        default:
            return Outcome::Leave;
        }
    }
    // valid() gives its own reason; here the window just stays.
    if (!valid())
        return Outcome::Stay;
    if (!store()) {
        kv::MsgBox(QStringLiteral("Save failed - please try again or contact system "
                                  "adminstrator of the problem persists"),
                   kv::MsgButtons::OK, kv::MsgIcon::Exclamation, QStringLiteral("Data Save"));
        return Outcome::Stay;
    }
    return Outcome::Saved;
}

void KestalEntryWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Placed after the base show, when the window has its final size.
    placeActionStrip();
    // A sign-in or booking starts by searching for the company.
    if (auto* search = searchBox(*lookups_)) {
        search->setFocus(Qt::OtherFocusReason);
        if (search->lineEdit())
            search->lineEdit()->selectAll();
    }
}

void KestalEntryWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    placeActionStrip();
}

void KestalEntryWindow::placeActionStrip() {
    // The right margin is used on both axes, so the strip keeps the same inset from the right and
    // bottom edges.
    const int margin = layout_->contentsMargins().right();
    // The spacer matches the strip's height, so the details are not hidden under it.
    stripSpace_->setFixedHeight(actionStrip_->height());
    actionStrip_->move(width() - actionStrip_->width() - margin,
                       height() - actionStrip_->height() - margin);
    // Raised above widgets created after it, such as the details.
    actionStrip_->raise();
}

// Only the user's close box is turned into Cancel; a close for any other reason (the
// program ending) goes ahead.
void KestalEntryWindow::closeEvent(QCloseEvent* event) {
    if (!event->spontaneous()) {
        event->accept();
        return;
    }
    event->ignore();
    // The event is ignored; finish decides whether the window goes.
    finish(true, false);
}

void KestalEntryWindow::reject() {
    // Replaces QDialog's reject so Escape goes through finish like Cancel.
    finish(true, false);
}

} // namespace kestal

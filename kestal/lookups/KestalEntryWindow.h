#pragma once
// What the visit and booking windows share around their records: the lookups part on top,
// the action strip in the lower right corner, the keyboard path through both, and the
// ways out. OK, Cancel, Escape and the user's close box all end in the window's finish
// routine; the window never unloads itself.

#include "KestalLookups.h"

#include <QDialog>
#include <functional>

class QLayout;
class QVBoxLayout;

namespace tessel {
class ActionStrip;
}

namespace kestal {

class KestalEntryWindow : public QDialog {
    Q_OBJECT

public:
    ~KestalEntryWindow() override;

    KestalLookups* lookups() const { return lookups_; }
    tessel::ActionStrip* actionStrip() const { return actionStrip_; }

    // How a finish ends: the window stays open, or it may close with or without a save.
    enum class Outcome { Stay, Leave, Saved };

public slots:
    // Escape is Cancel.
    void reject() override;

protected:
    KestalEntryWindow(KestalLookups::Host host, QWidget* parent);

    // The window's own finish routine: OK asks for (close, save), the other ways out for
    // (close, no save).
    virtual void finish(bool close, bool save) = 0;

    // The window's own controls, placed between the lookups and the action strip.
    void addDetails(QLayout* details);
    // The keyboard path: search box, company grid, visitor, host, visit type, then the
    // window's `fields`, the strip's buttons, the lookups' add and edit buttons, and last
    // the window's `rarer` buttons.
    void setKeyboardPath(const QList<QWidget*>& fields, const QList<QWidget*>& rarer);

    // The end of a finish for a record that may have changed. A changed record is saved on
    // OK; otherwise the user is asked (Yes saves, No leaves it, Cancel stays). A save needs
    // a valid record (`valid` says why not itself) and stays, after saying so, when
    // `store` fails.
    static Outcome finishOutcome(bool dirty, bool save, const std::function<bool()>& valid,
                                 const std::function<bool()>& store);
    // The record's visitor, host and visit type shown in the lists, after the company and
    // its visitors; and read back from them. A host or type of 0 shows as none.
    void showChoices(qint32 visitorID, const kv::Value& hostID, qint32 vtid);
    void getChoices(qint32& visitorID, kv::Value& hostID, qint32& vtid) const;
    // The first choice the record lacks: "Company", "Visitor", "Host" or "Visit Type"; ""
    // when it has them all.
    static QString missingChoice(qint32 companyID, qint32 visitorID, const kv::Value& hostID,
                                 qint32 vtid);
    // True when nothing is missing; otherwise asks for it ("Please select a <missing>")
    // under the title.
    static bool nothingMissing(const QString& missing, const QString& title);

    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeActionStrip();

    QVBoxLayout* layout_ = nullptr;
    KestalLookups* lookups_ = nullptr;
    tessel::ActionStrip* actionStrip_ = nullptr;
    QWidget* stripSpace_ = nullptr;
};

} // namespace kestal

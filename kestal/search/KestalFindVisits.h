#pragma once
// "Find Visits...": a search window over every visit on the data file, on site now and in
// the history, by visitor, company, host, vehicle registration, date in and visit type,
// newest first. Select hides the window and hands the chosen visit to the opener, which
// shows it (the main window opens it in the visit form and selects it in its list).
//
// The window keeps its criteria and results between showings, so a receptionist can go
// back to the last search.

#include "Value.h"

#include <QObject>
#include <functional>
#include <memory>

namespace quillon {
class RuzidIdazor;
}

namespace kestal {

class KestalFindVisits : public QObject {
    Q_OBJECT

public:
    // The visit chosen and whether it is on site (listed under "Current").
    using Opener = std::function<void(qint32 visitID, bool current)>;

    explicit KestalFindVisits(Opener open, QObject* parent = nullptr);
    ~KestalFindVisits() override;

    // Connects to the program's data file (once), shows the window modally and, when the
    // user selected a visit, runs the opener after the window has gone.
    void Show();

    quillon::RuzidIdazor& search() { return *search_; }

    // The statement of a search: current and past visits with their names, restricted
    // by the criteria's WHERE condition ("" for none) and the top-N predicate.
    static QString Statement(const QString& topPredicate, const QString& where);

private:
    void Searched();
    void Cleared();
    void Selected(const QList<QList<kv::Value>>& rows);
    bool Connect();
    void SetupCriteria();
    void SetupColumns();

    Opener open_;
    std::unique_ptr<quillon::RuzidIdazor> search_;
    qint32 chosenVisit_ = 0;
    bool chosenCurrent_ = false;
};

} // namespace kestal

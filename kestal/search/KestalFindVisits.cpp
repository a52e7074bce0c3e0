/*
 * Runs the Find Visits search dialog over current visits and the history together, and hands the
 * chosen visit to the opener. The constructor sets up the search object (criteria, the unique
 * columns, the font and the size) and wires its Searched, Cleared and Selected signals to this
 * object. Show connects once, clears the last choice and shows the dialog. Selected records the
 * chosen row and hides the dialog, and after ShowDialog returns, Show calls the opener with the
 * visit's key and whether it came from the current list. Searched builds the statement from the
 * criteria and then applies the column settings again.
 */
#include "KestalFindVisits.h"

#include "DataGrid.h"
#include "ErrObject.h"
#include "RuzidIdazor.h"
#include "SSCriteria.h"
#include "ScreenTwips.h"
#include "frmSS.h"
#include "mdlKestalMain.h"
#include "mdlKvBaseErrorUtils.h"

#include <QFont>

namespace kestal {
namespace {

// Both lists, the history first: a column's type is read from the first part of the
// union. The vehicle registration and the visit type's name come from the visit itself,
// joined as an inner join: the database can then merge the join into the statement
// rather than copying every visit for each statement it runs.
const QString kVisits = QStringLiteral(
    "SELECT h.VisitID AS VisitID, \"History\" AS List, h.VisitorName AS Visitor, "
    "h.CompanyName AS Company, h.HostName AS Host, t.VTName AS VisitType, "
    "v.VehicleReg AS VehicleReg, h.DateIn AS DateIn, h.TimeIn AS TimeIn, "
    "h.DateOut AS DateOut, h.TimeOut AS TimeOut\r\n"
    "FROM (vwVisitsHistory AS h INNER JOIN vwVisit AS v ON v.VisitID = h.VisitID) "
    "LEFT JOIN vwVisitTypes AS t ON t.VTID = v.VTID\r\n"
    "UNION ALL\r\n"
    "SELECT c.VisitID, \"Current\", c.VisitorName, c.CompanyName, c.HostName, t.VTName, "
    "c.VehicleReg, c.DateIn, c.TimeIn, v.DateOut, v.TimeOut\r\n"
    "FROM (vwVisitsCurrent AS c INNER JOIN vwVisit AS v ON v.VisitID = c.VisitID) "
    "LEFT JOIN vwVisitTypes AS t ON t.VTID = v.VTID");

// One search field: its name, the caption it shows, its search type and its tool tip.
struct CriterionField {
    const char* name;
    const char* caption;
    qint32 type;
    const char* tip;
};

// The criteria get positions 0 to 5 in this order. Their names are the column names that kVisits
// gives to the outer select.
const CriterionField kCriteria[] = {
    {"Visitor", "Visitor", quillon::kvSSTextGeneral, "Visitor's name, * for any letters"},
    {"Company", "Company", quillon::kvSSTextGeneral, "Company's name, * for any letters"},
    {"Host", "Host", quillon::kvSSTextGeneral, "Host's name, * for any letters"},
    {"VehicleReg", "Vehicle Registration", quillon::kvSSTextGeneral, "Vehicle registration"},
    {"DateIn", "Date In", quillon::kvSSTextDate, "Date of arrival, e.g. >1/Jan/2024"},
    {"VisitType", "Visit Type", quillon::kvSSTextGeneral, "Name of the visit type"},
};

// Wraps the exception with the application title and shows it, with the routine's name as the
// title.
void report(const std::exception& e, const QString& title) {
    kv::ERRNotify(kv::ErrObject::fromException(e, AppTitle()), title);
}

} // namespace

KestalFindVisits::KestalFindVisits(Opener open, QObject* parent)
    : QObject(parent), open_(std::move(open)), search_(std::make_unique<quillon::RuzidIdazor>()) {
    search_->setCaption(QStringLiteral("Find Visits"));
    search_->setAllowTopPredicate(true);
    search_->setAllowMultiSelect(false);
    // A row is told apart by its visit key and its list name together.
    search_->setGridUniqueCols(
        QList<kv::Value>{kv::Value(QStringLiteral("VisitID")), kv::Value(QStringLiteral("List"))});
    SetupCriteria();
    // Wide and tall enough for every column and a screenful of visits; the widths are set
    // for the small font of the main window's lists.
    quillon::frmSS& w = *search_->dialog();
    w.dbgSS()->setFont(QFont(QStringLiteral("Arial"), 8));
    // The dialog is set to 13000 twips wide, and 2500 twips are added to its current height.
    w.resize(kv::ui::twipsToPixelsX(&w, 13000), w.height() + kv::ui::twipsToPixelsY(&w, 2500));
    connect(search_.get(), &quillon::RuzidIdazor::Searched, this, &KestalFindVisits::Searched);
    connect(search_.get(), &quillon::RuzidIdazor::Cleared, this, &KestalFindVisits::Cleared);
    connect(search_.get(), &quillon::RuzidIdazor::Selected, this, &KestalFindVisits::Selected);
}

// Shuts down the search object before search_ destroys it.
KestalFindVisits::~KestalFindVisits() {
    search_->Shutdown();
}

// For example, with the top predicate "TOP 50 " and the filter "Visitor LIKE 'A*'", this gives
// "SELECT TOP 50 *" FROM the union AS f, then WHERE the filter and the ORDER BY. The predicate
// goes directly before "*", with nothing added between them. Rows are sorted newest first, and
// VisitID breaks ties.
QString KestalFindVisits::Statement(const QString& topPredicate, const QString& where) {
    QString sql = QStringLiteral("SELECT ") + topPredicate + QStringLiteral("*\r\nFROM (") +
                  kVisits + QStringLiteral(") AS f");
    if (!where.isEmpty())
        sql += QStringLiteral("\r\nWHERE ") + where;
    return sql + QStringLiteral("\r\nORDER BY DateIn DESC, TimeIn DESC, VisitID DESC;");
}

void KestalFindVisits::SetupCriteria() {
    quillon::SSCriteria& criteria = *search_->Criteria();
    qint16 position = 0;
    for (const CriterionField& field : kCriteria) {
        const QString name = QString::fromLatin1(field.name);
        criteria.Add(name, position++, field.type);
        const std::shared_ptr<quillon::SSCriterion> c = criteria.Item(kv::Value(name));
        c->setCaption(QString::fromLatin1(field.caption));
        c->setDesc(QString::fromLatin1(field.caption));
        c->setToolTip(QString::fromLatin1(field.tip));
    }
}

// Hides the key column, sets date and time formats and sets the widths. Searched calls this after
// each new grid statement.
void KestalFindVisits::SetupColumns() {
    using Pairs = QList<QPair<kv::Value, kv::Value>>;
    const auto pair = [](const char* name, const kv::Value& v) {
        return QPair<kv::Value, kv::Value>(kv::Value(QString::fromLatin1(name)), v);
    };
    search_->setGridHideCols(QList<kv::Value>{kv::Value(QStringLiteral("VisitID"))});
    search_->setGridFormatCols(Pairs{
        pair("DateIn", QStringLiteral("dd/mm/yy")), pair("TimeIn", QStringLiteral("hh:nn")),
        pair("DateOut", QStringLiteral("dd/mm/yy")), pair("TimeOut", QStringLiteral("hh:nn"))});
    // Widths in twips.
    search_->setGridSizeCols(
        Pairs{pair("List", 700), pair("Visitor", 1500), pair("Company", 1600), pair("Host", 1300),
              pair("VisitType", 1100), pair("VehicleReg", 950), pair("DateIn", 750),
              pair("TimeIn", 550), pair("DateOut", 750), pair("TimeOut", 550)});
}

// An existing connection is kept as it is. Otherwise the search connects to the data file with
// provider 1 and the file name and password from SystemDB, and the answer says whether the
// connection was made.
bool KestalFindVisits::Connect() {
    if (search_->isConnected())
        return true;
    search_->setDBConnect(
        quillon::KvConDefPairs{{QStringLiteral("Provider"), 1},
                               {QStringLiteral("MDBName"), SystemDB.DatabaseFile},
                               {QStringLiteral("MDBPassword"), SystemDB.JetPassword}});
    return search_->isConnected();
}

void KestalFindVisits::Show() {
    try {
        if (!Connect())
            return;
        // Cleared so that closing the dialog without a choice opens nothing.
        chosenVisit_ = 0;
        search_->ShowDialog();
    } catch (const std::exception& e) {
        report(e, QStringLiteral("FindVisitsShow"));
        return;
    }
    if (chosenVisit_ > 0 && open_)
        open_(chosenVisit_, chosenCurrent_);
}

void KestalFindVisits::Searched() {
    try {
        const QString where = search_->Criteria()->SQLWhereClause();
        search_->setGridSQL(Statement(search_->TopPredicate(), where));
        SetupColumns();
    } catch (const std::exception& e) {
        report(e, QStringLiteral("FindVisits_Searched"));
    }
}

void KestalFindVisits::Cleared() {
    search_->ClearCriteria();
    search_->ClearGrid();
}

// Only the first row is used. It is ignored, and the dialog stays open, when there is no row, the
// row has fewer than two values, or the key in the first value is not above 0.
void KestalFindVisits::Selected(const QList<QList<kv::Value>>& rows) {
    if (rows.isEmpty() || rows.first().size() < 2 || rows.first().first().toInt32() <= 0)
        return;
    chosenVisit_ = rows.first().first().toInt32();
    // Only the exact text "Current", which kVisits gives to its second part, counts as current;
    // "History" and anything else give false.
    chosenCurrent_ = rows.first().at(1).toText() == QLatin1String("Current");
    search_->HideDialog();
}

} // namespace kestal

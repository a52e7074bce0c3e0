// "Find Visits" over a real encrypted data file of 100,000 visits (the last 40 on site):
// criteria typed in the window's slots and Search give exactly the visits that match,
// newest first, with the first rows shown before the whole result is read; the top-N list
// limits them; Select hands over the chosen visit and whether it is on site, across the
// Current and History lists.
#include "Dao.h"
#include "DataControl.h"
#include "DataGrid.h"
#include "Installation.h"
#include "KestalFindVisits.h"
#include "RecordsetModel.h"
#include "RuzidIdazor.h"
#include "frmSS.h"
#include "mdlKestalMain.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <functional>

using kestal::KestalFindVisits;

namespace {

// Visit ids run from 1 to kVisits. With kOnSite at 40, visits 99961 to 100000 are still on site.
// All the others have booked out.
constexpr int kVisits = 100000;
constexpr int kOnSite = 40;
const QDate kFirstDay(2016, 1, 1);
const char* const kTypes[] = {"Contractor", "Delivery", "Interview", "Meeting"};

// The visits the file holds, worked out from the same rules that made it.
struct Visit {
    int id;
    QString visitor, company, host, type, reg;
    QDate dateIn;
    int timeIn; // seconds after midnight
    bool current;
};

// This must compute exactly what addVisits writes, because criteria() judges the window only
// against these values. Example for i = 7: visitor 1 + 49 = 50, shown as "Visitor 0050"; company 1
// + 50 % 50 = 1, "Company 01"; host 1 + 7 = 8, "Host 08"; type kTypes[3], "Meeting"; 7 % 3 ≠ 0, so
// no registration; day 21000 / 100000 = 0, the first day; time 28800 + 259 = 29059 s.
Visit visit(int i) {
    const int visitor = 1 + (i * 7) % 1000;
    Visit v;
    v.id = i;
    // Zero-padded to four digits, so 7 becomes "Visitor 0007". The SQL's substr('000' || i, -4)
    // produces the same text.
    v.visitor = QStringLiteral("Visitor %1").arg(visitor, 4, 10, QLatin1Char('0'));
    v.company = QStringLiteral("Company %1").arg(1 + visitor % 50, 2, 10, QLatin1Char('0'));
    v.host = QStringLiteral("Host %1").arg(1 + i % 20, 2, 10, QLatin1Char('0'));
    v.type = QString::fromLatin1(kTypes[i % 4]);
    v.reg = i % 3 == 0 ? QStringLiteral("AB%1 CDE").arg(i % 100) : QString();
    // Integer division spreads the visits over days 0 to 3000. Only i = 100000 reaches day 3000,
    // because 99999 * 3000 / 100000 truncates to 2999.
    v.dateIn = kFirstDay.addDays(static_cast<qint64>(i) * 3000 / kVisits);
    // Arrival times fall between 28800 s and 28800 + 32399 s, which is 08:00:00 to 16:59:59.
    v.timeIn = 28800 + (i * 37) % 32400;
    v.current = i > kVisits - kOnSite;
    return v;
}

// The visits and their names, added to a file with the program's schema.
void addVisits(dao::Database& db) {
    // %1 is kVisits and %2 is kVisits − kOnSite. Each column repeats a rule from visit(),
    // including SQLite's integer division for the day. Booked-out visits get same-day DateOut,
    // TimeOut 18:00:00, Archive −1 and BookoutMode 'N'. On-site visits get NULLs and Archive 0.
    db.Execute(
        QStringLiteral(
            "DELETE FROM VisitType;"
            "INSERT INTO VisitType (VTID, VTIndicator, VTName) VALUES (1, 'C', 'Contractor'), "
            "(2, 'D', 'Delivery'), (3, 'I', 'Interview'), (4, 'M', 'Meeting');"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50) "
            "INSERT INTO Company (CompanyID, CompanyName) SELECT i, 'Company ' || "
            "substr('0' || i, -2) FROM n;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20) "
            "INSERT INTO Host (HostID, HostName) SELECT i, 'Host ' || substr('0' || i, -2) "
            "FROM n;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
            "INSERT INTO Visitor (VisitorID, VisitorName, CompanyID) SELECT i, 'Visitor ' || "
            "substr('000' || i, -4), 1 + i % 50 FROM n;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "INSERT INTO Visits (VisitID, VisitorID, HostID, VTID, VehicleReg, DateIn, TimeIn, "
            "DateOut, TimeOut, Archive, AdminBookOut, BookoutMode) "
            "SELECT i, 1 + (i * 7) % 1000, 1 + i % 20, 1 + i % 4, "
            "CASE WHEN i % 3 = 0 THEN 'AB' || (i % 100) || ' CDE' END, "
            "date('2016-01-01', '+' || (i * 3000 / %1) || ' days'), "
            "time(28800 + (i * 37) % 32400, 'unixepoch'), "
            "CASE WHEN i > %2 THEN NULL ELSE date('2016-01-01', '+' || (i * 3000 / %1) || "
            "' days') END, CASE WHEN i > %2 THEN NULL ELSE '18:00:00' END, "
            "CASE WHEN i > %2 THEN 0 ELSE -1 END, 0, CASE WHEN i > %2 THEN NULL ELSE 'N' END "
            "FROM n;")
            .arg(kVisits)
            .arg(kVisits - kOnSite),
        dao::dbSQLPassThrough);
}

} // namespace

// One installation and one KestalFindVisits serve every test. Each test therefore reopens the same
// window and sees what the last one left behind. opened_ records each call of the Select callback
// as (VisitID, on site).
class TstSearchFindVisits : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::Installation> inst_;
    std::unique_ptr<KestalFindVisits> find_;
    QList<QPair<qint32, bool>> opened_;

    quillon::frmSS& window() { return *find_->search().dialog(); }

    // Shows the window and runs body while it is up; the window is closed afterwards
    // unless the body's Select closed it.
    void whileShown(const std::function<void(quillon::frmSS&)>& body) {
        // The zero-delay timer is queued before Show. body then runs from the event loop once the
        // window is up, rather than before it exists.
        QTimer::singleShot(0, this, [this, body] {
            body(window());
            find_->search().HideDialog();
        });
        find_->Show();
    }

    // Clearing first keeps text from an earlier test out of the slot. keyClicks types the text key
    // by key, as a user would.
    static void type(quillon::frmSS& w, int slot, const QString& text) {
        w.txtCriterion(slot)->clear();
        QTest::keyClicks(w.txtCriterion(slot), text);
    }

    // Every VisitID of the results in their order (reads them all).
    static QList<int> resultKeys(quillon::frmSS& w) {
        QList<int> keys;
        // Walking a clone reads every row without moving the grid's own position in the recordset.
        const std::unique_ptr<dao::Recordset> copy = w.datSS()->recordset()->Clone();
        for (copy->MoveFirst(); !copy->EOF(); copy->MoveNext())
            keys << copy->value(QStringLiteral("VisitID")).toInt32();
        return keys;
    }

private slots:
    // The data file is filled and closed inside its own block before the system database is
    // opened, so the shared pointer is released first.
    void initTestCase() {
        inst_ = std::make_unique<testsupport::Installation>();
        {
            const std::shared_ptr<dao::Database> db = inst_->makeDataFile();
            QVERIFY(db);
            addVisits(*db);
            db->Close();
        }
        const QString opened = inst_->openSystemDatabase();
        // An empty string means the open succeeded; otherwise the string holds the message shown
        // on failure.
        QVERIFY2(opened.isEmpty(), qPrintable(opened));
        find_ = std::make_unique<KestalFindVisits>([this](qint32 id, bool current) {
            opened_.append({id, current});
        });
    }
    // Clearing here means each test checks only the Select calls it caused itself.
    void init() { opened_.clear(); }
    // A prompt that the scripted prompter did not expect fails whichever test raised it.
    void cleanup() { QCOMPARE(inst_->prompter->unexpected(), 0); }
    void cleanupTestCase() {
        // The finder is destroyed while the installation it was built on still exists.
        find_.reset();
        inst_.reset();
    }

    // Slot order: visitor, company, host, vehicle registration, date, visit type. Dates are day
    // first. The rule text only picks a predicate in criteria(). "Visitor 00*" can match only
    // visitors 1 to 99, since there is no visitor 0.
    void criteria_data() {
        QTest::addColumn<QStringList>("typed"); // one text per slot
        QTest::addColumn<QString>("rule");      // which visits must come back
        QTest::newRow("one visitor") << QStringList{"Visitor 0007"} << "visitor 7";
        QTest::newRow("visitors by pattern, after a date")
            << QStringList{"Visitor 00*", "", "", "", ">1/Jan/2024"} << "visitor<100, 2024";
        QTest::newRow("company in a year")
            << QStringList{"", "company 07", "", "", "Between 1/1/2020 And 31/12/2020"}
            << "company 7, 2020";
        QTest::newRow("vehicle registration") << QStringList{"", "", "", "AB7 CDE"} << "AB7";
        QTest::newRow("host and visit type")
            << QStringList{"", "", "Host 06", "", "", "Delivery"} << "host 6, delivery";
        QTest::newRow("one day without a vehicle")
            << QStringList{"", "", "", "@BLANK", "1/6/2018"} << "1 June 2018, no vehicle";
    }
    // The expected ids come from visit() over the whole file and are then put in the window's
    // order. After Search the caption reads "Matching=?" because the count is unknown until every
    // row is read. Download All then gives the real count with English digit grouping.
    void criteria() {
        QFETCH(QStringList, typed);
        QFETCH(QString, rule);
        const std::function<bool(const Visit&)> match = [&rule](const Visit& v) {
            if (rule == QLatin1String("visitor 7"))
                return v.visitor == QLatin1String("Visitor 0007");
            if (rule == QLatin1String("visitor<100, 2024"))
                return v.visitor.mid(8).toInt() < 100 && v.dateIn > QDate(2024, 1, 1);
            if (rule == QLatin1String("company 7, 2020"))
                return v.company == QLatin1String("Company 07") && v.dateIn.year() == 2020;
            if (rule == QLatin1String("AB7"))
                return v.reg == QLatin1String("AB7 CDE");
            if (rule == QLatin1String("host 6, delivery"))
                return v.host == QLatin1String("Host 06") && v.type == QLatin1String("Delivery");
            return v.dateIn == QDate(2018, 6, 1) && v.reg.isEmpty();
        };
        QList<int> expected;
        for (int i = kVisits; i >= 1; --i)
            if (match(visit(i)))
                expected << i;
        // A rule that matched nothing would let an empty result pass, so that case is refused.
        QVERIFY(!expected.isEmpty());

        QList<int> got;
        QString counted;
        whileShown([&](quillon::frmSS& w) {
            // value() returns an empty string past the end of typed. All six slots are therefore
            // written, and leftovers from earlier rows are cleared.
            for (int slot = 0; slot < 6; ++slot)
                type(w, slot, typed.value(slot));
            w.cmdSearch()->click();
            QCOMPARE(w.datSSCaption()->text(), QStringLiteral("Matching=?"));
            w.cmdDloadAll()->click();
            counted = w.datSSCaption()->text();
            got = resultKeys(w);
        });
        QCOMPARE(counted,
                 QStringLiteral("Matching=") + QLocale(QLocale::English).toString(expected.size()));
        // Newest first; visits of one day by time of arrival, latest first.
        std::sort(expected.begin(), expected.end(), [](int a, int b) {
            const Visit x = visit(a), y = visit(b);
            if (x.dateIn != y.dateIn)
                return x.dateIn > y.dateIn;
            // VisitIDs are unique, so the final comparison makes the order total even when date
            // and time are equal.
            return x.timeIn != y.timeIn ? x.timeIn > y.timeIn : a > b;
        });
        QCOMPARE(got, expected);
    }

    // Every visit asked for: the first rows show while the rest is still unread.
    void firstRowsBeforeTheWholeResult() {
        int known = 0;
        QString caption;
        int first = 0;
        whileShown([&](quillon::frmSS& w) {
            for (int slot = 0; slot < 6; ++slot)
                type(w, slot, QString());
            w.cmdSearch()->click();
            caption = w.datSSCaption()->text();
            known = w.dbgSS()->model()->fetchedRows();
            first = w.dbgSS()->value(0, QStringLiteral("VisitID")).toInt32();
        });
        QCOMPARE(caption, QStringLiteral("Matching=?"));
        QVERIFY(known > 0);
        QVERIFY2(known < kVisits, qPrintable(QString::number(known)));
        // The newest visit is 100000, the only visit on day 3000. It must already be in row 0
        // while fewer than all rows are fetched.
        QCOMPARE(first, kVisits);
    }

    // Visitor 0007 needs (i * 7) % 1000 = 6, so i % 1000 = 858: ids 858, 1858, …, 99858, which is
    // 100 visits. Top 25 keeps the newest: 99858 down to 99858 − 24000 = 75858.
    void topN() {
        QList<int> got;
        whileShown([&](quillon::frmSS& w) {
            type(w, 0, QStringLiteral("Visitor 0007"));
            w.cboTop()->setCurrentIndex(w.cboTop()->findText(QStringLiteral("Top 25")));
            w.cmdSearch()->click();
            got = resultKeys(w);
            // The window keeps its state between tests, so the limit is reset before the next test
            // searches.
            w.cboTop()->setCurrentIndex(0);
        });
        QCOMPARE(got.size(), 25);
        QCOMPARE(got.first(), 99858);
        QCOMPARE(got.last(), 75858);
    }

    // Visitor 0001 was here 99 times before and is on site now.
    void selectOpensAcrossCurrentAndHistory_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("visitID");
        QTest::addColumn<bool>("current");
        QTest::newRow("on site") << 0 << kVisits << true;
        QTest::newRow("in the history") << 1 << kVisits - 1000 << false;
        QTest::newRow("first visit") << 99 << 1000 << false;
    }
    void selectOpensAcrossCurrentAndHistory() {
        QFETCH(int, row);
        QFETCH(int, visitID);
        QFETCH(bool, current);
        QStringList lists;
        whileShown([&](quillon::frmSS& w) {
            for (int slot = 0; slot < 6; ++slot)
                type(w, slot, slot == 0 ? QStringLiteral("visitor 0001") : QString());
            w.cmdSearch()->click();
            w.cmdDloadAll()->click();
            const std::unique_ptr<dao::Recordset> copy = w.datSS()->recordset()->Clone();
            for (copy->MoveFirst(); !copy->EOF(); copy->MoveNext())
                lists << copy->value(QStringLiteral("List")).toText();
            w.datSS()->moveToRow(row);
            w.cmdSelect()->click();
            // Select closes the window itself. The HideDialog in whileShown then has nothing left
            // to close.
            QVERIFY(!w.isVisible());
        });
        QCOMPARE(lists.size(), 100);
        QCOMPARE(lists.count(QStringLiteral("Current")), 1);
        QCOMPARE(lists.count(QStringLiteral("History")), 99);
        // Exactly one call, carrying the chosen row's VisitID and whether it is on site.
        QCOMPARE(opened_, (QList<QPair<qint32, bool>>{{visitID, current}}));
    }

    // Closing the window without Select opens nothing, and the results stay for next time.
    void closingOpensNothing() {
        int rows = 0;
        whileShown([&](quillon::frmSS& w) {
            type(w, 0, QStringLiteral("Visitor 0002"));
            w.cmdSearch()->click();
        });
        // Showing the window again must bring back the criteria and results of the previous search
        // without another Search.
        whileShown([&](quillon::frmSS& w) {
            QCOMPARE(w.txtCriterion(0)->text(), QStringLiteral("Visitor 0002"));
            rows = w.dbgSS()->model()->rowCount();
            w.close();
        });
        QVERIFY(rows > 0);
        QVERIFY(opened_.isEmpty());
    }
};

// The full application main, since the window's widgets need a GUI.
QTEST_MAIN(TstSearchFindVisits)
#include "tst_search_findvisits.moc"

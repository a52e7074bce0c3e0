// The window comes back where the user left it: place, size, state and the widths they
// gave the columns, through a restart (a new window reading the user's settings).
#include "Column.h"
#include "DataGrid.h"
#include "ProgramTest.h"
#include "RecordsetModel.h"
#include "RegistryUtils.h"
#include "WindowGestures.h"
#include "frmKestalMain.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTabBar>
#include <QTableView>
#include <QtTest>

using kestal::frmKestalMain;
using namespace testsupport;

namespace {
const QDate kToday(2026, 12, 7);

int sectionOf(frmKestalMain& w, int page, const QString& field) {
    return w.tdbVIS(page)->model()->fieldIndex(field);
}
int widthOf(frmKestalMain& w, int page, const QString& field) {
    return w.tdbVIS(page)->view()->horizontalHeader()->sectionSize(sectionOf(w, page, field));
}
} // namespace

class TstMainWinPlaces : public MainWindowTest {
    Q_OBJECT

private slots:
    void init() {
        if (!startProgram())
            return;
        fx_->addVisit(QStringLiteral("Ann"), QStringLiteral("Acme"), kToday, QTime(8, 0));
        fx_->addVisit(QStringLiteral("Bob"), QStringLiteral("Acme"), kToday, QTime(8, 0),
                      QStringLiteral("N"));
    }
    void cleanup() { closeProgram(true); }

    void restart_data() {
        QTest::addColumn<bool>("maximised");
        QTest::newRow("normal") << false;
        QTest::newRow("maximised") << true;
    }
    void restart() {
        QFETCH(bool, maximised);
        const QRect place(60, 50, 640, 420);
        {
            auto w = showMainWindow();
            QVERIFY(w);
            w->setGeometry(place);
            if (maximised)
                w->showMaximized();
            // The user widens two columns on two pages.
            QHeaderView* current = w->tdbVIS(0)->view()->horizontalHeader();
            current->resizeSection(sectionOf(*w, 0, QStringLiteral("VisitorName")), 230);
            w->tabVIS()->setCurrentIndex(frmKestalMain::PageHistory);
            QHeaderView* history = w->tdbVIS(2)->view()->horizontalHeader();
            history->resizeSection(sectionOf(*w, 2, QStringLiteral("HostName")), 190);
            // Reading a list again keeps what the user chose.
            w->PageVISMarkAllDirty(true);
            QCOMPARE(widthOf(*w, 2, QStringLiteral("HostName")), 190);
            QVERIFY(w->close());
        }
        auto w = showMainWindow();
        QVERIFY(w);
        QCOMPARE(w->isMaximized(), maximised);
        const QRect back = maximised ? w->normalGeometry() : w->geometry();
        QCOMPARE(back.size(), place.size());
        QVERIFY2((back.topLeft() - place.topLeft()).manhattanLength() <= 2,
                 qPrintable(QStringLiteral("%1,%2").arg(back.x()).arg(back.y())));
        QCOMPARE(widthOf(*w, 0, QStringLiteral("VisitorName")), 230);
        // Columns the user left alone keep the list's own widths.
        QCOMPARE(w->tdbVIS(0)->column(QStringLiteral("CompanyName"))->widthMM(), 35.0);
        w->tabVIS()->setCurrentIndex(frmKestalMain::PageHistory);
        QCOMPARE(widthOf(*w, 2, QStringLiteral("HostName")), 190);
    }

    // A place on a screen that is gone (a second monitor unplugged) comes back on screen.
    void aPlaceOffEveryScreenComesBack() {
        brindle::RegistryUtils settings;
        QVERIFY(settings.SetREGSetting(QStringLiteral("Kestal"), QStringLiteral("Forms"),
                                       QStringLiteral("frmKestalMain"),
                                       QStringLiteral("-90000,-90000,6000,9000,1;")));
        auto w = showMainWindow();
        QVERIFY(w);
        QVERIFY(!w->isMinimized());
        QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().intersects(w->geometry()));
    }

    // The last column takes the width the others leave.
    void lastColumnTakesTheSpareWidth() {
        auto w = showMainWindow();
        QVERIFY(w);
        w->showMaximized();
        QTableView* view = w->tdbVIS(0)->view();
        QVERIFY(QTest::qWaitFor([&] {
            QHeaderView* h = view->horizontalHeader();
            return h->sectionViewportPosition(h->count() - 1) + h->sectionSize(h->count() - 1) >=
                   view->viewport()->width() - 1;
        }));
    }
};

QTEST_MAIN(TstMainWinPlaces)
#include "tst_mainwin_places.moc"

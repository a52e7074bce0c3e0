// Action statements and their error box, transactions, table look-up and database
// properties, on a real encrypted file.
#include "ScriptedPrompter.h"
#include "WidgetsFile.h"
#include "mdlKvLDAOUtils.h"

#include <QtTest>

using namespace kv;

// Runs action statements, transactions, table look-ups and database properties against the widgets
// file. Each test starts from the two rows that cleanup restores.
class TstDaoStatements : public testdata::WidgetsTest {
    Q_OBJECT

    int count(const QString& where) {
        // The condition is pasted into the statement as it stands, so callers pass SQL text,
        // quotes included.
        auto rs = KvDAOGetRecordsetRO(c_, "SELECT WidgetID FROM Widgets WHERE " + where);
        int n = 0;
        // A refused open leaves rs null. The loop then never runs and the count is 0.
        for (; rs && !rs->EOF(); rs->MoveNext())
            ++n;
        KvDAOCloseObject(rs);
        return n;
    }

private slots:
    void initTestCase() { makeFile(); }
    void init() { openFile(); }
    // Deletes every row past WidgetID 2 while the connection is still open, so that rows a test
    // added do not reach the next test. The file is only made once.
    void cleanup() {
        KvDAOExecuteSQL(c_, "DELETE * FROM Widgets WHERE WidgetID > 2");
        closeFile();
    }

    // The insert and the count write the same day in two literal forms, numeric and with a month
    // name. The expected 2 is the new row plus one row of that day already in the file.
    void executeRuns() {
        QVERIFY(KvDAOExecuteSQL(c_, "INSERT INTO Widgets (Name, Made) VALUES (\"Bolt\", "
                                    "#12/7/2026#)"));
        QCOMPARE(count("Made = #7/Dec/2026#"), 2);
        QVERIFY(prompter_->calls().isEmpty());
    }

    void executeWithNothingToRun_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("connected");
        // Spaces alone count as nothing to run. The statement is skipped without any box.
        QTest::newRow("blank") << "   " << true;
        QTest::newRow("not connected") << "DELETE * FROM Widgets" << false;
    }
    void executeWithNothingToRun() {
        QFETCH(QString, sql);
        QFETCH(bool, connected);
        if (!connected)
            KvDAOCloseConnection(c_);
        QVERIFY(!KvDAOExecuteSQL(c_, sql));
        QVERIFY(prompter_->calls().isEmpty());
    }

    // Engine errors outside the parameter groups: one Yes/No box; Yes lists the errors.
    void refusedStatementBox_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("yes");
        // The two duplicate rows differ only in the case of the name. Both must clash with the
        // existing row, so the uniqueness check ignores case.
        QTest::newRow("duplicate, no")
            << "INSERT INTO Widgets (Name) VALUES ('GEAR')" << 3022 << false;
        QTest::newRow("duplicate, yes")
            << "INSERT INTO Widgets (Name) VALUES ('gear')" << 3022 << true;
        QTest::newRow("no such table") << "DELETE * FROM Gadgets" << 3078 << false;
        QTest::newRow("syntax") << "UPDATE Widgets SET Name = WHERE" << 3075 << true;
        QTest::newRow("required value")
            << "INSERT INTO Widgets (Made) VALUES (#1/1/2026#)" << 3314 << false;
    }
    void refusedStatementBox() {
        QFETCH(QString, sql);
        QFETCH(int, number);
        QFETCH(bool, yes);
        // Two answers are queued. The first answers the Yes/No box. The OK is used only if Yes
        // opens the details box.
        prompter_->answer(yes ? MsgResult::Yes : MsgResult::No);
        prompter_->answer(MsgResult::OK);
        QVERIFY(!KvDAOExecuteSQL(c_, sql));
        const QList<MessageRequest> boxes = prompter_->messages();
        QCOMPARE(boxes.size(), yes ? 2 : 1);
        QCOMPARE(boxes[0].caption, "Get QueryDef Results Via DAO");
        // Unlike the recordset box, the description line shows the fixed text "[Misc.]" after two
        // spaces, and the text ends with an extra CR LF. The number is the expected one from the
        // data row.
        QCOMPARE(boxes[0].text, "Error '" + QString::number(number) +
                                    "'\r\nDesc:  [Misc.]\r\n\r\n[Press 'Yes' to view more "
                                    "details]\r\n");
        QCOMPARE(boxes[0].icon, MsgIcon::Critical);
        QCOMPARE(boxes[0].buttons, MsgButtons::YesNo);
        QCOMPARE(boxes[0].defaultButton, 2);
        if (yes) {
            // The details box lists each error with its number followed by "::".
            QCOMPARE(boxes[1].caption, "@KvDAODebugListErrors");
            QVERIFY(boxes[1].text.contains(QString::number(number) + "::"));
        }
        // Every refused statement must leave the table at its starting two rows.
        QCOMPARE(count("WidgetID > 0"), 2);
    }

    void transactions() {
        QVERIFY(KvDAOBeginTrans(c_));
        // The count below runs on the same connection, so it sees the uncommitted row before the
        // rollback.
        QVERIFY(KvDAOExecuteSQL(c_, "INSERT INTO Widgets (Name) VALUES ('Rolled back')"));
        QCOMPARE(count("Name = 'rolled back'"), 1);
        // A second KvDAOBeginTrans while one is open must return false. The open transaction is
        // left for the rollback below.
        QVERIFY(!KvDAOBeginTrans(c_)); // nested: refused
        QVERIFY(KvDAORollback(c_));
        QCOMPARE(count("Name = 'rolled back'"), 0);

        QVERIFY(KvDAOBeginTrans(c_));
        QVERIFY(KvDAOExecuteSQL(c_, "INSERT INTO Widgets (Name) VALUES ('Kept')"));
        QVERIFY(KvDAOCommitTrans(c_));
        QCOMPARE(count("Name = 'kept'"), 1);

        // After a commit there is no open transaction, so both commit and rollback must return
        // false without a prompt.
        QVERIFY(!KvDAOCommitTrans(c_)); // nothing to commit
        QVERIFY(!KvDAORollback(c_));
        QVERIFY(prompter_->calls().isEmpty());
    }

    void tableExists_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("exists");
        QTest::newRow("same case") << "Widgets" << true;
        // Table names are matched without regard to case, but a prefix of a name, an empty name or
        // a view name must not match.
        QTest::newRow("other case") << "wIDGETS" << true;
        QTest::newRow("prefix only") << "Widget" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("a view is no table") << "vwWidgets" << false;
    }
    void tableExists() {
        QFETCH(QString, name);
        QFETCH(bool, exists);
        QCOMPARE(DBCheckTBLExist(c_, name), exists);
        // With the connection closed, every name is reported missing, including one that exists.
        KvDAOCloseConnection(c_);
        QVERIFY(!DBCheckTBLExist(c_, name));
        QVERIFY(prompter_->calls().isEmpty());
    }

    void properties() {
        // A property not yet in the file gives back the default passed in.
        QCOMPARE(KvDAOGetDBProperty(c_, "SiteName", Value("none")), Value("none"));
        QVERIFY(KvDAOSetDBProperty(c_, "SiteName", Value("North Gate")));
        QCOMPARE(KvDAOGetDBProperty(c_, "SiteName", Value("none")).toText(), "North Gate");
        QVERIFY(KvDAOSetDBProperty(c_, "SiteName", Value("South Gate")));
        // A numeric property is created with the dbLong type given as the fourth argument.
        QVERIFY(KvDAOSetDBProperty(c_, "Desks", Value(3), dao::dbLong));
        KvDAOCloseConnection(c_);
        // On a closed connection, setting a property fails and getting one falls back to the
        // default.
        QVERIFY(!KvDAOSetDBProperty(c_, "SiteName", Value("x")));
        QCOMPARE(KvDAOGetDBProperty(c_, "SiteName", Value("none")), Value("none"));
        // Properties live in the file.
        c_ = testdata::openWidgets(path_);
        // Reopening the file proves both properties were stored in it. The lower-case name and the
        // missing default check that lookup ignores case.
        QCOMPARE(KvDAOGetDBProperty(c_, "sitename").toText(), "South Gate");
        QCOMPARE(KvDAOGetDBProperty(c_, "Desks").toInt32(), 3);
        QVERIFY(prompter_->calls().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstDaoStatements)
#include "tst_daostatements.moc"

// Recordsets opened through a connection: read-only against editable, append-only, the
// quiet refusals, the error box with its caption, and the count of recordsets opened.
#include "ScriptedPrompter.h"
#include "WidgetsFile.h"
#include "mdlKvLDAOUtils.h"

#include <QtTest>

using namespace kv;

namespace {
// Names the three recordset-opening functions so that data-driven rows can pick one.
// Q_DECLARE_METATYPE below lets QTest::addColumn and QFETCH carry it.
enum class Opener { RO, RW, AppendOnly };
}
Q_DECLARE_METATYPE(Opener)

class TstDaoRecordsets : public testdata::WidgetsTest {
    Q_OBJECT

    std::unique_ptr<dao::Recordset> open(Opener how, const QString& sql, bool showErrors = true) {
        // RO and RW both ask for a dynaset and pass showErrors on. The append-only function takes
        // only the connection and the statement, so showErrors never reaches it. That is why no
        // quiet append row exists in refusedStatementShowsTheEngineBox_data.
        switch (how) {
        case Opener::RO:
            return KvDAOGetRecordsetRO(c_, sql, dao::dbOpenDynaset, showErrors);
        case Opener::RW:
            return KvDAOGetRecordsetRW(c_, sql, dao::dbOpenDynaset, showErrors);
        case Opener::AppendOnly:
            // AppendOnly leaves the switch and falls through to the return after it. So does any
            // value the cases do not name.
            break;
        }
        return KvDAOGetRecordsetAppendOnly(c_, sql);
    }

private slots:
    // The file is built once for the whole class. Rows a test changes or adds stay in it, which is
    // why tests undo their own edits.
    void initTestCase() { makeFile(); }
    // Each test gets a fresh connection from init and loses it in cleanup. A test that closes c_
    // itself therefore does not affect the next one.
    void init() { openFile(); }
    void cleanup() { closeFile(); }

    // A read-only recordset must refuse Edit with a DaoError. A read-write one on the same table
    // must accept an edit that later reads can see. The test also checks how many recordsets were
    // opened along the way.
    void readOnlyCannotEditReadWriteCan() {
        auto ro = KvDAOGetRecordsetRO(c_, "SELECT * FROM Widgets ORDER BY Name");
        QVERIFY(KvDAORecordsetIsValid(ro.get(), true));
        QCOMPARE(ro->value("Name").toText(), "Gear");
        QVERIFY(!ro->Updatable());
        QVERIFY_THROWS_EXCEPTION(dao::DaoError, ro->Edit());
        KvDAOCloseObject(ro);

        // 'gear' finds the row read back as "Gear" above, so the test expects the engine to
        // compare Name without regard to case.
        auto rw = KvDAOGetRecordsetRW(c_, "SELECT * FROM Widgets WHERE Name = 'gear'");
        QVERIFY(KvDAORecordsetIsValid(rw.get(), true));
        QVERIFY(rw->Updatable());
        rw->Edit();
        rw->setValue("Name", "Cog");
        rw->Update();
        KvDAOCloseObject(rw);
        // The rename is looked for in yet another case after the read-write recordset has been
        // closed. This proves that Update wrote it to the file.
        auto check = KvDAOGetRecordsetRO(c_, "SELECT Name FROM Widgets WHERE Name = 'COG'");
        QVERIFY(KvDAORecordsetIsValid(check.get(), true));
        KvDAOCloseObject(check);
        // Puts the name back, because the file outlives this test.
        QVERIFY(KvDAOExecuteSQL(c_, "UPDATE Widgets SET Name = 'Gear' WHERE Name = 'Cog'"));
        // Three recordsets were opened: ro, rw and check. KvDAOExecuteSQL is expected to add
        // nothing to the count.
        QCOMPARE(c_.RecordsetCount, 3);
        // No prompt of any kind is expected when every step succeeds.
        QVERIFY(prompter_->calls().isEmpty());
    }

    // A row added through the view vwWidgets must land in Widgets with a new key.
    void appendOnlyAddsRows() {
        auto rs = KvDAOGetRecordsetAppendOnly(c_, "SELECT WidgetID, Name FROM vwWidgets");
        QVERIFY(KvDAORecordsetIsValid(rs.get()));
        rs->AddNew();
        // The key is read after AddNew but before Update. The test expects it to be known already
        // and to lie beyond the keys of the rows the file started with.
        const int id = rs->value("WidgetID").toInt32();
        QVERIFY(id > 2);
        rs->setValue("Name", "Flange");
        rs->Update();
        KvDAOCloseObject(rs);
        auto check = KvDAOGetRecordsetRO(c_, "SELECT Name FROM Widgets WHERE WidgetID = " +
                                                 QString::number(id));
        QVERIFY(KvDAORecordsetIsValid(check.get(), true));
        QCOMPARE(check->value("Name").toText(), "Flange");
        KvDAOCloseObject(check);
        // Removes the added row so that the shared file keeps its starting rows.
        QVERIFY(KvDAOExecuteSQL(c_, "DELETE * FROM Widgets WHERE Name = 'Flange'"));
    }

    // A blank statement or a closed connection gives nothing, quietly, and counts nothing.
    void nothingToOpenGivesEmptyWithoutBox_data() {
        QTest::addColumn<Opener>("how");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("connected");
        // Each of the three openers gets three rows: an empty statement, one holding only spaces,
        // CR, LF and tab, and a real statement on a closed connection.
        for (auto [name, how] : {std::pair{"RO", Opener::RO}, std::pair{"RW", Opener::RW},
                                 std::pair{"append", Opener::AppendOnly}}) {
            QTest::addRow("%s empty", name) << how << "" << true;
            QTest::addRow("%s blanks", name) << how << "  \r\n\t " << true;
            QTest::addRow("%s not connected", name) << how << "SELECT * FROM Widgets" << false;
        }
    }
    void nothingToOpenGivesEmptyWithoutBox() {
        QFETCH(Opener, how);
        QFETCH(QString, sql);
        QFETCH(bool, connected);
        // Only the not-connected rows close c_ here. init reopens it for the next row.
        if (!connected)
            KvDAOCloseConnection(c_);
        QVERIFY(!open(how, sql));
        QVERIFY(prompter_->calls().isEmpty());
        // A refused or skipped open must leave RecordsetCount at zero.
        QCOMPARE(c_.RecordsetCount, 0);
    }

    void refusedStatementShowsTheEngineBox_data() {
        QTest::addColumn<Opener>("how");
        QTest::addColumn<bool>("showErrors");
        QTest::addColumn<QString>("caption");
        // The captions are compared exactly, spaces included. The RW text holds one backslash,
        // written "\\" in the C++ literal.
        QTest::newRow("RO") << Opener::RO << true << "Get Record Set Via DAO ( Read Only)";
        QTest::newRow("RW") << Opener::RW << true << "Get Record Set Via DAO ( Read\\Write)";
        QTest::newRow("append") << Opener::AppendOnly << true
                                << "Get Record Set Via DAO (Append Only)";
        // An empty caption marks a row where showErrors is false and no box may appear at all.
        QTest::newRow("RO quiet") << Opener::RO << false << "";
        QTest::newRow("RW quiet") << Opener::RW << false << "";
    }
    void refusedStatementShowsTheEngineBox() {
        QFETCH(Opener, how);
        QFETCH(bool, showErrors);
        QFETCH(QString, caption);
        // Queues "No" as the answer to the Yes/No box, so that no details box follows it.
        prompter_->answer(MsgResult::No);
        QVERIFY(!open(how, "SELECT * FROM NoSuchTable", showErrors));
        QCOMPARE(c_.RecordsetCount, 0);
        const QList<MessageRequest> boxes = prompter_->messages();
        if (caption.isEmpty()) {
            QVERIFY(boxes.isEmpty());
            return;
        }
        QCOMPARE(boxes.size(), 1); // No shows nothing further
        QCOMPARE(boxes[0].caption, caption);
        QCOMPARE(boxes[0].icon, MsgIcon::Critical);
        QCOMPARE(boxes[0].buttons, MsgButtons::YesNo);
        // The default button is compared as the plain number the prompter records.
        QCOMPARE(boxes[0].defaultButton, 2);
        // The box text is built from the engine's last error. For number N and description D the
        // test expects: Error 'N', CR LF, Desc:, CR LF, D, then CR LF CR LF and the "[Press 'Yes'
        // …]" line.
        const dao::EngineError last = dao::Engine::instance().Errors().constLast();
        QCOMPARE(boxes[0].text, "Error '" + QString::number(last.number) + "'\r\nDesc:\r\n" +
                                    last.description +
                                    "\r\n\r\n[Press 'Yes' to view more details]");
    }

    // The second argument asks for rows as well as an open recordset. A query that matches nothing
    // is therefore valid with false and invalid with true, and a null pointer is invalid either
    // way.
    void recordsetValidity() {
        QVERIFY(!KvDAORecordsetIsValid(nullptr));
        QVERIFY(!KvDAORecordsetIsValid(nullptr, true));
        auto none = KvDAOGetRecordsetRO(c_, "SELECT * FROM Widgets WHERE Name = 'nothing'");
        QVERIFY(KvDAORecordsetIsValid(none.get(), false));
        QVERIFY(!KvDAORecordsetIsValid(none.get(), true));
        // A forward-only recordset over the whole table has rows and so passes the stricter check.
        auto some = KvDAOGetRecordsetRO(c_, "SELECT * FROM Widgets", dao::dbOpenForwardOnly);
        QVERIFY(KvDAORecordsetIsValid(some.get(), true));
        KvDAOCloseObject(some);
        // After KvDAOCloseObject, whatever some.get() yields must be reported invalid.
        QVERIFY(!KvDAORecordsetIsValid(some.get()));
        KvDAOCloseObject(some); // closing twice is harmless
        std::unique_ptr<dao::Recordset> nothing;
        // Closing an empty unique_ptr must simply return.
        KvDAOCloseObject(nothing);
    }
};

QTEST_GUILESS_MAIN(TstDaoRecordsets)
#include "tst_daorecordsets.moc"

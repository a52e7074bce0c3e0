// The badge print adjustment in the machine-wide settings: what reads as an offset and
// what reads as none, and that saving writes only the keys given.
#include "Dao.h"
#include "InstallFolder.h"
#include "Installation.h"
#include "RegistryUtils.h"
#include "mdlKestalMain.h"

#include <QtTest>

using kv::Value;
// Registering std::optional<kv::Value> lets it serve as a QTest data column, with an empty
// optional meaning "not given".
Q_DECLARE_METATYPE(std::optional<kv::Value>)

namespace {

// Missing is the default that stored() returns when a key is absent. store() never writes it, so a
// data row can leave a key unset.
const QString Missing = "<missing>";

// Reads the machine-wide hive unless another hive is passed.
QString stored(const QString& key, int hive = brindle::kvlRegHiveLocalMachine) {
    return brindle::RegistryUtils().GetREGSetting("Kestal", "Printer", key, Missing, hive);
}

void store(const QString& key, const QString& value) {
    if (value != Missing)
        brindle::RegistryUtils().SetREGSetting("Kestal", "Printer", key, value,
                                               brindle::kvlRegHiveLocalMachine);
}

} // namespace

class TstPrintAdjust : public QObject {
    Q_OBJECT

private slots:
    // Each axis is read on its own. Blanks are trimmed. Text that is not wholly a number reads as
    // 0. Fractions round half to even, so 2.5 gives 2 and 3.5 gives 4. Values outside qint16
    // (99999 above 32767, −40000 below −32768) read as 0.
    void load_data() {
        QTest::addColumn<QString>("storedX");
        QTest::addColumn<QString>("storedY");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::newRow("nothing stored") << Missing << Missing << 0 << 0;
        QTest::newRow("text abc") << "abc"
                                  << "2" << 0 << 2;
        QTest::newRow("minus three") << "-3" << Missing << -3 << 0;
        QTest::newRow("empty") << ""
                               << "5" << 0 << 5;
        QTest::newRow("blanks around") << " 4 "
                                       << "-5" << 4 << -5;
        QTest::newRow("number and text") << "3mm"
                                         << "1" << 0 << 1;
        QTest::newRow("fraction rounds to even") << "2.5"
                                                 << "3.5" << 2 << 4;
        // A value too large for the offset would otherwise stop the program at start-up.
        QTest::newRow("out of range") << "99999"
                                      << "-40000" << 0 << 0;
    }
    void load() {
        QFETCH(QString, storedX);
        QFETCH(QString, storedY);
        QFETCH(int, x);
        QFETCH(int, y);
        testsupport::Installation inst;
        store("AdjustX", storedX);
        store("AdjustY", storedY);
        const kestal::PrintAdjustRecord r = kestal::LoadPrintAdjust();
        QCOMPARE(r.AdjustX, qint16(x));
        QCOMPARE(r.AdjustY, qint16(y));
        // Bad stored values are read quietly, without asking the user anything.
        QVERIFY(inst.prompter->calls().isEmpty());
    }

    // Both keys start at "1". A key is rewritten only for a numeric value or numeric text. An
    // absent value, non-numeric text or null leaves the key as it was.
    void save_data() {
        QTest::addColumn<std::optional<Value>>("x");
        QTest::addColumn<std::optional<Value>>("y");
        QTest::addColumn<QString>("storedX");
        QTest::addColumn<QString>("storedY");
        // Before each row: AdjustX "1", AdjustY "1".
        QTest::newRow("only Y given") << std::optional<Value>() << std::optional(Value(-2)) << "1"
                                      << "-2";
        QTest::newRow("only X given") << std::optional(Value(3)) << std::optional<Value>() << "3"
                                      << "1";
        QTest::newRow("both, as text")
            << std::optional(Value("-5")) << std::optional(Value("4")) << "-5"
            << "4";
        QTest::newRow("not numeric left alone")
            << std::optional(Value("abc")) << std::optional(Value(0)) << "1"
            << "0";
        QTest::newRow("null left alone")
            << std::optional(Value::null()) << std::optional(Value(5)) << "1"
            << "5";
        QTest::newRow("nothing given") << std::optional<Value>() << std::optional<Value>() << "1"
                                       << "1";
    }
    void save() {
        QFETCH(std::optional<Value>, x);
        QFETCH(std::optional<Value>, y);
        QFETCH(QString, storedX);
        QFETCH(QString, storedY);
        testsupport::Installation inst;
        store("AdjustX", "1");
        store("AdjustY", "1");
        // The call reports success even when it skips a value.
        QVERIFY(kestal::SavePrintAdjust(x, y));
        QCOMPARE(stored("AdjustX"), storedX);
        QCOMPARE(stored("AdjustY"), storedY);
        // Machine-wide: nothing lands in the user's own settings.
        QCOMPARE(stored("AdjustX", brindle::kvlRegHiveCurrentUser), Missing);
        QCOMPARE(stored("AdjustY", brindle::kvlRegHiveCurrentUser), Missing);
    }

    // Values saved as numbers read back unchanged, including a negative X.
    void savedValuesLoadBack() {
        testsupport::Installation inst;
        QVERIFY(kestal::SavePrintAdjust(Value(-4), Value(5)));
        const kestal::PrintAdjustRecord r = kestal::LoadPrintAdjust();
        QCOMPARE(r.AdjustX, qint16(-4));
        QCOMPARE(r.AdjustY, qint16(5));
    }
};

// Runs without a GUI, since these checks touch only settings.
QTEST_GUILESS_MAIN(TstPrintAdjust)
#include "tst_printadjust.moc"

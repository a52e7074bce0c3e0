// The notes lister: which items are used, the text and emphasised headers it shows, refused
// lists, Null and single values, colours and the minimum size.

#include "AutomationError.h"
#include "ScreenTwips.h"
#include "SimpleLister.h"
#include "SystemColours.h"

#include <QApplication>
#include <QTextBlock>
#include <QTextEdit>
#include <QtTest>

using namespace tessel;
using kv::Value;

// Registers both types so QTest data columns and QFETCH can carry them.
Q_DECLARE_METATYPE(ListDataArray)
Q_DECLARE_METATYPE(QList<ListerRange>)

namespace {

QTextEdit* notesOf(const SimpleLister& l) {
    return l.findChild<QTextEdit*>(QStringLiteral("rtbNotesText"));
}

// Each line of the box with whether all of it is bold.
struct ShownLine {
    QString text;
    bool bold;
    bool operator==(const ShownLine&) const = default;
};

// Walks every block of the document, including the empty last block after a trailing line end. A
// line counts as bold only if it has text and every fragment weighs at least QFont::Bold, so an
// empty line reads as not bold.
QList<ShownLine> shownLines(const QTextEdit* box) {
    QList<ShownLine> lines;
    for (QTextBlock b = box->document()->begin(); b.isValid(); b = b.next()) {
        bool bold = !b.text().isEmpty();
        for (auto it = b.begin(); !it.atEnd(); ++it)
            bold = bold && it.fragment().charFormat().fontWeight() >= QFont::Bold;
        lines.append({b.text(), bold});
    }
    return lines;
}

// Two notes, the second with an empty body, so the "{NO NOTE TEXT}" placeholder is exercised.
const ListDataArray kTwoNotes = {{"A", "one"}, {"B", ""}};

} // namespace

namespace QTest {
// Lets QCOMPARE print a mismatched line as its text, with " [bold]" added for bold lines. qstrdup
// allocates the buffer QTest later frees.
template <> char* toString(const ShownLine& l) {
    return qstrdup(QStringLiteral("%1%2").arg(l.text, l.bold ? " [bold]" : "").toUtf8());
}
} // namespace QTest

class TestSimpleLister : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the items, the gap size, the expected text and the header ranges as (start,
    // length) in that text. Every line ends in "\r\n", and a gap of 1 or 2 adds that many blank
    // lines after each note. 0, or an unknown value like 5, adds none. In the first row "A\r\n" is
    // 3 characters and "one\r\n" is 5; with the 2-character gap line, "B" starts at 10, and with
    // no gap at 8.
    void composedText_data() {
        QTest::addColumn<ListDataArray>("data");
        QTest::addColumn<int>("gap");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<ListerRange>>("headers");

        QTest::newRow("two notes, small gap")
            << kTwoNotes << 1 << "A\r\none\r\n\r\nB\r\n{NO NOTE TEXT}\r\n\r\n"
            << QList<ListerRange>{{0, 1}, {10, 1}};
        QTest::newRow("no gap") << kTwoNotes << 0 << "A\r\none\r\nB\r\n{NO NOTE TEXT}\r\n"
                                << QList<ListerRange>{{0, 1}, {8, 1}};
        QTest::newRow("large gap") << ListDataArray{{"Head", "x"}} << 2 << "Head\r\nx\r\n\r\n\r\n"
                                   << QList<ListerRange>{{0, 4}};
        QTest::newRow("unknown gap is none") << ListDataArray{{"Head", "x"}} << 5 << "Head\r\nx\r\n"
                                             << QList<ListerRange>{{0, 4}};
        // A body already ending in "\n" gets no added line end, only the gap. "H\r\n" (3) plus
        // "line\n" (5) plus the gap line (2) puts "I" at 10.
        QTest::newRow("body ending in a line feed")
            << ListDataArray{{"H", "line\n"}, {"I", "two\r\n"}} << 1
            << "H\r\nline\n\r\nI\r\ntwo\r\n\r\n"
            << QList<ListerRange>{{0, 1}, {10, 1}};
        // An element is used only when it has exactly two values and a header that is neither
        // blank nor Null. The surviving header and body are trimmed of spaces.
        QTest::newRow("blank and malformed elements skipped")
            << ListDataArray{{"  ", "lost"},
                             {Value::null(), "lost"},
                             {"only one"},
                             {"a", "b", "c"},
                             {},
                             {"  Kept  ", "  body  "}}
            << 0 << "Kept\r\nbody\r\n"
            << QList<ListerRange>{{0, 4}};
        // Non-text values are shown as text, and a Null body, like an empty one, shows the
        // placeholder.
        QTest::newRow("numbers and Null as text")
            << ListDataArray{{42, Value::null()}} << 0 << "42\r\n{NO NOTE TEXT}\r\n"
            << QList<ListerRange>{{0, 2}};
        // Only spaces are trimmed: the tab stays. " x\n " loses its outer spaces but keeps its
        // line feed, which then ends the line by itself.
        QTest::newRow("only spaces are trimmed")
            << ListDataArray{{"\tTab", " x\n "}} << 0 << "\tTab\r\nx\n"
            << QList<ListerRange>{{0, 4}};
    }
    void composedText() {
        QFETCH(ListDataArray, data);
        QFETCH(int, gap);
        QFETCH(QString, text);
        QFETCH(QList<ListerRange>, headers);
        // Both steps are plain functions, so the text and header ranges are checked without any
        // widget.
        const ListerText composed = composeListerText(usableListerItems(data), gap);
        QCOMPARE(composed.text, text);
        QCOMPARE(composed.headers, headers);
    }

    void shownWithBoldHeaders_data() {
        QTest::addColumn<int>("gap");
        QTest::addColumn<QList<ShownLine>>("lines");
        // The box splits the text on line ends. The gap line and the trailing line end therefore
        // show as empty lines, the last block included.
        QTest::newRow("small gap")
            << 1
            << QList<ShownLine>{
                   {"A", true}, {"one", false}, {"", false}, {"B", true}, {"{NO NOTE TEXT}", false},
                   {"", false}, {"", false}};
        QTest::newRow("no gap") << 0
                                << QList<ShownLine>{{"A", true},
                                                    {"one", false},
                                                    {"B", true},
                                                    {"{NO NOTE TEXT}", false},
                                                    {"", false}};
    }
    void shownWithBoldHeaders() {
        QFETCH(int, gap);
        QFETCH(QList<ShownLine>, lines);
        SimpleLister lister;
        lister.setGapSize(HlySimpleListerGapSizeConstants(gap));
        lister.setListData(kTwoNotes);
        QCOMPARE(shownLines(notesOf(lister)), lines);
        // The box is read-only, and the cursor starts at the beginning of the text.
        QVERIFY(notesOf(lister)->isReadOnly());
        QCOMPARE(notesOf(lister)->textCursor().position(), 0);
    }

    void gapChangeRedraws() {
        SimpleLister lister;
        lister.setListData(kTwoNotes);
        // Changing the gap after the data rebuilds the text at once. The box shows each "\r\n" as
        // a single "\n".
        lister.setGapSize(hlySLGapSizeLarge);
        QCOMPARE(notesOf(lister)->toPlainText(),
                 QStringLiteral("A\none\n\n\nB\n{NO NOTE TEXT}\n\n\n"));
    }

    void readsBackWhatWasAccepted() {
        SimpleLister lister;
        QVERIFY(!lister.ListData().has_value());
        // The first element is unusable, yet ListData returns the array exactly as given, not the
        // filtered items.
        const ListDataArray withUnusable = {{"", "skipped"}, {"A", "one"}};
        lister.setListData(withUnusable);
        QCOMPARE(lister.ListData(), std::optional<ListDataArray>(withUnusable));
    }

    void refusedListKeepsTheOldOne_data() {
        QTest::addColumn<ListDataArray>("refused");
        // No refused list has a usable element: the headers are blank, there are no elements, or
        // no element has exactly two values.
        QTest::newRow("every header blank") << ListDataArray{{"", "x"}, {"   ", "y"}};
        QTest::newRow("no elements") << ListDataArray{};
        QTest::newRow("no pairs") << ListDataArray{{"A"}, {"B", "b", "c"}};
    }
    void refusedListKeepsTheOldOne() {
        QFETCH(ListDataArray, refused);
        SimpleLister lister;
        lister.setListData(kTwoNotes);
        const QString before = notesOf(lister)->toPlainText();
        // A refused list throws, so reaching QFAIL means setListData accepted it. The exception's
        // number, description and source are all checked.
        try {
            lister.setListData(refused);
            QFAIL("the list was accepted");
        } catch (const kv::AutomationError& e) {
            QCOMPARE(e.number(), qint32(0x8004000Du));
            QCOMPARE(e.description(), QStringLiteral("Illegal 'ListData' value"));
            QCOMPARE(e.source(), QStringLiteral("SimpleLister"));
        }
        // The previous list and its shown text both survive the refused call.
        QCOMPARE(lister.ListData(), std::optional<ListDataArray>(kTwoNotes));
        QCOMPARE(notesOf(lister)->toPlainText(), before);
    }

    void singleValueEmptiesTheList_data() {
        QTest::addColumn<Value>("value");
        QTest::newRow("Null") << Value::null();
        QTest::newRow("a number") << Value(5);
        QTest::newRow("text") << Value("A");
    }
    void singleValueEmptiesTheList() {
        QFETCH(Value, value);
        SimpleLister lister;
        lister.setListData(kTwoNotes);
        // A value that is not an array, Null included, empties the list instead of being refused.
        lister.setListData(value);
        QVERIFY(!lister.ListData().has_value());
        QCOMPARE(notesOf(lister)->toPlainText(), QString());
        QVERIFY(lister.Redraw().isEmpty());
    }

    void colours_data() {
        QTest::addColumn<quint32>("back");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<quint32>("shown");
        // The default back colour 0x00C0FFFF is shown while the lister is enabled. Disabling shows
        // the 0x8000000B colour instead. A system colour value set as back colour is converted
        // with toQColor like any other.
        QTest::newRow("default, enabled") << 0x00C0FFFFu << true << 0x00C0FFFFu;
        QTest::newRow("default, disabled") << 0x00C0FFFFu << false << 0x8000000Bu;
        QTest::newRow("system colour") << 0x80000005u << true << 0x80000005u;
    }
    void colours() {
        QFETCH(quint32, back);
        QFETCH(bool, enabled);
        QFETCH(quint32, shown);
        SimpleLister lister;
        QCOMPARE(lister.BackColour(), 0x00C0FFFFu);
        lister.setBackColour(back);
        lister.setEnabled(enabled);
        QCOMPARE(notesOf(lister)->palette().color(QPalette::Base), kv::ui::toQColor(shown));
        QCOMPARE(notesOf(lister)->isEnabled(), enabled);
    }

    void systemBackColourFollowsThePalette() {
        SimpleLister lister;
        lister.setBackColour(0x80000005u);
        // Restores the default palette when the test ends, passed or failed, so later tests do not
        // inherit the changed Base colour.
        const auto restore = qScopeGuard([] { QApplication::setPalette(QPalette()); });
        QPalette palette = QApplication::palette();
        palette.setColor(QPalette::Base, QColor(12, 34, 56));
        QApplication::setPalette(palette);
        // A palette change reaches widgets through events, so QTRY_COMPARE polls until the notes
        // box picks it up.
        QTRY_COMPARE(notesOf(lister)->palette().color(QPalette::Base), QColor(12, 34, 56));
    }

    void minimumSize_data() {
        QTest::addColumn<double>("widthTwips");
        QTest::addColumn<double>("heightTwips");
        QTest::addColumn<double>("expectedWidth");
        QTest::addColumn<double>("expectedHeight");
        // The minimum is 1000 twips each way, applied per axis. A width of 300 becomes 1000 while
        // a height of 3000 is kept, and 15 by 15 becomes 1000 by 1000.
        QTest::newRow("too narrow") << 300.0 << 3000.0 << 1000.0 << 3000.0;
        QTest::newRow("too low") << 3000.0 << 500.0 << 3000.0 << 1000.0;
        QTest::newRow("both") << 15.0 << 15.0 << 1000.0 << 1000.0;
        QTest::newRow("large enough") << 4500.0 << 2000.0 << 4500.0 << 2000.0;
    }
    void minimumSize() {
        QFETCH(double, widthTwips);
        QFETCH(double, heightTwips);
        QFETCH(double, expectedWidth);
        QFETCH(double, expectedHeight);
        QWidget host;
        auto* lister = new SimpleLister(&host);
        host.resize(800, 600);
        host.show();
        lister->resize(kv::ui::twipsToPixelsX(lister, widthTwips),
                       kv::ui::twipsToPixelsY(lister, heightTwips));
        QCOMPARE(lister->size(), QSize(kv::ui::twipsToPixelsX(lister, expectedWidth),
                                       kv::ui::twipsToPixelsY(lister, expectedHeight)));
        // The notes box fills the whole lister, whatever size the lister ends up with.
        QCOMPARE(notesOf(*lister)->geometry(), lister->rect());
    }
};

QTEST_MAIN(TestSimpleLister)
#include "tst_tessel_simplelister.moc"

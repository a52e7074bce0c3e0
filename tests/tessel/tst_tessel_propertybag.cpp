// Design-time settings of the controls through the property bag: names, order and defaults
// written, the round trip through JSON, fonts, mouse pointers and icons.

#include "ActionStrip.h"
#include "PropertyBag.h"
#include "QuickSearchUI.h"
#include "SimpleLister.h"

#include <QPainter>
#include <QPushButton>
#include <QtTest>
#include <memory>

using namespace tessel;

using Entries = QList<QPair<QString, QVariant>>;
// Lets the ordered list of names and values be a data column.
Q_DECLARE_METATYPE(Entries)

namespace {

// Any kind other than the two named ones makes a SimpleLister.
std::unique_ptr<UserControl> makeControl(const QString& kind, QWidget* parent = nullptr) {
    if (kind == QLatin1String("ActionStrip"))
        return std::make_unique<ActionStrip>(parent);
    if (kind == QLatin1String("QuickSearchUI"))
        return std::make_unique<QuickSearchUI>(parent);
    return std::make_unique<SimpleLister>(parent);
}

// Writes the control, turns the bag into JSON and parses that into a fresh bag, so every check
// also covers the JSON step. A failed parse stops the whole test program.
PropertyBag throughJson(const UserControl& control) {
    PropertyBag written;
    control.writeProperties(written);
    PropertyBag read;
    if (!read.fromJson(written.toJson()))
        qFatal("a written bag did not read back");
    return read;
}

// Compares by the type of the expected value. Numbers fall to the default branch and compare as
// 64-bit integers, so a stored int, qint16 or quint32 colour matches an expected value such as
// 0x80000012LL. For pictures, only whether each one is null is compared.
bool sameValue(const QVariant& actual, const QVariant& expected) {
    switch (expected.typeId()) {
    case QMetaType::Bool:
        return actual.toBool() == expected.toBool();
    case QMetaType::QString:
        return actual.toString() == expected.toString();
    case QMetaType::QPixmap:
        return actual.value<QPixmap>().isNull() == expected.value<QPixmap>().isNull();
    default:
        return actual.toLongLong() == expected.toLongLong();
    }
}

// A 16 × 16 icon on transparency, with a red top-left quarter and a blue bottom-right quarter, so
// a lost or altered image shows in a pixel compare.
QPixmap patternIcon() {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.fillRect(0, 0, 8, 8, QColor(200, 10, 10));
    p.fillRect(8, 8, 8, 8, QColor(10, 10, 200));
    p.end();
    return QPixmap::fromImage(image);
}

// An empty pixmap, the value MouseIcon is expected to hold when no icon is set.
QVariant noPicture() {
    return QVariant::fromValue(QPixmap());
}

} // namespace

class TestPropertyBag : public QObject {
    Q_OBJECT

private slots:
    void writtenInOrderWithDefaults_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Entries>("entries"); // every name but Font, with its default
        QTest::newRow("ActionStrip")
            << "ActionStrip" << Entries{{"Enabled", true},          {"MouseIcon", noPicture()},
                                        {"MousePointer", 0},        {"ButtonSize", 0},
                                        {"ApplyCaption", "&Apply"}, {"ApplyEnabled", false},
                                        {"ApplyVisible", false},    {"CancelCaption", "&Cancel"},
                                        {"CancelEnabled", true},    {"CancelVisible", true},
                                        {"NewCaption", "&New"},     {"NewEnabled", false},
                                        {"NewVisible", false},      {"OKCaption", "&OK"},
                                        {"OKEnabled", true},        {"OKVisible", true}};
        QTest::newRow("QuickSearchUI") << "QuickSearchUI"
                                       << Entries{{"Enabled", true},
                                                  {"MouseIcon", noPicture()},
                                                  {"MousePointer", 0},
                                                  {"Caption", "Quick Search"},
                                                  {"RuzidIdazorEnabled", true},
                                                  {"CaptionForeColour", 0x80000012LL},
                                                  {"CriteriaBackColour", 0x80000005LL}};
        QTest::newRow("SimpleLister") << "SimpleLister"
                                      << Entries{{"Enabled", true},
                                                 {"MouseIcon", noPicture()},
                                                 {"MousePointer", 0},
                                                 {"BackColour", 0x00C0FFFFLL},
                                                 {"GapSize", 1}};
    }
    void writtenInOrderWithDefaults() {
        QFETCH(QString, kind);
        QFETCH(Entries, entries);
        QWidget host;
        // The control gets a host so that the font it inherits is known.
        const auto control = makeControl(kind, &host);
        const PropertyBag bag = throughJson(*control);

        QStringList names;
        for (const auto& [name, value] : entries)
            names.append(name);
        // Font is written second, right after Enabled. It is checked on its own because it holds a
        // QFont, which by default is the host's font.
        names.insert(1, QStringLiteral("Font"));
        QCOMPARE(bag.names(), names);
        for (const auto& [name, value] : entries) {
            const QVariant stored = bag.read(name, QVariant());
            QVERIFY2(sameValue(stored, value), qPrintable(name + ": " + stored.toString()));
        }
        QCOMPARE(bag.read(QStringLiteral("Font"), QVariant()).value<QFont>(), host.font());
    }

    // Every setting here differs from its default, so a setting that is not read back fails the
    // compare.
    void roundTrip_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QVariantMap>("settings");
        QTest::newRow("ActionStrip") << "ActionStrip"
                                     << QVariantMap{{"ButtonSize", 2},
                                                    {"ApplyCaption", "Appl&y now"},
                                                    {"ApplyEnabled", true},
                                                    {"ApplyVisible", true},
                                                    {"CancelCaption", "Close"},
                                                    {"CancelEnabled", false},
                                                    {"NewCaption", "Ne&w visit"},
                                                    {"NewEnabled", true},
                                                    {"NewVisible", true},
                                                    {"OKCaption", "&Save"},
                                                    {"OKEnabled", false},
                                                    {"MousePointer", 11}};
        QTest::newRow("QuickSearchUI") << "QuickSearchUI"
                                       << QVariantMap{{"Caption", "Company"},
                                                      {"RuzidIdazorEnabled", false},
                                                      {"CriteriaBackColour", 0x00C0FFFFu},
                                                      {"CaptionForeColour", 0x8000000Du},
                                                      {"MousePointer", 2}};
        QTest::newRow("SimpleLister")
            << "SimpleLister"
            << QVariantMap{{"BackColour", 0x80000018u}, {"GapSize", 2}, {"MousePointer", 3}};
    }
    void roundTrip() {
        QFETCH(QString, kind);
        QFETCH(QVariantMap, settings);
        QWidget host;
        const auto original = makeControl(kind, &host);
        for (auto it = settings.cbegin(); it != settings.cend(); ++it)
            QVERIFY2(original->setProperty(it.key().toLatin1(), it.value()), qPrintable(it.key()));
        QFont font(QStringLiteral("Liberation Serif"), 13);
        font.setBold(true);
        font.setItalic(true);
        // Font and Enabled are set through the widget, not through the settings map, and are
        // checked on their own below.
        original->setFont(font);
        original->setEnabled(false);

        const auto restored = makeControl(kind, &host);
        restored->readProperties(throughJson(*original));
        for (auto it = settings.cbegin(); it != settings.cend(); ++it) {
            const QVariant back = restored->property(it.key().toLatin1());
            QVERIFY2(sameValue(back, it.value()), qPrintable(it.key() + ": " + back.toString()));
        }
        QVERIFY(!restored->Enabled());
        QCOMPARE(restored->font().family(), font.family());
        QCOMPARE(restored->font().pointSize(), 13);
        QVERIFY(restored->font().bold());
        QVERIFY(restored->font().italic());
    }

    void containerFontIsFollowed_data() {
        QTest::addColumn<bool>("saved");
        QTest::newRow("no font saved") << false;
        QTest::newRow("container's font saved") << true;
    }
    // Whether no font or the container's own font was saved, the lister must keep following later
    // changes to the host's font and not hold on to the font it read.
    void containerFontIsFollowed() {
        QFETCH(bool, saved);
        QWidget host;
        SimpleLister lister(&host);
        // The temporary lister written here holds the default font, which is the host's.
        lister.readProperties(saved ? throughJson(SimpleLister(&host)) : PropertyBag());
        QFont larger = host.font();
        larger.setPointSize(larger.pointSize() + 5);
        host.setFont(larger);
        QCOMPARE(lister.font().pointSize(), larger.pointSize());
    }

    // Reading an empty bag resets every setting to its default, not only the ones the bag holds.
    void emptyBagRestoresDefaults() {
        ActionStrip strip;
        strip.setApplyVisible(true);
        strip.setOKCaption(QStringLiteral("&Save"));
        strip.setButtonSize(hlyASSizeBig);
        strip.readProperties(PropertyBag());
        QVERIFY(!strip.ApplyVisible());
        QCOMPARE(strip.OKCaption(), QStringLiteral("&OK"));
        QCOMPARE(strip.ButtonSize(), hlyASSizeSmall);
    }

    // OK and Cancel are always shown: their saved visibility is never restored.
    void savedOKCancelVisibilityIsNotRead() {
        PropertyBag bag;
        bag.write(QStringLiteral("OKVisible"), false);
        bag.write(QStringLiteral("CancelVisible"), false);
        ActionStrip strip;
        strip.readProperties(bag);
        strip.show();
        QVERIFY(strip.OKVisible() && strip.CancelVisible());
        // Object names 0 and 1 are the OK and Cancel buttons.
        QVERIFY(strip.findChild<QPushButton*>(QStringLiteral("cmdActionStrip0"))->isVisible());
        QVERIFY(strip.findChild<QPushButton*>(QStringLiteral("cmdActionStrip1"))->isVisible());
    }

    // A tooltip set on the control still writes no name containing ToolTip.
    void toolTipsAreNotSaved() {
        ActionStrip strip;
        strip.setOKToolTip(QStringLiteral("Save"));
        PropertyBag bag;
        strip.writeProperties(bag);
        for (const QString& name : bag.names())
            QVERIFY2(!name.contains(QLatin1String("ToolTip")), qPrintable(name));
    }

    // Pointer numbers map to Qt cursor shapes. With an icon set, 99 becomes a bitmap cursor.
    void mousePointers_data() {
        QTest::addColumn<int>("pointer");
        QTest::addColumn<int>("shape");
        QTest::newRow("arrow") << 1 << int(Qt::ArrowCursor);
        QTest::newRow("cross") << 2 << int(Qt::CrossCursor);
        QTest::newRow("I-beam") << 3 << int(Qt::IBeamCursor);
        QTest::newRow("size N-S") << 7 << int(Qt::SizeVerCursor);
        QTest::newRow("size W-E") << 9 << int(Qt::SizeHorCursor);
        QTest::newRow("hourglass") << 11 << int(Qt::WaitCursor);
        QTest::newRow("no drop") << 12 << int(Qt::ForbiddenCursor);
        QTest::newRow("arrow and hourglass") << 13 << int(Qt::BusyCursor);
        QTest::newRow("size all") << 15 << int(Qt::SizeAllCursor);
        QTest::newRow("custom") << 99 << int(Qt::BitmapCursor);
    }
    void mousePointers() {
        QFETCH(int, pointer);
        QFETCH(int, shape);
        SimpleLister original;
        original.setMouseIcon(patternIcon());
        original.setMousePointer(qint16(pointer));
        QCOMPARE(int(original.cursor().shape()), shape);

        SimpleLister restored;
        restored.readProperties(throughJson(original));
        QCOMPARE(int(restored.MousePointer()), pointer);
        QCOMPARE(int(restored.cursor().shape()), shape);
        // After reading the bag, the lister has a cursor of its own rather than an inherited one.
        QVERIFY(restored.testAttribute(Qt::WA_SetCursor));
    }

    // Setting the default pointer after another one clears the lister's own cursor, so the host's
    // wait cursor shows through.
    void defaultPointerLeavesTheCursorToTheContainer() {
        QWidget host;
        host.setCursor(Qt::WaitCursor);
        SimpleLister lister(&host);
        lister.setMousePointer(kvPointerCross);
        lister.setMousePointer(kvPointerDefault);
        QVERIFY(!lister.testAttribute(Qt::WA_SetCursor));
        QCOMPARE(lister.cursor().shape(), Qt::WaitCursor);
    }

    void unknownPointerIsIgnored_data() {
        QTest::addColumn<int>("pointer");
        QTest::newRow("16") << 16;
        QTest::newRow("98") << 98;
        QTest::newRow("negative") << -1;
    }
    // A number outside the known set is ignored, and the pointer and cursor set before it stay.
    void unknownPointerIsIgnored() {
        QFETCH(int, pointer);
        QuickSearchUI q;
        q.setMousePointer(kvPointerCross);
        q.setMousePointer(qint16(pointer));
        QCOMPARE(q.MousePointer(), qint16(kvPointerCross));
        QCOMPARE(q.cursor().shape(), Qt::CrossCursor);
    }

    void mouseIconRoundTrip() {
        QuickSearchUI original;
        original.setMouseIcon(patternIcon());
        original.setMousePointer(kvPointerCustom);
        QuickSearchUI restored;
        restored.readProperties(throughJson(original));
        // Both images are converted to ARGB32, so the compare is of pixels and not of whatever
        // storage format the pixmap chose.
        const QImage expected = patternIcon().toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(restored.MouseIcon().toImage().convertToFormat(QImage::Format_ARGB32), expected);
        QCOMPARE(restored.cursor().pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
                 expected);
    }

    void malformedJsonLeavesTheBag_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("not JSON") << QByteArray("Enabled=true");
        QTest::newRow("an object") << QByteArray(R"({"Enabled": true})");
        QTest::newRow("entry without value") << QByteArray(R"([{"name": "Enabled"}])");
        QTest::newRow("entry without name") << QByteArray(R"([{"value": true}])");
        QTest::newRow("unknown object") << QByteArray(R"([{"name": "X", "value": {"a": 1}}])");
        QTest::newRow("broken picture")
            << QByteArray(R"([{"name": "MouseIcon", "value": {"picture": "bm90IGEgcG5n"}}])");
    }
    // A parse that fails leaves the bag as it was. That includes rows that are valid JSON but not
    // a list of entries each with a name and a value, and the entry whose picture does not load.
    void malformedJsonLeavesTheBag() {
        QFETCH(QByteArray, json);
        PropertyBag bag;
        bag.write(QStringLiteral("Caption"), QStringLiteral("Kept"));
        QVERIFY(!bag.fromJson(json));
        QCOMPARE(bag.names(), QStringList{"Caption"});
        QCOMPARE(bag.read(QStringLiteral("Caption"), QVariant()).toString(),
                 QStringLiteral("Kept"));
    }

    // Writing a name again replaces its value and keeps its first position. Reading a missing name
    // gives the default passed in.
    void rewritingKeepsThePlace() {
        PropertyBag bag;
        bag.write(QStringLiteral("A"), 1);
        bag.write(QStringLiteral("B"), 2);
        bag.write(QStringLiteral("A"), 3);
        QCOMPARE(bag.names(), (QStringList{"A", "B"}));
        QCOMPARE(bag.read(QStringLiteral("A"), 0).toInt(), 3);
        QCOMPARE(bag.read(QStringLiteral("C"), 7).toInt(), 7);
    }
};

QTEST_MAIN(TestPropertyBag)
#include "tst_tessel_propertybag.moc"

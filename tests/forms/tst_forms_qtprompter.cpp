// The Qt prompter shows each box as asked (caption, text, icon, buttons, default) and
// reports the button pressed.
#include "QtPrompter.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace kv;

namespace {

// Holds what was read off the open box. icon stays -1 until a box is seen. Button texts are kept
// without the '&' mnemonic marker.
struct Seen {
    QString title;
    QString text;
    int icon = -1;
    QStringList buttons;
    QString defaultButton;
};

// Once the box is open, records it and presses the button with the given text
// ("<esc>": the Escape key).
void answerNextBox(Seen& seen, const QString& press) {
    // The box is read from a zero-length timer because prompter.message() blocks in the box's
    // modal loop, and the timer fires inside that loop. If no message box is active yet, it tries
    // again every 10 ms. seen is captured by reference, so it must outlive the box.
    QTimer::singleShot(0, [&seen, press] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            QTimer::singleShot(10, [&seen, press] { answerNextBox(seen, press); });
            return;
        }
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton* b : box->buttons())
            seen.buttons << b->text().remove(u'&');
        // The texts are sorted, so the comparison does not depend on the order in which the box
        // lays out its buttons.
        seen.buttons.sort();
        seen.defaultButton =
            box->defaultButton() ? box->defaultButton()->text().remove(u'&') : QString();
        // "<esc>" presses Escape instead of a button, so the rows can check which result Escape
        // maps to.
        if (press == QLatin1String("<esc>")) {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        for (QAbstractButton* b : box->buttons()) {
            if (b->text().remove(u'&') == press)
                b->click();
        }
    });
}

} // namespace

class TstQtPrompter : public QObject {
    Q_OBJECT

private slots:
    // defaultButton counts from 1 in the order the set is named. So 2 in YesNo is No, and 3 in
    // YesNoCancel is Cancel. The expected icon columns map Exclamation to Warning and None to
    // NoIcon.
    void messageBoxes_data() {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("defaultButton");
        QTest::addColumn<QString>("press");
        QTest::addColumn<QStringList>("shownButtons");
        QTest::addColumn<QString>("shownDefault");
        QTest::addColumn<int>("shownIcon");
        QTest::addColumn<int>("result");
        QTest::newRow("ok, exclamation")
            << int(MsgButtons::OK) << int(MsgIcon::Exclamation) << 1 << "OK" << QStringList{"OK"}
            << "OK" << int(QMessageBox::Warning) << int(MsgResult::OK);
        QTest::newRow("yes/no, No default, No pressed")
            << int(MsgButtons::YesNo) << int(MsgIcon::Question) << 2 << "No"
            << QStringList{"No", "Yes"} << "No" << int(QMessageBox::Question) << int(MsgResult::No);
        QTest::newRow("yes/no, Yes pressed") << int(MsgButtons::YesNo) << int(MsgIcon::Critical)
                                             << 2 << "Yes" << QStringList{"No", "Yes"} << "No"
                                             << int(QMessageBox::Critical) << int(MsgResult::Yes);
        QTest::newRow("ok/cancel, escape cancels")
            << int(MsgButtons::OKCancel) << int(MsgIcon::Information) << 1 << "<esc>"
            << QStringList{"Cancel", "OK"} << "OK" << int(QMessageBox::Information)
            << int(MsgResult::Cancel);
        QTest::newRow("yes/no/cancel, third default")
            << int(MsgButtons::YesNoCancel) << int(MsgIcon::None) << 3 << "Cancel"
            << QStringList{"Cancel", "No", "Yes"} << "Cancel" << int(QMessageBox::NoIcon)
            << int(MsgResult::Cancel);
    }
    void messageBoxes() {
        QFETCH(int, buttons);
        QFETCH(int, icon);
        QFETCH(int, defaultButton);
        QFETCH(QString, press);
        QFETCH(QStringList, shownButtons);
        QFETCH(QString, shownDefault);
        QFETCH(int, shownIcon);
        QFETCH(int, result);
        QtPrompter prompter;
        Seen seen;
        // The answer is queued before message() is called, because message() does not return until
        // the box is closed.
        answerNextBox(seen, press);
        // The prompt is passed with "\r\n" line ends, and the box is expected to show only "\n".
        const MsgResult r = prompter.message({QStringLiteral("Line one\r\nLine two"),
                                              QStringLiteral("Cancel Future Booking"),
                                              MsgButtons(buttons), MsgIcon(icon), defaultButton});
        QCOMPARE(seen.title, QStringLiteral("Cancel Future Booking"));
        QCOMPARE(seen.text, QStringLiteral("Line one\nLine two"));
        QCOMPARE(seen.icon, shownIcon);
        QCOMPARE(seen.buttons, shownButtons);
        QCOMPARE(seen.defaultButton, shownDefault);
        QCOMPARE(int(r), result);
    }

    void inputBox_data() {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("typed") << true << "Acme Ltd"
                               << "Acme Ltd";
        QTest::newRow("cancelled") << false << "Acme Ltd"
                                   << "";
    }
    void inputBox() {
        QFETCH(bool, accept);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QString title;
        QString label;
        QString offered;
        // A QVERIFY failing inside this lambda returns only from the lambda. The missing dialog
        // then shows up as empty captured strings in the checks below.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            title = dialog->windowTitle();
            label = dialog->labelText();
            offered = dialog->textValue();
            dialog->setTextValue(typed);
            if (accept)
                dialog->accept();
            else
                dialog->reject();
        });
        QtPrompter prompter;
        // The prompt, the caption and the text offered to start with are passed in. A cancelled
        // dialog must give an empty string, whatever was typed.
        const QString answer =
            prompter.input({QStringLiteral("Enter company name\r\n32 characters max"),
                            QStringLiteral("Company Name"), QStringLiteral("Old")});
        QCOMPARE(title, QStringLiteral("Company Name"));
        QCOMPARE(label, QStringLiteral("Enter company name\n32 characters max"));
        QCOMPARE(offered, QStringLiteral("Old"));
        QCOMPARE(answer, expected);
    }
};

// QTEST_MAIN starts a full application, which the modal boxes need.
QTEST_MAIN(TstQtPrompter)
#include "tst_forms_qtprompter.moc"

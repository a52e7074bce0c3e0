/*
 * Turns a comparison type picked from a list and one or two typed values into criterion text, and
 * checks those values before the window closes. One frmSSWiz class serves all three kinds, and the
 * kind decides the title, the comparisons offered, whether there is a second value box and how
 * values are checked and written. The caller sets the caption, runs exec(), then reads
 * WasCancelled() and NewCriterion(). Those two depend on accepted_, which is set by
 * cmdAccept_Click and cleared by reject. Both results also depend on the type still selected in
 * the list.
 */
#include "frmSSWiz.h"

#include "ComparisonDialog.h"
#include "Format.h"
#include "Prompter.h"
#include "SystemColours.h"
#include "Value.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace quillon {
namespace {

// selectedCode reads these codes from the type list's item data. NewCriterion switches on them,
// using the names here and plain numbers for the remaining codes.
constexpr qint32 kEquals = 1;
constexpr qint32 kNotEqual = 2;
constexpr qint32 kBetween = 12;
constexpr qint32 kIsBlank = 13;
constexpr qint32 kIsNotBlank = 14;

// System colours of window backgrounds and of button faces.
constexpr quint32 kWindowBackground = 0x80000005u;
constexpr quint32 kButtonFace = 0x8000000Fu;

// The filter's comparisons but "Not Equal".
const QList<FLTComparison>& comparisonsGeneral() {
    // Built once, on the first call. It keeps the order of FLTComparisons and drops only code 2.
    static const QList<FLTComparison> list = [] {
        QList<FLTComparison> general;
        for (const FLTComparison& c : FLTComparisons())
            if (c.code != kNotEqual)
                general << c;
        return general;
    }();
    return list;
}

// The numeric and date wizards offer the same types.
const QList<FLTComparison>& comparisonsRange() {
    // Each entry is a caption and the code that NewCriterion switches on. "Between" is the only
    // type that uses the second box.
    static const QList<FLTComparison> list = {
        {"Equals", kEquals},          {"Not Equal", kNotEqual}, {"Less Than", 3},
        {"Less than or equal to", 4}, {"Greater Than", 5},      {"Greater Than or Equal to", 6},
        {"Between", kBetween},        {"Is Blank", kIsBlank},   {"Is Not Blank", kIsNotBlank},
    };
    return list;
}

// Each character as a one-character class: "[" + c + "]" matches it, "[!" + c + "]"
// anything else.
QString each(const QString& value, const QString& open) {
    // With "[" as the opener, "ab" becomes "[a][b]". With "[!" it becomes "[!a][!b]". An empty
    // value gives an empty string.
    QString out;
    for (const QChar c : value)
        out += open + c + QLatin1Char(']');
    return out;
}

} // namespace

frmSSWiz::frmSSWiz(Kind kind, QWidget* parent) : QDialog(parent), kind_(kind) {
    setModal(true);
    // The numeric and date wizards get two value boxes and an "and" label. The general wizard
    // creates only txtCriteria_[0], so txtCriteria_[1] stays null there.
    const bool two = kind != Kind::General;
    switch (kind) {
    case Kind::General:
        titleWord_ = QStringLiteral("RuzidIdazor General Criteria Wizard");
        setObjectName(QStringLiteral("frmSSWizGen"));
        break;
    case Kind::Numeric:
        titleWord_ = QStringLiteral("RuzidIdazor Numeric Criteria Wizard");
        setObjectName(QStringLiteral("frmSSWizNum"));
        break;
    case Kind::Date:
        titleWord_ = QStringLiteral("RuzidIdazor Date Criteria Wizard");
        setObjectName(QStringLiteral("frmSSWizDate"));
        break;
    }

    const QList<FLTComparison>& offered = two ? comparisonsRange() : comparisonsGeneral();
    // BuildComparisonDialog lays out the dialog with the offered types, using the row this lambda
    // returns for the value boxes. The member pointers below are filled from the parts it hands
    // back.
    const ComparisonDialogParts parts = BuildComparisonDialog(*this, offered, [this, two] {
        auto* values = new QHBoxLayout;
        for (int i = 0; i < (two ? 2 : 1); ++i) {
            txtCriteria_[i] = new QLineEdit(this);
            txtCriteria_[i]->setObjectName(two ? QStringLiteral("txtCriteria(%1)").arg(i)
                                               : QStringLiteral("txtCriteria"));
        }
        values->addWidget(txtCriteria_[0], 1);
        if (two) {
            lblAnd_ = new QLabel(QStringLiteral("and"), this);
            lblAnd_->setObjectName(QStringLiteral("lblAnd"));
            values->addWidget(lblAnd_);
            values->addWidget(txtCriteria_[1], 1);
        }
        return values;
    });
    lblInfo_ = parts.lblInfo;
    cboType_ = parts.cboType;
    cmdAccept_ = parts.cmdAccept;
    cmdCancel_ = parts.cmdCancel;

    connect(cmdAccept_, &QPushButton::clicked, this, &frmSSWiz::cmdAccept_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &frmSSWiz::cmdCancel_Click);

    // Sets the title to the bare title word until the caller supplies a criterion caption.
    setCriterionCaption(QString());
    // applyTypeRule touches txtCriteria_[1], so it is connected and run only when that box exists.
    // The first run puts the second box in the right state for the type selected at start.
    if (two) {
        connect(cboType_, &QComboBox::currentIndexChanged, this, &frmSSWiz::applyTypeRule);
        applyTypeRule();
    }
    resize(420, sizeHint().height());
}

frmSSWiz::~frmSSWiz() = default;

frmSSWizGen::frmSSWizGen(QWidget* parent) : frmSSWiz(Kind::General, parent) {}
frmSSWizNum::frmSSWizNum(QWidget* parent) : frmSSWiz(Kind::Numeric, parent) {}
frmSSWizDate::frmSSWizDate(QWidget* parent) : frmSSWiz(Kind::Date, parent) {}

void frmSSWiz::setCriterionCaption(const QString& caption) {
    criterionCaption_ = caption;
    refreshCaption();
}

void frmSSWiz::refreshCaption() {
    QString caption = titleWord_;
    // A caption of only spaces is ignored, so the title stays the bare title word.
    if (!criterionCaption_.trimmed().isEmpty())
        caption += QStringLiteral(" - ") + criterionCaption_;
    setWindowTitle(caption);
}

void frmSSWiz::applyTypeRule() {
    QLineEdit* second = txtCriteria_[1];
    const bool between = selectedCode() == kBetween;
    second->setEnabled(between);
    QPalette palette = second->palette();
    // The "Between" box gets the window background colour while it can be used and the button face
    // colour while it is disabled.
    palette.setColor(QPalette::Base, kv::ui::toQColor(between ? kWindowBackground : kButtonFace));
    second->setPalette(palette);
}

qint32 frmSSWiz::selectedCode() const {
    // With nothing selected (index -1) this returns 0, and NewCriterion then returns an empty
    // string.
    return cboType_->currentIndex() < 0 ? 0 : cboType_->currentData().toInt();
}

bool frmSSWiz::valueReads(const QString& text) const {
    switch (kind_) {
    case Kind::Numeric:
        // General text needs no check and always reads.
        return kv::Value(text).isNumeric();
    case Kind::Date:
        return kv::Value(text).isDate();
    case Kind::General:
        break;
    }
    return true;
}

// A date as d/mmm/yyyy without its time; numbers and text as typed.
QString frmSSWiz::valueText(const QString& text) const {
    if (kind_ != Kind::Date)
        return text;
    // A date value is parsed, then written back as d/mmm/yyyy. The general and numeric wizards
    // return the text unchanged.
    return kv::Format(kv::Value(kv::Value::parseDate(text)), QStringLiteral("d/mmm/yyyy"));
}

void frmSSWiz::cmdAccept_Click() {
    const qint32 code = selectedCode();
    // Is Blank and Is Not Blank are the only types allowed to accept with an empty first box. The
    // general wizard never checks what was typed.
    const bool needsNoValue = code == kIsBlank || code == kIsNotBlank;
    const auto refuse = [this](const QString& text, QLineEdit* box) {
        kv::MsgBox(text, kv::MsgButtons::OK, kv::MsgIcon::Information, titleWord_);
        box->setFocus();
    };
    const QString noun = kind_ == Kind::Date ? QStringLiteral("a date") : QStringLiteral("numeric");
    if (txtCriteria_[0]->text().trimmed().isEmpty()) {
        if (!needsNoValue) {
            refuse(QStringLiteral("Cannot 'Accept' with no comparison value!"), txtCriteria_[0]);
            return;
        }
    } else if (kind_ != Kind::General) {
        if (!valueReads(txtCriteria_[0]->text())) {
            refuse(QStringLiteral("Comparison value is not ") + noun + QLatin1Char('!'),
                   txtCriteria_[0]);
            return;
        }
        // The second box is checked only for "Between", and only after a non-blank first value has
        // passed its own check.
        if (code == kBetween && !valueReads(txtCriteria_[1]->text())) {
            refuse(QStringLiteral("Second comparison value is not ") + noun + QLatin1Char('!'),
                   txtCriteria_[1]);
            return;
        }
    }
    // Set before closing so that WasCancelled and NewCriterion give the accepted result once
    // exec() returns.
    accepted_ = true;
    QDialog::accept();
}

void frmSSWiz::cmdCancel_Click() {
    reject();
}

void frmSSWiz::reject() {
    // The Cancel button, Escape and the close box all pass through here, so any earlier acceptance
    // is cleared.
    accepted_ = false;
    QDialog::reject();
}

QString frmSSWiz::NewCriterion() const {
    const qint32 code = selectedCode();
    // The result is an empty string when not accepted or when no type is selected.
    if (!accepted_ || code == 0)
        return {};
    const QString v = txtCriteria_[0]->text();
    switch (code) {
    // The blank types ignore whatever was typed in the value boxes.
    case kIsBlank:
        return QStringLiteral("@BLANK");
    case kIsNotBlank:
        return QStringLiteral("@NOT BLANK");
    case 7:
        // The value as typed, with no date formatting: "ab" gives "*ab*".
        return QLatin1Char('*') + v + QLatin1Char('*');
    case 8:
        // "ab" gives "[a][b]*". Code 9 gives "[!a][!b]*", code 10 gives "*[a][b]" and code 11
        // gives "*[!a][!b]".
        return each(v, QStringLiteral("[")) + QLatin1Char('*');
    case 9:
        return each(v, QStringLiteral("[!")) + QLatin1Char('*');
    case 10:
        return QLatin1Char('*') + each(v, QStringLiteral("["));
    case 11:
        return QLatin1Char('*') + each(v, QStringLiteral("[!"));
    default:
        break;
    }
    // From here on the value goes through valueText, so a numeric "5" under code 5 gives ">5". A
    // "Between" of 1 and 9 gives "Between 1 And 9".
    QString x = valueText(v);
    switch (code) {
    case kEquals:
        return x;
    case 2:
        return QStringLiteral("<>") + x;
    case 3:
        return QLatin1Char('<') + x;
    case 4:
        return QStringLiteral("<=") + x;
    case 5:
        return QLatin1Char('>') + x;
    case 6:
        return QStringLiteral(">=") + x;
    case kBetween:
        return QStringLiteral("Between ") + x + QStringLiteral(" And ") +
               valueText(txtCriteria_[1]->text());
    default:
        return {};
    }
}

} // namespace quillon

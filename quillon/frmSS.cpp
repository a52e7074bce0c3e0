#include "frmSS.h"

#include "QuillonErrors.h"
#include "RuzidIdazor.h"
#include "SSCriterion.h"
#include "ScreenTwips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace quillon {
namespace {

const QString kNotSet = QStringLiteral("<Not Set>");

// Slot geometry in twips.
constexpr int kRowPitch = 525;
constexpr int kLabelTop = 105;
constexpr int kBoxTop = 315;
constexpr int kLeftColumn[2] = {105, 3885};
constexpr int kWizardColumn[2] = {3255, 7035};
constexpr int kBoxWidth = 3165;
constexpr int kBoxHeight = 285;
constexpr int kLabelHeight = 210;
constexpr int kWizardWidth = 435;
// The client area reaches the bottom row of buttons (top 7035, 435 high) and the right
// column of buttons (left 8400, 1380 wide), with the margin the slots keep.
constexpr int kClientWidth = 9885;
constexpr int kClientHeight = 7575;

[[noreturn]] void refusePlace(qint32 number, const QString& text) {
    QLRaise(number, QString::fromLatin1(kSrcDialog), text);
}

} // namespace

frmSS::frmSS(RuzidIdazor* parentObject) : parent_(parentObject) {
    setObjectName(QStringLiteral("frmSS"));
    setWindowTitle(QStringLiteral("RuzidIdazor UI"));
    for (int i = 0; i < kSlots; ++i) {
        const QString n = QString::number(i);
        lblCriterion_[i] = new QLabel(kNotSet, this);
        lblCriterion_[i]->setObjectName(QStringLiteral("lblCriterion") + n);
        txtCriterion_[i] = new QLineEdit(this);
        txtCriterion_[i]->setObjectName(QStringLiteral("txtCriterion") + n);
        cmdWiz_[i] = new QPushButton(QStringLiteral("..."), this);
        cmdWiz_[i]->setObjectName(QStringLiteral("cmdWiz") + n);
        cmdWiz_[i]->setToolTip(QStringLiteral("Use to access the criterion Wizards"));
        lblCriterion_[i]->hide();
        txtCriterion_[i]->hide();
        cmdWiz_[i]->hide();
    }
    placeControls();
}

frmSS::~frmSS() = default;

void frmSS::placeControls() {
    const auto x = [this](int twips) { return kv::ui::twipsToPixelsX(this, twips); };
    const auto y = [this](int twips) { return kv::ui::twipsToPixelsY(this, twips); };
    for (int i = 0; i < kSlots; ++i) {
        const int row = i / 2;
        const int column = i % 2;
        const int labelTop = kLabelTop + kRowPitch * row;
        const int boxTop = kBoxTop + kRowPitch * row;
        lblCriterion_[i]->setGeometry(x(kLeftColumn[column]), y(labelTop), x(kBoxWidth),
                                      y(kLabelHeight));
        txtCriterion_[i]->setGeometry(x(kLeftColumn[column]), y(boxTop), x(kBoxWidth),
                                      y(kBoxHeight));
        cmdWiz_[i]->setGeometry(x(kWizardColumn[column]), y(boxTop), x(kWizardWidth),
                                y(kBoxHeight));
    }
    resize(x(kClientWidth), y(kClientHeight));
}

RuzidIdazor* frmSS::Parent() const {
    return parent_.data();
}

int frmSS::slotOf(const SSCriterion& criterion) const {
    const SSSlot s = criterion.Slot();
    return s.kind == SSSlot::EntryBox && s.index < kSlots ? s.index : -1;
}

void frmSS::SLOTPlace(SSCriterion& criterion) {
    if (criterion.EntryType() == kvSSCombo) {
        refusePlace(kvErrNotImplemented, QStringLiteral("Not Yet Implemented - '") +
                                             SSEntryTypeName(kvSSCombo) + QLatin1Char('\''));
    }
    const int i = criterion.Position();
    if (i < 0 || i >= kSlots) {
        refusePlace(kvErrIllegal, QStringLiteral("Illegal Position"));
    }
    if (!txtCriterion_[i]->isHidden()) {
        refusePlace(kvErrIllegal, QStringLiteral("Already Used!"));
    }
    lblCriterion_[i]->show();
    txtCriterion_[i]->show();
    cmdWiz_[i]->show();
    criterion.slot_.kind = SSSlot::EntryBox;
    criterion.slot_.index = static_cast<quint16>(i);
}

void frmSS::SLOTFree(SSCriterion& criterion) {
    const int i = slotOf(criterion);
    if (i >= 0) {
        // The next criterion to take the slot must not inherit this one's text.
        lblCriterion_[i]->hide();
        lblCriterion_[i]->setText(kNotSet);
        txtCriterion_[i]->hide();
        txtCriterion_[i]->clear();
        txtCriterion_[i]->setToolTip(QString());
        cmdWiz_[i]->hide();
    }
    criterion.slot_ = SSSlot{};
}

void frmSS::SLOTRefresh(const SSCriterion& criterion) {
    const int i = slotOf(criterion);
    if (i < 0) {
        return;
    }
    lblCriterion_[i]->setText(criterion.Caption());
    txtCriterion_[i]->setToolTip(criterion.ToolTip().left(255));
}

QString frmSS::SLOTText(const SSCriterion& criterion) const {
    const int i = slotOf(criterion);
    return i < 0 ? QString() : txtCriterion_[i]->text();
}

void frmSS::SLOTSetText(const SSCriterion& criterion, const QString& text) {
    const int i = slotOf(criterion);
    if (i >= 0) {
        txtCriterion_[i]->setText(text);
    }
}

} // namespace quillon

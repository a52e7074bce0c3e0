/*
 * Builds the search window of a RuzidIdazor: criterion slots in two columns, each with a label, an
 * entry box and a wizard button, plus the search, clear, select and load-all buttons, the Top list
 * and a result grid bound to a data control. The SLOT methods are the window's side of
 * SSCriterion. Placing shows a hidden slot and records it in the criterion, and text, caption and
 * tooltip then go to and from that slot. Events go either to the parent object or to handlers
 * wrapped in guarded. Geometry is kept in twips and converted to pixels on every resize.
 */
#include "frmSS.h"

#include "DataControl.h"
#include "DataGrid.h"
#include "ErrObject.h"
#include "KvFilters.h"
#include "QuillonErrors.h"
#include "RuzidIdazor.h"
#include "SSCriterion.h"
#include "ScreenTwips.h"
#include "frmMenus.h" // KvFilters.h reads its menu window inline
#include "mdlKvBaseErrorUtils.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace quillon {
namespace {

// This is the label text of a free slot, and SLOTFree writes it back.
const QString kNotSet = QStringLiteral("<Not Set>");

// Geometry in twips, below the menu bar.
constexpr int kRowPitch = 525;
// Each slot row lies kRowPitch below the one before. Row 2, which holds positions 4 and 5, has its
// labels at 105 + 2*525 = 1155 twips below the menu bar.
constexpr int kLabelTop = 105;
constexpr int kBoxTop = 315;
// Indexed by column, 0 left and 1 right. Position 3 is row 1 of the right column, with its label
// and box at 3885 and its wizard button at 7035.
constexpr int kLeftColumn[2] = {105, 3885};
constexpr int kWizardColumn[2] = {3255, 7035};
constexpr int kBoxWidth = 3165;
constexpr int kBoxHeight = 285;
constexpr int kLabelHeight = 210;
constexpr int kWizardWidth = 435;
constexpr int kButtonHeight = 435;
constexpr int kButtonWidth = 1380;
constexpr int kMargin = 105;
// The right column of buttons keeps its distance from the right edge, the bottom row its
// distance from the bottom, when the window is resized.
constexpr int kRightButtonsFromRight = 1485;
constexpr int kBottomRowFromBottom = 540;
constexpr int kSearchTop = 840;
constexpr int kTopListTop = 1470;
constexpr int kDloadAllLeft = 5775;
constexpr int kDloadAllWidth = 540;
constexpr int kGridTop = 2310;
constexpr int kCaptionHeight = 315;
constexpr int kClientWidth = 9885;
constexpr int kClientHeight = 7575;

// Placing refusals carry the dialog source; number separates kvErrIllegal from
// kvErrNotImplemented.
[[noreturn]] void refusePlace(qint32 number, const QString& text) {
    QLRaise(number, QString::fromLatin1(kSrcDialog), text);
}

// A failure inside a button or grid event is reported under the event's name and goes
// no further: the event loop must never see it.
template <class Body> void guarded(const char* title, Body body) {
    try {
        body();
    } catch (const std::exception& e) {
        kv::ERRNotify(kv::ErrObject::fromException(e, QString::fromLatin1(kSrcDialog)),
                      QString::fromLatin1(title));
    }
}

} // namespace

// Order matters here. buildMenu connects its actions to buttons made by buildControls. The size is
// set before placeControls so that it reads the final client area, and the menu bar height is
// added to the twips height.
frmSS::frmSS(RuzidIdazor* parentObject) : parent_(parentObject) {
    setObjectName(QStringLiteral("frmSS"));
    setWindowTitle(QStringLiteral("RuzidIdazor UI"));
    buildControls();
    buildMenu();
    connectFilters();
    GRIDLoad(nullptr);
    resize(kv::ui::twipsToPixelsX(this, kClientWidth),
           kv::ui::twipsToPixelsY(this, kClientHeight) + menuBar_->sizeHint().height());
    placeControls();
}

// filters_ may be null; when it is set it is shut down here, before the window's children are
// destroyed.
frmSS::~frmSS() {
    if (filters_)
        filters_->Shutdown();
}

void frmSS::buildControls() {
    // Every slot starts hidden. SLOTPlace treats a hidden entry box as a free slot, so showing a
    // box anywhere else would make its slot look taken.
    for (int i = 0; i < kSlots; ++i) {
        const QString n = QString::number(i);
        lblCriterion_[i] = new QLabel(kNotSet, this);
        lblCriterion_[i]->setObjectName(QStringLiteral("lblCriterion") + n);
        txtCriterion_[i] = new QLineEdit(this);
        txtCriterion_[i]->setObjectName(QStringLiteral("txtCriterion") + n);
        cmdWiz_[i] = new QPushButton(QStringLiteral("..."), this);
        cmdWiz_[i]->setObjectName(QStringLiteral("cmdWiz") + n);
        cmdWiz_[i]->setToolTip(QStringLiteral("Use to access the criterion Wizards"));
        cmdWiz_[i]->setAutoDefault(false);
        lblCriterion_[i]->hide();
        txtCriterion_[i]->hide();
        cmdWiz_[i]->hide();
        // i is captured by value, so each wizard button reports its own slot.
        connect(cmdWiz_[i], &QPushButton::clicked, this,
                [this, i] { guarded("cmdWiz_Click", [&] { cmdWiz_Click(i); }); });
    }

    cboTop_ = new QComboBox(this);
    cboTop_->setObjectName(QStringLiteral("cboTop"));
    cboTop_->setToolTip(QStringLiteral("Use to restrict returned data"));
    const char* tops[] = {"All", "Top 10", "Top 10%", "Top 25", "Top 25%", "Top 500"};
    // Each entry's data is its index, from 0 for All to 5 for Top 500, and the list starts
    // disabled.
    for (int i = 0; i < 6; ++i)
        cboTop_->addItem(QString::fromLatin1(tops[i]), i);
    cboTop_->setCurrentIndex(0);
    cboTop_->setEnabled(false);

    const auto button = [this](const char* name, const char* text, const char* tip) {
        auto* b = new QPushButton(QString::fromLatin1(text), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(QString::fromLatin1(tip));
        b->setAutoDefault(false);
        return b;
    };
    cmdSearch_ = button("cmdSearch", "&Search", "Use current criteria to load results");
    cmdSearch_->setDefault(true);
    cmdClear_ = button("cmdClear", "&Clear", "Use to clear criteria");
    cmdSelect_ =
        button("cmdSelect", "Se&lect", "Use to confirm the current selection in the results");
    cmdDloadAll_ = button("cmdDloadAll", ">>|", "Use to load all the data NOW!");

    datSS_ = new forms::DataControl(this);
    datSS_->setObjectName(QStringLiteral("datSS"));
    datSSCaption_ = new QLabel(QStringLiteral("SS Data"), this);
    datSSCaption_->setObjectName(QStringLiteral("datSSCaption"));
    datSSCaption_->setToolTip(QStringLiteral("Results from last searched criteria"));
    datSSCaption_->setFrameShape(QFrame::Panel);
    datSSCaption_->setFrameShadow(QFrame::Sunken);
    dbgSS_ = new forms::DataGrid(this);
    dbgSS_->setObjectName(QStringLiteral("dbgSS"));
    dbgSS_->setDataControl(datSS_);
    dbgSS_->setAllowUpdate(false);

    // The Select button and a double-click on a grid row share this one handler.
    const auto select = [this] {
        guarded("cmdSelect_Click", [this] {
            if (parent_)
                parent_->SelectRows();
        });
    };
    // Search and Clear only raise the parent's events, and without a parent they do nothing.
    connect(cmdSearch_, &QPushButton::clicked, this, [this] {
        if (parent_)
            parent_->raiseSearched();
    });
    connect(cmdClear_, &QPushButton::clicked, this, [this] {
        if (parent_)
            parent_->raiseCleared();
    });
    connect(cmdSelect_, &QPushButton::clicked, this, select);
    connect(dbgSS_, &forms::DataGrid::rowDoubleClicked, this, select);
    connect(cmdDloadAll_, &QPushButton::clicked, this,
            [this] { guarded("cmdDloadAll_Click", [this] { cmdDloadAll_Click(); }); });
    connect(dbgSS_, &forms::DataGrid::headClicked, this,
            [this](int column) { guarded("dbgSS_HeadClick", [&] { GRIDHeadClick(column); }); });
    // A right click on the row selector passes -1 for both row and column.
    connect(dbgSS_, &forms::DataGrid::rightClicked, this,
            [this](int row, int column, bool onSelector, const QPoint&) {
                guarded("dbgSS_MouseUp",
                        [&] { GRIDRightClick(onSelector ? -1 : row, onSelector ? -1 : column); });
            });
    connect(datSS_, &forms::DataControl::currentRowChanged, this, &frmSS::refreshCount);
}

void frmSS::buildMenu() {
    menuBar_ = new QMenuBar(this);
    menuBar_->setObjectName(QStringLiteral("mnuMenus"));
    mnuActions_ = menuBar_->addMenu(QStringLiteral("&Actions"));
    mnuActions_->setObjectName(QStringLiteral("mnuActions"));
    const char* captions[] = {"Search",        "Clear", "Select", "-",
                              "Page Setup...", "Print", "-",      "Close"};
    // Indexes 3 and 6 are separators. The connections below pick entries by these fixed indexes: 4
    // is Page Setup, 5 is Print and 7 is Close.
    for (int i = 0; i < 8; ++i) {
        const QString caption = QString::fromLatin1(captions[i]);
        QAction* a = caption == QLatin1String("-") ? mnuActions_->addSeparator()
                                                   : mnuActions_->addAction(caption);
        a->setObjectName(QStringLiteral("mnuAction(%1)").arg(i));
        mnuAction_[i] = a;
    }
    connect(mnuAction_[0], &QAction::triggered, cmdSearch_, &QPushButton::click);
    connect(mnuAction_[1], &QAction::triggered, cmdClear_, &QPushButton::click);
    connect(mnuAction_[2], &QAction::triggered, cmdSelect_, &QPushButton::click);
    connect(mnuAction_[4], &QAction::triggered, this,
            [this] { guarded("mnuActions_PageSetup", [this] { PageSetup(); }); });
    connect(mnuAction_[5], &QAction::triggered, this,
            [this] { guarded("mnuActions_Print", [this] { PrintResults(); }); });
    // Close only hides the window; it is not destroyed.
    connect(mnuAction_[7], &QAction::triggered, this, &QWidget::hide);
}

void frmSS::placeControls() {
    // All controls sit below the menu bar: y adds the bar's height to a converted top, while h
    // converts a height without it.
    const int top = menuBar_->sizeHint().height();
    const auto x = [this](double twips) { return kv::ui::twipsToPixelsX(this, twips); };
    const auto y = [this, top](double twips) { return top + kv::ui::twipsToPixelsY(this, twips); };
    const auto h = [this](double twips) { return kv::ui::twipsToPixelsY(this, twips); };
    menuBar_->setGeometry(0, 0, width(), top);
    const double widthTwips = kv::ui::pixelsToTwipsX(this, width());
    const double heightTwips = kv::ui::pixelsToTwipsY(this, height() - top);
    for (int i = 0; i < kSlots; ++i) {
        const int row = i / 2;
        const int column = i % 2;
        lblCriterion_[i]->setGeometry(x(kLeftColumn[column]), y(kLabelTop + kRowPitch * row),
                                      x(kBoxWidth), h(kLabelHeight));
        txtCriterion_[i]->setGeometry(x(kLeftColumn[column]), y(kBoxTop + kRowPitch * row),
                                      x(kBoxWidth), h(kBoxHeight));
        cmdWiz_[i]->setGeometry(x(kWizardColumn[column]), y(kBoxTop + kRowPitch * row),
                                x(kWizardWidth), h(kBoxHeight));
    }
    // The button column and the bottom row follow the right and bottom edges but never move inside
    // the design size. A window narrower than 9885 twips keeps the right column at 9885 - 1485 =
    // 8400.
    const double right = std::max<double>(kClientWidth, widthTwips) - kRightButtonsFromRight;
    const double bottom = std::max<double>(kClientHeight, heightTwips) - kBottomRowFromBottom;
    cmdSearch_->setGeometry(x(right), y(kSearchTop), x(kButtonWidth), h(kButtonHeight));
    cboTop_->setGeometry(x(right), y(kTopListTop), x(kButtonWidth), h(kBoxHeight + 30));
    cmdSelect_->setGeometry(x(kMargin), y(bottom), x(kButtonWidth), h(kButtonHeight));
    cmdDloadAll_->setGeometry(x(kDloadAllLeft), y(bottom), x(kDloadAllWidth), h(kButtonHeight));
    cmdClear_->setGeometry(x(right), y(bottom), x(kButtonWidth), h(kButtonHeight));
    // The caption sits one margin above the bottom row. The grid runs from kGridTop to half a
    // margin above the caption, and both reach from the left margin to the button column's right
    // edge less a margin.
    const double captionTop = bottom - kMargin - kCaptionHeight;
    const double gridWidth = right + kButtonWidth - kMargin;
    datSSCaption_->setGeometry(x(kMargin), y(captionTop), x(gridWidth), h(kCaptionHeight));
    dbgSS_->setGeometry(x(kMargin), y(kGridTop), x(gridWidth),
                        h(captionTop - kMargin / 2.0 - kGridTop));
}

void frmSS::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    placeControls();
}

RuzidIdazor* frmSS::Parent() const {
    return parent_.data();
}

int frmSS::slotOf(const SSCriterion& criterion) const {
    const SSSlot s = criterion.Slot();
    // A list-box criterion, an unplaced one, or an index past the slots all count as having no
    // slot (-1).
    return s.kind == SSSlot::EntryBox && s.index < kSlots ? s.index : -1;
}

// Searches the parent's criteria linearly through the 1-based Item. Returns null when there is no
// parent, no criteria list or no criterion in that slot.
SSCriterion* frmSS::criterionInSlot(int index) const {
    if (!parent_ || !parent_->Criteria())
        return nullptr;
    const SSCriteria& all = *parent_->Criteria();
    for (qint16 i = 1; i <= all.Count(); ++i) {
        std::shared_ptr<SSCriterion> c = all.Item(kv::Value(static_cast<qint32>(i)));
        if (c && slotOf(*c) == index)
            return c.get();
    }
    return nullptr;
}

void frmSS::SLOTPlace(SSCriterion& criterion) {
    // All checks run before anything is shown, so a refused criterion leaves the window unchanged.
    // The raise reaches SSCriteria::Add, which takes the criterion out again.
    if (criterion.EntryType() == kvSSCombo) {
        refusePlace(kvErrNotImplemented, QStringLiteral("Not Yet Implemented - '") +
                                             SSEntryTypeName(kvSSCombo) + QLatin1Char('\''));
    }
    const int i = criterion.Position();
    if (i < 0 || i >= kSlots) {
        refusePlace(kvErrIllegal, QStringLiteral("Illegal Position"));
    }
    // A visible entry box means another criterion holds the slot.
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
    // The criterion is reset to not placed even when it held no entry-box slot.
    criterion.slot_ = SSSlot{};
}

void frmSS::SLOTRefresh(const SSCriterion& criterion) {
    const int i = slotOf(criterion);
    if (i < 0) {
        return;
    }
    lblCriterion_[i]->setText(criterion.Caption());
    // Only the first 255 characters of the tooltip are shown.
    txtCriterion_[i]->setToolTip(criterion.ToolTip().left(255));
}

QString frmSS::SLOTText(const SSCriterion& criterion) const {
    const int i = slotOf(criterion);
    // A criterion without an entry-box slot reads as empty text.
    return i < 0 ? QString() : txtCriterion_[i]->text();
}

void frmSS::SLOTSetText(const SSCriterion& criterion, const QString& text) {
    const int i = slotOf(criterion);
    if (i >= 0) {
        txtCriterion_[i]->setText(text);
    }
}

// Page Setup and Print are enabled or disabled together.
void frmSS::setAllowPrint(bool on) {
    mnuAction_[4]->setEnabled(on);
    mnuAction_[5]->setEnabled(on);
}

} // namespace quillon

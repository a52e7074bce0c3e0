/*
 * Builds and runs the modal properties dialog. A tab bar switches between a pictures page and a
 * print-adjust page, both stacked in one frame, and an action strip carries OK and Cancel. The
 * constructor builds the controls, then loads the stored company and visitor pictures and the
 * print offsets while loading_ is set, so the tab and slider handlers ignore those changes. Browse
 * only shows a chosen file and keeps its path in pendingPath_; OK compares the dialog with the
 * stored state, writes through DataSave, rereads PrintAdjust and accepts. Reset writes at once and
 * drops any pending file for that picture.
 */
#include "frmKestalProperties.h"

#include "ActionStrip.h"
#include "PictureBox.h"
#include "Prompter.h"
#include "mdlKestalMain.h"
#include "mdlKestalPictureUtils.h"

#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QVBoxLayout>

namespace kestal {
namespace {

// Both sliders run from -kAdjustLimit to +kAdjustLimit in steps of one, so with 5 each offset
// takes one of eleven whole values.
constexpr int kAdjustLimit = 5;

// Appended to the reset question because cmdResetClick writes the default before OK or Cancel is
// ever pressed.
const QString kResetWarning =
    QStringLiteral("\r\n\r\n**WARNING** This change will take effect immediately - <Cancel> will "
                   "not undo!");

// Texts and sizes for each picture. Index 0 is the company picture and index 1 the visitor
// picture, the same indexes used by imgBadge_, cmdBrowse_, cmdReset_ and pendingPath_.
struct PictureGroup {
    const char* caption;
    const char* sizeHint;
    QSize preview; // pixels, the picture's own proportions
    const char* browseTitle;
    const char* resetTitle;
    const char* resetQuestion;
};

// The click handlers read this with at(), so an index outside 0..1 throws instead of reading past
// the array.
const std::array<PictureGroup, 2> kGroups = {{
    {"Default Company Image", "200 Pixels wide by 60 pixels high", QSize(200, 60),
     "Select An Image for the 'Company'", "Reset Default Image",
     "Restore the system default company image?"},
    {"Default Visitor Image", "160 Pixels wide by 120 pixels high", QSize(160, 120),
     "Select An Image for the 'Visitor with no Snapshot'", "Reset Default Visitor Image",
     "Restore the system default visitor image?"},
}};

} // namespace

frmKestalProperties::frmKestalProperties(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmKestalProperties"));
    // UIBuild must come first, because the label texts below and DataLoad write into the controls
    // it creates.
    UIBuild();
    setWindowTitle(QStringLiteral("Tollan Properties"));
    lblPrintAdjust_[0]->setText(QStringLiteral("Horizontal"));
    // One letter per line, so the label reads downward beside the vertical slider.
    lblPrintAdjust_[1]->setText(QStringLiteral("V\r\ne\r\nr\r\nt\r\ni\r\nc\r\na\r\nl"));
    lblPrintAdjust_[2]->setText(QStringLiteral("Adjustment to the ID badge print position.\r\n"
                                               "Adjustment units are in millimetres.\r\n"
                                               "<left negative>, <right positive>.\r\n"
                                               "<up negative>, <down positive>."));
    // loading_ stays set through the first page display and DataLoad. As a result, setCurrentIndex
    // and the sliders' setValue calls neither switch pages through the tab handler nor mark a page
    // changed.
    loading_ = true;
    PageShow(PagePictures);
    tabProp_->setCurrentIndex(PagePictures);
    DataLoad();
    loading_ = false;
}

frmKestalProperties::~frmKestalProperties() = default;

void frmKestalProperties::UIBuild() {
    setModal(true);
    auto* layout = new QVBoxLayout(this);

    tabProp_ = new QTabBar(this);
    tabProp_->setObjectName(QStringLiteral("tabProp"));
    tabProp_->setExpanding(false);
    tabProp_->addTab(QStringLiteral("Pictures"));
    tabProp_->setTabData(0, QStringLiteral("PropPictures-0"));
    tabProp_->addTab(QStringLiteral("Printer Adjust"));
    tabProp_->setTabData(1, QStringLiteral("PropPrintAdjust-1"));
    layout->addWidget(tabProp_);

    // One frame holds both pages in the same grid cell; PageShow makes only the chosen page
    // visible.
    fmeSection_ = new QFrame(this);
    fmeSection_->setObjectName(QStringLiteral("fmeSection(0)"));
    fmeSection_->setFrameShape(QFrame::StyledPanel);
    auto* pages = new QGridLayout(fmeSection_);
    fmePropPages_[PagePictures] = UIBuildPicturesPage();
    fmePropPages_[PagePrintAdjust] = UIBuildPrintAdjustPage();
    for (int page = 0; page < 2; ++page) {
        fmePropPages_[page]->setObjectName(QStringLiteral("fmePropPages(%1)").arg(page));
        pages->addWidget(fmePropPages_[page], 0, 0); // one cell: every page fills the section
    }
    layout->addWidget(fmeSection_, 1);

    actionStrip_ = new tessel::ActionStrip(this);
    actionStrip_->setObjectName(QStringLiteral("ActionStrip"));
    // The strip sizes itself to its buttons; the layout only keeps it at the right.
    connect(actionStrip_, &tessel::ActionStrip::RequireReposition, this,
            [this] { actionStrip_->setFixedSize(actionStrip_->size()); });
    // Apply and New are hidden, which leaves OK and Cancel as the strip's buttons; refresh comes
    // after these visibility changes.
    actionStrip_->setApplyVisible(false);
    actionStrip_->setNewVisible(false);
    actionStrip_->refresh();
    layout->addWidget(actionStrip_, 0, Qt::AlignRight);

    // The tab's data key decides the page, not the tab's position: "PropPrintAdjust-1" gives page
    // 1 through PageOfKey. A tab of -1 means the bar has no current tab and is ignored.
    connect(tabProp_, &QTabBar::currentChanged, this, [this](int tab) {
        if (!loading_ && tab >= 0)
            PageShow(PageOfKey(tabProp_->tabData(tab).toString()));
    });
    connect(actionStrip_, &tessel::ActionStrip::OKClicked, this, &frmKestalProperties::OKClick);
    connect(actionStrip_, &tessel::ActionStrip::CancelClicked, this,
            &frmKestalProperties::CancelClick);
}

// Builds the two picture groups side by side, each holding a preview, Browse and Reset buttons and
// a size hint. The lambdas capture i by value, so each button reports its own index.
QFrame* frmKestalProperties::UIBuildPicturesPage() {
    auto* page = new QFrame(fmeSection_);
    auto* row = new QHBoxLayout(page);
    for (int i = 0; i < 2; ++i) {
        const PictureGroup& g = kGroups[i];
        auto* group = new QGroupBox(QString::fromLatin1(g.caption), page);
        auto* grid = new QGridLayout(group);
        imgBadge_[i] = new forms::PictureBox(group);
        imgBadge_[i]->setObjectName(QStringLiteral("imgBadge(%1)").arg(i));
        imgBadge_[i]->setStretch(true);
        // The preview is fixed at the size from kGroups: 200 by 60 for the company image and 160
        // by 120 for the visitor image.
        imgBadge_[i]->setFixedSize(g.preview);
        grid->addWidget(imgBadge_[i], 0, 0, 1, 2, Qt::AlignCenter);
        cmdBrowse_[i] = new QPushButton(QStringLiteral("Browse"), group);
        cmdBrowse_[i]->setObjectName(QStringLiteral("cmdBrowse(%1)").arg(i));
        cmdReset_[i] = new QPushButton(QStringLiteral("Reset Default"), group);
        cmdReset_[i]->setObjectName(QStringLiteral("cmdReset(%1)").arg(i));
        grid->addWidget(cmdBrowse_[i], 1, 0);
        grid->addWidget(cmdReset_[i], 1, 1);
        auto* hint = new QLabel(QString::fromLatin1(g.sizeHint), group);
        hint->setAlignment(Qt::AlignCenter);
        grid->addWidget(hint, 2, 0, 1, 2);
        // Row 3 takes the spare height, so the preview, buttons and hint stay together at the top
        // of the group.
        grid->setRowStretch(3, 1);
        row->addWidget(group);
        connect(cmdBrowse_[i], &QPushButton::clicked, this, [this, i] { cmdBrowseClick(i); });
        connect(cmdReset_[i], &QPushButton::clicked, this, [this, i] { cmdResetClick(i); });
    }
    return page;
}

QFrame* frmKestalProperties::UIBuildPrintAdjustPage() {
    auto* page = new QFrame(fmeSection_);
    auto* grid = new QGridLayout(page);
    for (int i = 0; i < 3; ++i) {
        lblPrintAdjust_[i] = new QLabel(page);
        lblPrintAdjust_[i]->setObjectName(QStringLiteral("lblPrintAdjust(%1)").arg(i));
    }
    for (int i = 0; i < 2; ++i) {
        auto* slider = new QSlider(i == 0 ? Qt::Horizontal : Qt::Vertical, page);
        slider->setObjectName(QStringLiteral("sldPrintAdjust(%1)").arg(i));
        slider->setRange(-kAdjustLimit, kAdjustLimit);
        slider->setSingleStep(1);
        // The page step is 1 too, so a click in the groove moves one unit, just as an arrow key
        // does.
        slider->setPageStep(1);
        slider->setTickPosition(i == 0 ? QSlider::TicksBelow : QSlider::TicksRight);
        slider->setTickInterval(1);
        // Up is negative, as on the page: the smallest value sits at the top.
        slider->setInvertedAppearance(i == 1);
        slider->setInvertedControls(i == 1);
        sldPrintAdjust_[i] = slider;
        // Only moves made by the user mark the print page changed; DataLoad's setValue calls run
        // while loading_ is set.
        connect(slider, &QSlider::valueChanged, this, [this] {
            if (!loading_)
                pageChanged_[PagePrintAdjust] = true;
        });
    }
    // The long instruction label spans the top row. The vertical slider and its label sit at the
    // left of row 1, and the horizontal slider and its label sit below them in column 2, so the
    // two sliders meet at a corner.
    lblPrintAdjust_[2]->setWordWrap(false);
    grid->addWidget(lblPrintAdjust_[2], 0, 0, 1, 3);
    grid->addWidget(lblPrintAdjust_[1], 1, 0, Qt::AlignCenter);
    grid->addWidget(sldPrintAdjust_[1], 1, 1, Qt::AlignHCenter);
    sldPrintAdjust_[1]->setMinimumHeight(140);
    grid->addWidget(sldPrintAdjust_[0], 2, 2);
    sldPrintAdjust_[0]->setMinimumWidth(220);
    grid->addWidget(lblPrintAdjust_[0], 3, 2, Qt::AlignHCenter);
    // Spare width and height go to an empty column and row, which keeps the controls packed at the
    // top left.
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(4, 1);
    return page;
}

// Parses the digits after the first dash: "PropPictures-0" gives 0 and "PropPrintAdjust-1" gives
// 1. A key with no dash, or with nothing numeric after it such as "Prop-", gives -1.
int frmKestalProperties::PageOfKey(const QString& key) {
    const qsizetype dash = key.indexOf(u'-');
    if (dash < 0)
        return -1;
    bool ok = false;
    const int page = key.mid(dash + 1).toInt(&ok);
    return ok ? page : -1;
}

// A page outside 0..1, such as -1 from an unreadable key, hides both pages.
void frmKestalProperties::PageShow(int page) {
    for (int i = 0; i < static_cast<int>(fmePropPages_.size()); ++i)
        fmePropPages_[i]->setVisible(i == page);
}

// Clears the pending files and fills the previews and sliders from the stored state. QSlider
// clamps a stored offset beyond ±kAdjustLimit (7 shows as 5), and DataHasChanged then sees a
// difference.
void frmKestalProperties::DataLoad() {
    pendingPath_ = {};
    imgBadge_[0]->setPicture(GetCompanyPicture());
    // The visitor preview is filled by the same call that cmdResetClick makes after a reset.
    KestalVisitorPictureLoad(-1, *imgBadge_[1], false);
    sldPrintAdjust_[0]->setValue(PrintAdjust.AdjustX);
    sldPrintAdjust_[1]->setValue(PrintAdjust.AdjustY);
}

void frmKestalProperties::cmdBrowseClick(int index) {
    kv::FileOpenRequest request;
    request.title = QString::fromLatin1(kGroups.at(index).browseTitle);
    request.filter = QStringLiteral("Image Files (*.jpg *.bmp);;All Files (*.*)");
    request.initialFolder = QDir::homePath();
    const QString path = kv::prompter().openFile(request);
    // An empty answer leaves the preview and pendingPath_ as they were.
    if (path.isEmpty())
        return;
    QString whyNot;
    const QImage picture = LoadPictureFile(path, &whyNot);
    // A file that loads as a null image is refused with the reason LoadPictureFile gave; neither
    // the preview nor the pending path changes.
    if (picture.isNull()) {
        kv::MsgBox(QStringLiteral("The file \"%1\" is not a picture that can be used "
                                  "(%2).\r\nPlease choose a JPEG or bitmap image.")
                       .arg(QDir::toNativeSeparators(path), whyNot),
                   kv::MsgButtons::OK, kv::MsgIcon::Exclamation, request.title);
        return;
    }
    // The file is only shown and remembered here. DataSave hands the path to the setting routine
    // on OK, and Cancel simply drops it.
    imgBadge_[index]->setPicture(picture);
    pendingPath_[index] = path;
    pageChanged_[PagePictures] = true;
}

void frmKestalProperties::cmdResetClick(int index) {
    const PictureGroup& g = kGroups.at(index);
    const QString title = QString::fromLatin1(g.resetTitle);
    // Any answer other than Yes leaves the picture and the pending path untouched.
    if (kv::MsgBox(QString::fromLatin1(g.resetQuestion) + kResetWarning, kv::MsgButtons::YesNo,
                   kv::MsgIcon::Question, title, 2) != kv::MsgResult::Yes)
        return;
    // The reset runs before the preview reloads, so the preview shows whatever is stored
    // afterwards: the default when the reset worked, otherwise the picture still in place.
    const bool reset = index == 0 ? ResetCompanyPicture() : ResetNoSnapshotPicture();
    if (index == 0)
        imgBadge_[0]->setPicture(GetCompanyPicture());
    else
        KestalVisitorPictureLoad(-1, *imgBadge_[1], false);
    // The preview now shows the default: a file browsed before must not replace it on OK.
    pendingPath_[index].reset();
    // The failure message comes after the reload, so the preview already shows the unchanged
    // stored picture.
    if (!reset)
        kv::MsgBox(QStringLiteral("The system default image could not be restored: its "
                                  "factory copy is missing or cannot be copied."),
                   kv::MsgButtons::OK, kv::MsgIcon::Exclamation, title);
}

// A change is a pending picture file or a slider that differs from PrintAdjust. A reset is not
// counted, because it has already been written.
bool frmKestalProperties::DataHasChanged() const {
    return pendingPath_[0].has_value() || pendingPath_[1].has_value() ||
           sldPrintAdjust_[0]->value() != PrintAdjust.AdjustX ||
           sldPrintAdjust_[1]->value() != PrintAdjust.AdjustY;
}

// Writes in order: company file, visitor file, then offsets, stopping at the first failure.
// Pending paths are cleared and dataChanged_ is set only when every step succeeded, so a failed OK
// can be tried again with the same choices.
bool frmKestalProperties::DataSave() {
    bool saved = true;
    if (pendingPath_[0])
        saved = SetCompanyPictureFile(*pendingPath_[0]);
    if (saved && pendingPath_[1])
        saved = SetNoSnapshotPictureFile(*pendingPath_[1]);
    if (saved)
        saved = SavePrintAdjust(kv::Value(sldPrintAdjust_[0]->value()),
                                kv::Value(sldPrintAdjust_[1]->value()));
    if (saved) {
        pendingPath_ = {};
        dataChanged_ = true;
    }
    return saved;
}

void frmKestalProperties::OKClick() {
    // With nothing to write, the dialog closes as accepted without touching the settings.
    if (!DataHasChanged()) {
        accept();
        return;
    }
    // On failure the dialog stays open with its choices intact.
    if (!DataSave()) {
        kv::MsgBox(QStringLiteral("Save failed - please try again or contact system adminstrator "
                                  "of the problem persists"),
                   kv::MsgButtons::OK, kv::MsgIcon::Exclamation, QStringLiteral("Data Save"));
        return;
    }
    // The offsets are reread from storage, so the rest of the program uses the stored values
    // rather than the slider positions.
    PrintAdjust = LoadPrintAdjust();
    accept();
}

void frmKestalProperties::CancelClick() {
    reject();
}

// The close box is Cancel.
void frmKestalProperties::closeEvent(QCloseEvent* event) {
    // The close is ignored and replaced by reject through CancelClick, so closing the window
    // behaves exactly like Cancel.
    event->ignore();
    CancelClick();
}

} // namespace kestal

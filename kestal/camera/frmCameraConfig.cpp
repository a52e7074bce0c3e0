/*
 * Builds the camera-configuration window: a File menu with Close, an Options menu with Format,
 * Source and one checkable entry per camera driver, and a client widget under the menu bar for the
 * preview. The driver entries start as a single disabled "<None>" placeholder, which
 * CameraAvailable overwrites in place before adding further entries as needed. Picking an entry
 * connects the camera through ConnectCamera, which ticks the entry via UpdateDriverMenus. On
 * success the choice is stored as the preferred device and the preview format is forced.
 */
#include "frmCameraConfig.h"

#include "CaptureWindow.h"
#include "Prompter.h"
#include "ScreenTwips.h"
#include "mdlKestalMain.h"
#include "mdlKvKestalCamUtils.h"

#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

namespace kestal {

frmCameraConfig::frmCameraConfig(QWidget* owner)
    : CameraForm(owner, QStringLiteral("Kestal - Camera Configuration"), true) {
    setObjectName(QStringLiteral("frmCameraConfig"));
    setWindowTitle(QStringLiteral("Tollan - Camera Configuration"));

    menuBar_ = new QMenuBar(this);
    QMenu* file = menuBar_->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuHeader(0)"));
    QAction* close = file->addAction(QStringLiteral("&Close"));
    close->setObjectName(QStringLiteral("mnuFile(0)"));
    close->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
    mnuFile_.append(close);
    // Close goes through mnuFile_Click with index 0, the only index it acts on.
    connect(close, &QAction::triggered, this, [this] { mnuFile_Click(0); });

    mnuOptions_ = menuBar_->addMenu(QStringLiteral("&Options"));
    mnuOptions_->setObjectName(QStringLiteral("mnuHeader(1)"));
    mnuFormat_ = mnuOptions_->addAction(QStringLiteral("&Format..."));
    mnuFormat_->setObjectName(QStringLiteral("mnuFormat"));
    mnuFormat_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    // Format starts disabled, and UpdateDriverMenus never enables it.
    mnuFormat_->setEnabled(false);
    connect(mnuFormat_, &QAction::triggered, this, &frmCameraConfig::mnuFormat_Click);
    mnuSource_ = mnuOptions_->addAction(QStringLiteral("S&ource..."));
    mnuSource_->setObjectName(QStringLiteral("mnuSource"));
    mnuSource_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuSource_->setEnabled(false);
    connect(mnuSource_, &QAction::triggered, this, &frmCameraConfig::mnuSource_Click);
    mnuOptions_->addSeparator()->setObjectName(QStringLiteral("mnuOptionSep1"));
    // Becomes driver entry 0, so the first device found reuses it instead of adding a second
    // entry.
    QAction* none = newDriverEntry();
    none->setText(QStringLiteral("<None>"));
    none->setEnabled(false);

    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("client"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar_);
    layout->addWidget(client_, 1);
    // Shortcuts live on the window, not only on the menus, so they work before a menu
    // has been opened.
    addActions({close, mnuFormat_, mnuSource_});

    MenuHeight = menuBar_->sizeHint().height();
    // The twips height is the client area's; MenuHeight is added so the menu bar does not eat into
    // it.
    resize(kv::ui::twipsToPixelsX(this, 4965), kv::ui::twipsToPixelsY(this, 2685) + MenuHeight);
    Form_Load(true);
}

QAction* frmCameraConfig::newDriverEntry() {
    // The index is the entry's position when it is created, captured by the lambda so a click
    // always reports the same index for that entry.
    const int index = static_cast<int>(mnuDrivers_.size());
    QAction* entry = mnuOptions_->addAction(QString());
    entry->setObjectName(QStringLiteral("mnuDrivers(%1)").arg(index));
    entry->setCheckable(true);
    connect(entry, &QAction::triggered, this, [this, entry, index](bool ticked) {
        // The menu ticked the entry on its own; the tick follows the connection instead.
        entry->setChecked(!ticked);
        // Example: clicking an unticked entry gives ticked = true; the line above unticks it
        // again, and only a successful connection ticks it, through UpdateDriverMenus, so a failed
        // one leaves the ticks as they were.
        mnuDrivers_Click(index);
    });
    mnuDrivers_.append(entry);
    return entry;
}

void frmCameraConfig::CameraAvailable() {
    const QStringList devices = GetCameraDevices().value_or(QStringList());
    int k = 0;
    for (const QString& description : devices) {
        if (description.isEmpty())
            continue;
        // k advances only for an entry actually written, so devices fill entries 0, 1, 2 in list
        // order with no gaps, and existing entries are reused before new ones are added.
        QAction* entry = k < mnuDrivers_.size() ? mnuDrivers_.at(k) : newDriverEntry();
        entry->setText(description);
        // Unticked here; the tick comes only from UpdateDriverMenus after a connection.
        entry->setChecked(false);
        entry->setEnabled(true);
        ++k;
    }
}

void frmCameraConfig::UpdateDriverMenus(qint16 index, bool hasSourceDialog) {
    for (QAction* entry : std::as_const(mnuDrivers_))
        entry->setChecked(false);
    // mnuDrivers returns nullptr past the last entry, and then every entry stays unticked.
    if (QAction* chosen = mnuDrivers(index))
        chosen->setChecked(true);
    mnuSource_->setEnabled(false);
    mnuFormat_->setEnabled(false);
    // Source follows the driver's caps; Format stays off either way.
    if (hasSourceDialog)
        mnuSource_->setEnabled(true);
}

void frmCameraConfig::mnuDrivers_Click(int index) {
    if (ConnectCamera(*this, static_cast<qint16>(index), true)) {
        // SetPreferredDevice ignores indexes above 9, so a device further down the list connects
        // but is not remembered.
        SetPreferredDevice(static_cast<qint16>(index));
        SetPreviewFormat(*this);
    } else {
        kv::MsgBox(QStringLiteral("ERROR: Could not connect to camera driver"), kv::MsgButtons::OK,
                   kv::MsgIcon::Information, AppTitle());
    }
}

void frmCameraConfig::mnuSource_Click() {
    if (CapWnd)
        CapWnd->DlgVideoSource();
}

void frmCameraConfig::mnuFormat_Click() {
    if (CapWnd)
        CapWnd->DlgVideoFormat();
}

void frmCameraConfig::mnuFile_Click(int index) {
    // Other indexes do nothing.
    if (index == 0)
        close();
}

} // namespace kestal

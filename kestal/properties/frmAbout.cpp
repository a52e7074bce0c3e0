/*
 * Builds and runs the About box. The constructor lays out the icon, title, version, description
 * and disclaimer beside a column of three buttons, and fixes the box's size to its contents. The
 * System Info button looks for a system-information program, first through two machine-wide
 * settings and then among the desktop programs found on the PATH, and starts it detached. The
 * Licence button opens the licence text from the install folder. Both buttons fall back to a
 * message box when nothing can be opened.
 */
#include "frmAbout.h"

#include "InstallFolder.h"
#include "Prompter.h"
#include "RegistryStore.h"
#include "ShellOpen.h"
#include "mdlKestalMain.h"
#include "mdlKvBaseFileUtils.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QVBoxLayout>

#ifndef KESTAL_VERSION
// Used when the build defines no version, so the box still shows a version line.
#define KESTAL_VERSION "0.0.0"
#endif

namespace kestal {
namespace {

// Desktop programs that show the machine's hardware and system, in order of preference.
const char* const kSystemInfoPrograms[] = {"hardinfo2", "hardinfo", "kinfocenter",
                                           "gnome-system-monitor"};

// Empty when the key cannot be opened for reading; otherwise whatever the key gives for the named
// value.
std::optional<QString> machineValue(const QString& keyPath, const QString& name) {
    const std::optional<reg::Key> key =
        reg::Key::open(reg::Hive::LocalMachine, keyPath, reg::Access::Read);
    if (!key)
        return std::nullopt;
    return key->queryValue(name);
}

} // namespace

frmAbout::frmAbout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About ") + AppTitle());

    picIcon_ = new QLabel(this);
    picIcon_->setObjectName(QStringLiteral("picIcon"));
    // The program's own icon once installed (hicolor "kestal"), else the desktop's.
    QIcon icon = QApplication::windowIcon();
    // Tries the application's icon, then the themed "kestal" icon, then the style's computer icon;
    // whichever is found is drawn at 48 by 48 pixels.
    if (icon.isNull())
        icon = QIcon::fromTheme(QStringLiteral("kestal"));
    if (icon.isNull())
        icon = style()->standardIcon(QStyle::SP_ComputerIcon);
    picIcon_->setPixmap(icon.pixmap(48, 48));
    picIcon_->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    lblTitle_ = new QLabel(AppTitle(), this);
    lblTitle_->setObjectName(QStringLiteral("lblTitle"));
    QFont title = lblTitle_->font();
    // The title is 1.6 times the label's default point size, in bold.
    title.setPointSizeF(title.pointSizeF() * 1.6);
    title.setBold(true);
    lblTitle_->setFont(title);
    lblVersion_ = new QLabel(QStringLiteral("Version ") + ProgramVersion(), this);
    lblVersion_->setObjectName(QStringLiteral("lblVersion"));
    lblDescription_ =
        new QLabel(QStringLiteral("Reception-desk visitor management: signing visitors in and out, "
                                  "badges and bookings.\n\nDeveloped by Orvane Software\n"
                                  "support@orvane-software.example"),
                   this);
    lblDescription_->setObjectName(QStringLiteral("lblDescription"));
    lblDescription_->setWordWrap(true);
    lblDisclaimer_ = new QLabel(
        QStringLiteral("Distributed by Orvane Software Sales, sales@orvane-software.example.\n"
                       "This program is licensed, not sold: see the licence for the terms "
                       "under which it may be used."),
        this);
    lblDisclaimer_->setObjectName(QStringLiteral("lblDisclaimer"));
    lblDisclaimer_->setWordWrap(true);

    cmdOK_ = new QPushButton(QStringLiteral("OK"), this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setDefault(true);
    cmdSysInfo_ = new QPushButton(QStringLiteral("&System Info..."), this);
    cmdSysInfo_->setObjectName(QStringLiteral("cmdSysInfo"));
    // With auto-default off on both other buttons, Enter goes to OK even after one of them has had
    // the focus.
    cmdSysInfo_->setAutoDefault(false);
    cmdLicence_ = new QPushButton(QStringLiteral("&Licence"), this);
    cmdLicence_->setObjectName(QStringLiteral("cmdLicence"));
    cmdLicence_->setAutoDefault(false);

    // The fixed widths make the word-wrapped texts wrap at set places, so the box's height does
    // not depend on the screen.
    lblDescription_->setFixedWidth(300);
    lblDisclaimer_->setFixedWidth(470);
    auto* texts = new QVBoxLayout;
    texts->addWidget(lblTitle_);
    texts->addWidget(lblVersion_);
    texts->addSpacing(8);
    texts->addWidget(lblDescription_);
    texts->addStretch(1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdSysInfo_);
    buttons->addWidget(cmdLicence_);
    buttons->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(picIcon_, 0, Qt::AlignTop);
    top->addLayout(texts, 1);
    top->addLayout(buttons);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addWidget(line);
    all->addWidget(lblDisclaimer_);
    // The box takes the size of its layout and cannot be resized.
    all->setSizeConstraint(QLayout::SetFixedSize);

    // OK is the default and the cancel button: Enter and Escape both close the box.
    connect(cmdOK_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdSysInfo_, &QPushButton::clicked, this, &frmAbout::cmdSysInfoClick);
    connect(cmdLicence_, &QPushButton::clicked, this, &frmAbout::cmdLicenceClick);
}

QString frmAbout::ProgramVersion() {
    return QStringLiteral(KESTAL_VERSION);
}

QString frmAbout::SystemInfoTool() {
    // The first source found is used: a full path stored in the settings, then a stored folder
    // holding the tool, then the first program of the list found on the PATH; an empty string
    // means none was found.
    if (const auto path = machineValue(QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"),
                                       QStringLiteral("PATH"));
        path && !path->isEmpty())
        return *path;
    if (const auto folder = machineValue(
            QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"), QStringLiteral("MSINFO"));
        folder && !folder->isEmpty()) {
        // A stored folder counts only when the tool file is actually inside it.
        QString tool = kv::KvAddSlash(*folder) + QStringLiteral("MSINFO32.EXE");
        if (QFileInfo::exists(tool))
            return tool;
    }
    for (const char* program : kSystemInfoPrograms) {
        QString found = QStandardPaths::findExecutable(QString::fromLatin1(program));
        if (!found.isEmpty())
            return found;
    }
    return {};
}

void frmAbout::cmdSysInfoClick() {
    const QString tool = SystemInfoTool();
    // An empty path and a failed start both end at the message.
    if (!tool.isEmpty() && QProcess::startDetached(tool, {}))
        return;
    kv::MsgBox(QStringLiteral("System Information Is Unavailable At This Time"), kv::MsgButtons::OK,
               kv::MsgIcon::None, windowTitle());
}

void frmAbout::cmdLicenceClick() {
    const QString folder = kv::installFolder();
    // "license.txt" is tried only when "licence.txt" is missing.
    QString licence = folder + QStringLiteral("licence.txt");
    if (!QFileInfo::exists(licence))
        licence = folder + QStringLiteral("license.txt");
    // A result above 32 counts as the document having opened; any other result shows the message.
    if (kv::ui::ShellOpenDocument(licence, folder) > 32)
        return;
    kv::MsgBox(QStringLiteral("Unable to load licence document\r\n"), kv::MsgButtons::OK,
               kv::MsgIcon::Exclamation, windowTitle());
}

} // namespace kestal

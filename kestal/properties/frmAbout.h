#pragma once
// The About box: the application's title and version, the program icon, the developer's
// and distributor's details, the system-information tool and the licence document.

#include <QDialog>

class QLabel;
class QPushButton;

namespace kestal {

class frmAbout : public QDialog {
    Q_OBJECT

public:
    explicit frmAbout(QWidget* parent = nullptr);

    QLabel* lblTitle() const { return lblTitle_; }
    QLabel* lblVersion() const { return lblVersion_; }
    QLabel* lblDescription() const { return lblDescription_; }
    QLabel* lblDisclaimer() const { return lblDisclaimer_; }
    QLabel* picIcon() const { return picIcon_; }
    QPushButton* cmdOK() const { return cmdOK_; }
    QPushButton* cmdSysInfo() const { return cmdSysInfo_; }
    QPushButton* cmdLicence() const { return cmdLicence_; }

    // "major.minor.revision" of the program.
    static QString ProgramVersion();
    // The system-information tool: the one named in the machine settings, else (on this
    // platform) a system-information program on the PATH; "" when there is none.
    static QString SystemInfoTool();

    void cmdSysInfoClick();
    void cmdLicenceClick();

private:
    QLabel* lblTitle_ = nullptr;
    QLabel* lblVersion_ = nullptr;
    QLabel* lblDescription_ = nullptr;
    QLabel* lblDisclaimer_ = nullptr;
    QLabel* picIcon_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdSysInfo_ = nullptr;
    QPushButton* cmdLicence_ = nullptr;
};

} // namespace kestal

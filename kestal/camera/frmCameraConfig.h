#pragma once
// The camera-configuration window: the live preview under a menu that lists the camera
// drivers, opens the chosen driver's source dialog and remembers the driver picked. The
// window fits itself around the preview.

#include "CameraForm.h"

#include <QList>

class QAction;
class QMenu;
class QMenuBar;

namespace kestal {

class frmCameraConfig : public CameraForm {
    Q_OBJECT

public:
    explicit frmCameraConfig(QWidget* owner = nullptr);

    QMenuBar* menuBar() const { return menuBar_; }
    QAction* mnuFile(int index) const { return mnuFile_.value(index); }
    QAction* mnuFormat() const { return mnuFormat_; }
    QAction* mnuSource() const { return mnuSource_; }
    // Nullptr past the last driver entry.
    QAction* mnuDrivers(int index) const { return mnuDrivers_.value(index); }
    int mnuDriversCount() const { return static_cast<int>(mnuDrivers_.size()); }

    void UpdateDriverMenus(qint16 index, bool hasSourceDialog) override;

    void mnuDrivers_Click(int index);
    void mnuSource_Click();
    void mnuFormat_Click();
    void mnuFile_Click(int index);

protected:
    void CameraAvailable() override;
    QWidget* clientArea() override { return client_; }

private:
    QAction* newDriverEntry();

    QMenuBar* menuBar_;
    QMenu* mnuOptions_;
    QWidget* client_;
    QList<QAction*> mnuFile_;
    QAction* mnuFormat_;
    QAction* mnuSource_;
    QList<QAction*> mnuDrivers_;
};

} // namespace kestal

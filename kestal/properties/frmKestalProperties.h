#pragma once
// The properties dialog: the two pictures used on badges (company, and "visitor with no
// snapshot") and the badge print position. Pictures chosen with Browse and the sliders
// are written on OK; a reset of a picture acts at once. The main window shows it modally
// and reads DataChanged afterwards.

#include <QDialog>
#include <array>
#include <optional>

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;
class QTabBar;

namespace forms {
class PictureBox;
}
namespace tessel {
class ActionStrip;
}

namespace kestal {

class frmKestalProperties : public QDialog {
    Q_OBJECT

public:
    static constexpr int PagePictures = 0;
    static constexpr int PagePrintAdjust = 1;

    explicit frmKestalProperties(QWidget* parent = nullptr);
    ~frmKestalProperties() override;

    // True once a save has written the settings.
    bool DataChanged() const { return dataChanged_; }
    void setDataChanged(bool changed) { dataChanged_ = changed; }

    // Controls, under the names the dialog gives them (also their object names).
    QTabBar* tabProp() const { return tabProp_; }
    QFrame* fmePropPages(int page) const { return fmePropPages_.at(page); }
    forms::PictureBox* imgBadge(int index) const { return imgBadge_.at(index); }
    QPushButton* cmdBrowse(int index) const { return cmdBrowse_.at(index); }
    QPushButton* cmdReset(int index) const { return cmdReset_.at(index); }
    QSlider* sldPrintAdjust(int index) const { return sldPrintAdjust_.at(index); }
    QLabel* lblPrintAdjust(int index) const { return lblPrintAdjust_.at(index); }
    tessel::ActionStrip* actionStrip() const { return actionStrip_; }

    // The page number in a tab key: the number after its first "-"; -1 without one.
    static int PageOfKey(const QString& key);
    // Shows one page and hides the others.
    void PageShow(int page);

    // What the buttons do.
    void cmdBrowseClick(int index);
    void cmdResetClick(int index);
    void OKClick();
    void CancelClick();

    bool DataHasChanged() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void UIBuild();
    QFrame* UIBuildPicturesPage();
    QFrame* UIBuildPrintAdjustPage();
    void DataLoad();
    bool DataSave();

    QTabBar* tabProp_ = nullptr;
    QFrame* fmeSection_ = nullptr;
    std::array<QFrame*, 2> fmePropPages_{};
    std::array<forms::PictureBox*, 2> imgBadge_{};
    std::array<QPushButton*, 2> cmdBrowse_{};
    std::array<QPushButton*, 2> cmdReset_{};
    std::array<QSlider*, 2> sldPrintAdjust_{};
    std::array<QLabel*, 3> lblPrintAdjust_{};
    tessel::ActionStrip* actionStrip_ = nullptr;

    // The picture files chosen and not yet written; none while a picture is unchanged.
    std::array<std::optional<QString>, 2> pendingPath_;
    std::array<bool, 2> pageChanged_{};
    bool loading_ = false;
    bool dataChanged_ = false;
};

} // namespace kestal

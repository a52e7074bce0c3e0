#pragma once
// The visitor badge of one visit, laid out in millimetres as a hidden window: the names,
// the visit type's code and name, the host, the day the badge is valid, the visit number,
// the company picture and the visitor's picture, in a frame placed by the print adjustment.
// Setting VisitID fills it; PaintBadge draws the same layout on any device (a printer,
// a PDF), text as text and pictures at the device's resolution.

#include <QPointF>
#include <QWidget>
#include <array>

class QFrame;
class QLabel;
class QPainter;

namespace forms {
class PictureBox;
}

namespace kestal {

class frmKestalBadge : public QWidget {
    Q_OBJECT

public:
    explicit frmKestalBadge(QWidget* parent = nullptr);
    ~frmKestalBadge() override;

    qint32 VisitID() const { return visitID_; }
    // Stores the number and fills the badge from the visit's row of vwBadge.
    void setVisitID(qint32 VisitID);

    // Controls, under the names the window gives them (also their object names).
    QFrame* fmeBadge() const { return fmeBadge_; }
    QLabel* lblBadge(int index) const { return lblBadge_.at(index); }
    // index 10 (company picture) or 11 (visitor picture)
    forms::PictureBox* imgBadge(int index) const { return imgBadge_.at(index - 10); }

    // Where the frame is placed, in millimetres from the client area's top-left corner.
    QPointF FramePositionMM() const { return framePosMM_; }
    // True when the visit's row was read and filled in.
    bool Filled() const { return filled_; }
    // True when the statement could not be run (the data layer has shown why).
    bool ReadFailed() const { return readFailed_; }

    // Paints the client area with its top-left corner at the painter's origin, at the
    // device's resolution in dots per millimetre.
    void PaintBadge(QPainter& painter) const;

private:
    void UIBuild();
    void UIPlace();
    void BadgeFinish(qint32 VisitorID);

    qint32 visitID_ = 0;
    bool filled_ = false;
    bool readFailed_ = false;
    QPointF framePosMM_;
    QFrame* fmeBadge_ = nullptr;
    std::array<QLabel*, 9> lblBadge_{};
    std::array<forms::PictureBox*, 2> imgBadge_{};
};

} // namespace kestal

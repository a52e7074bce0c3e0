/*
 * Builds the badge as a widget tree measured in millimetres, fills it from the visit's vwBadge
 * row, and paints the same layout directly on any paint device. UIBuild creates the frame, the two
 * picture boxes and the nine labels from the layout tables. UIPlace converts millimetres to pixels
 * at the screen's DPI; it must run again whenever label text or the frame position changes,
 * because fitted labels size themselves to their text. setVisitID reads the row, fills the labels
 * and calls BadgeFinish, which loads the pictures, applies the print adjustment and places
 * everything again. PaintBadge does not render the widgets: it reads their text, visibility,
 * pictures and frame shape and redraws them at the device's resolution.
 */
#include "frmKestalBadge.h"

#include "BadgeLayout.h"
#include "Format.h"
#include "Locale.h"
#include "PictureBox.h"
#include "SystemColours.h"
#include "mdlKestalMain.h"
#include "mdlKestalPictureUtils.h"
#include "mdlKvBaseSQLUtils.h"
#include "mdlKvLDAOUtils.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>

namespace kestal {
namespace {

// The system's window colour behind the frame.
constexpr quint32 kWindowColour = 0x80000005u;

// Rounds to whole pixels for widget geometry. At 96 dpi (about 3.78 dots per mm) the 95 mm client
// width becomes 359 pixels.
QRect toPixels(const QRectF& mm, double dotsPerMMX, double dotsPerMMY) {
    return QRectF(mm.left() * dotsPerMMX, mm.top() * dotsPerMMY, mm.width() * dotsPerMMX,
                  mm.height() * dotsPerMMY)
        .toRect();
}

// Keeps fractional coordinates, so printed boxes are not snapped to whole device dots.
QRectF scaled(const QRectF& mm, double dotsPerMMX, double dotsPerMMY) {
    return {mm.left() * dotsPerMMX, mm.top() * dotsPerMMY, mm.width() * dotsPerMMX,
            mm.height() * dotsPerMMY};
}

} // namespace

frmKestalBadge::frmKestalBadge(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmKestalBadge"));
    UIBuild();
    UIPlace();
}

frmKestalBadge::~frmKestalBadge() = default;

void frmKestalBadge::UIBuild() {
    setAutoFillBackground(true);
    QPalette window = palette();
    window.setColor(QPalette::Window, kv::ui::toQColor(kWindowColour));
    setPalette(window);

    fmeBadge_ = new QFrame(this);
    fmeBadge_->setObjectName(QStringLiteral("fmeBadge"));
    fmeBadge_->setFrameShape(QFrame::Box);
    fmeBadge_->setAutoFillBackground(true);
    QPalette white = fmeBadge_->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    fmeBadge_->setPalette(white);

    for (const badge::ImagePlace& place : badge::imagePlaces()) {
        auto* img = new forms::PictureBox(fmeBadge_);
        img->setObjectName(QStringLiteral("imgBadge(%1)").arg(place.index));
        img->setStretch(true);
        // Picture indexes start at 10, so index 10 goes to slot 0 and index 11 to slot 1.
        imgBadge_[place.index - 10] = img;
    }
    for (const badge::LabelPlace& place : badge::labelPlaces()) {
        auto* lbl = new QLabel(fmeBadge_);
        lbl->setObjectName(QStringLiteral("lblBadge(%1)").arg(place.index));
        lbl->setFont(badge::badgeFont(place.points));
        lbl->setAlignment(place.alignment);
        lbl->setPalette(white);
        // Labels are stored by their table index, 0 to 8, which matches the array of nine.
        lblBadge_[place.index] = lbl;
    }
    // The frame starts at its design position; BadgeFinish later adds the print adjustment.
    framePosMM_ = QPointF(badge::kFrameLeftMM, badge::kFrameTopMM);
}

// Places the frame and its elements at the screen's resolution.
void frmKestalBadge::UIPlace() {
    const double x = logicalDpiX() / 25.4;
    const double y = logicalDpiY() / 25.4;
    setFixedSize(toPixels({0, 0, badge::kClientWidthMM, badge::kClientHeightMM}, x, y).size());
    fmeBadge_->setGeometry(
        toPixels({framePosMM_, QSizeF(badge::kFrameWidthMM, badge::kFrameHeightMM)}, x, y));
    for (const badge::ImagePlace& place : badge::imagePlaces())
        imgBadge(place.index)->setGeometry(toPixels(place.boxMM, x, y));
    for (const badge::LabelPlace& place : badge::labelPlaces()) {
        QLabel* lbl = lblBadge_[place.index];
        // Fitted labels are measured against this widget, so the text they hold when this runs
        // decides their box.
        lbl->setGeometry(toPixels(badge::labelBoxMM(place, lbl->text(), this), x, y));
    }
}

void frmKestalBadge::setVisitID(qint32 VisitID) {
    visitID_ = VisitID;
    // Both flags are reset first, so after each call they describe only the latest read.
    filled_ = false;
    readFailed_ = false;
    const QString sql =
        QStringLiteral("SELECT VisitID, VisitorID, VisitorName, CompanyName, DateIn, HostName, "
                       "VTIndicator\r\n, VTName FROM vwBadge WHERE ") +
        kv::KvSQLNumber(kv::Value(VisitID), QStringLiteral("VisitID")).toText();
    std::unique_ptr<dao::Recordset> rs =
        kv::KvDAOGetRecordsetRO(SystemDB, sql, dao::dbOpenForwardOnly, true);
    // A null recordset means the statement could not run. A visit with no row leaves both flags
    // false and the labels holding whatever text they had.
    if (!rs) {
        readFailed_ = true;
        return;
    }
    if (kv::KvDAORecordsetIsValid(rs.get(), true)) {
        // The outline only marks an empty badge. Once filled, the frame has no border, both here
        // and in PaintBadge.
        fmeBadge_->setFrameShape(QFrame::NoFrame);
        const auto text = [&rs](const char* field) {
            return rs->value(QString::fromLatin1(field)).toText();
        };
        lblBadge_[0]->setText(text("VisitorName"));
        lblBadge_[1]->setText(text("CompanyName"));
        lblBadge_[6]->setText(text("VTIndicator"));
        lblBadge_[7]->setText(text("VTName"));
        lblBadge_[4]->setText(QStringLiteral("HOSTED BY"));
        lblBadge_[5]->setText(text("HostName"));
        lblBadge_[2]->setText(QStringLiteral("VALID UNTIL"));
        const kv::Value dateIn = rs->value(QStringLiteral("DateIn"));
        // A DateIn that is not a date leaves the date label empty.
        lblBadge_[3]->setText(
            dateIn.isDate() ? kv::machineLocale().toString(dateIn.toDateTime().date(), u"ddMMMyyyy")
                            : QString());
        lblBadge_[8]->setText(
            QStringLiteral("ID#: ") +
            kv::Format(rs->value(QStringLiteral("VisitID")), QStringLiteral("000000")));
        const kv::Value visitor = rs->value(QStringLiteral("VisitorID"));
        // A VisitorID that is not numeric falls back to 0.
        BadgeFinish(visitor.isNumeric() ? visitor.toInt32() : 0);
        filled_ = true;
    }
    rs->Close();
}

void frmKestalBadge::BadgeFinish(qint32 VisitorID) {
    for (QLabel* lbl : lblBadge_) {
        lbl->setAutoFillBackground(true);
        QPalette p = lbl->palette();
        p.setColor(QPalette::Window, Qt::white);
        lbl->setPalette(p);
    }
    // A visit type code of S, in either case, hides labels 2 to 5: the validity heading, the date,
    // the host heading and the host name.
    const bool hideValidity =
        lblBadge_[6]->text().compare(QStringLiteral("S"), Qt::CaseInsensitive) == 0;
    for (int i = 2; i <= 5; ++i)
        lblBadge_[i]->setVisible(!hideValidity);
    imgBadge(10)->setPicture(GetCompanyPicture());
    KestalVisitorPictureLoad(VisitorID, *imgBadge(11), false);
    // The print adjustment is added to the design position. The sum passes through float, so only
    // single precision is kept.
    framePosMM_ = QPointF(static_cast<float>(PrintAdjust.AdjustX + badge::kFrameLeftMM),
                          static_cast<float>(PrintAdjust.AdjustY + badge::kFrameTopMM));
    // Placing again fits every label to the text just set and moves the frame to its adjusted
    // position.
    UIPlace();
}

void frmKestalBadge::PaintBadge(QPainter& painter) const {
    const QPaintDevice* device = painter.device();
    const double x = device->logicalDpiX() / 25.4;
    const double y = device->logicalDpiY() / 25.4;
    // save and restore return the caller's painter to the state it had before this call.
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    // The background uses the window's own palette colour, so the print matches the screen.
    painter.fillRect(scaled({0, 0, badge::kClientWidthMM, badge::kClientHeightMM}, x, y),
                     palette().color(QPalette::Window));
    const QRectF frame(framePosMM_, QSizeF(badge::kFrameWidthMM, badge::kFrameHeightMM));
    painter.fillRect(scaled(frame, x, y), Qt::white);
    if (fmeBadge_->frameShape() != QFrame::NoFrame) {
        // A 0.2 mm pen, expressed in device dots.
        painter.setPen(QPen(Qt::black, 0.2 * x));
        painter.drawRect(scaled(frame, x, y));
    }
    // Picture and label boxes are measured from the frame, so each is shifted by the frame
    // position before scaling.
    const QPointF origin = framePosMM_;
    for (const badge::ImagePlace& place : badge::imagePlaces()) {
        const QImage picture = imgBadge(place.index)->Picture();
        if (!picture.isNull())
            painter.drawImage(scaled(place.boxMM.translated(origin), x, y), picture);
    }
    painter.setPen(Qt::black);
    for (const badge::LabelPlace& place : badge::labelPlaces()) {
        const QLabel* lbl = lblBadge_[place.index];
        // Labels hidden by BadgeFinish are skipped, so badges of type S print without rows 2 to 5.
        if (lbl->isHidden())
            continue;
        // The font is resolved for this device, so its metrics match the ones labelBoxMM uses to
        // fit the box.
        painter.setFont(QFont(badge::badgeFont(place.points), device));
        const QRectF box =
            scaled(badge::labelBoxMM(place, lbl->text(), device).translated(origin), x, y);
        // Only labels that BadgeFinish set to fill their background get a white backing.
        if (lbl->autoFillBackground())
            painter.fillRect(box, Qt::white);
        painter.drawText(box, static_cast<int>(place.alignment), lbl->text());
    }
    painter.restore();
}

} // namespace kestal

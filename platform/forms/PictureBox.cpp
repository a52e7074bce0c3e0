/*
 * Holds one picture and paints it stretched over the whole control, or at its own size centred in
 * it; each setter schedules a repaint.
 */
#include "PictureBox.h"

#include <QPainter>

namespace forms {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

void PictureBox::setPicture(const QImage& picture) {
    picture_ = picture;
    update();
    emit pictureChanged();
}

void PictureBox::setStretch(bool stretch) {
    stretch_ = stretch;
    update();
}

void PictureBox::paintEvent(QPaintEvent*) {
    if (picture_.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (stretch_) {
        painter.drawImage(rect(), picture_);
        return;
    }
    // Centring clips a picture larger than the control evenly on each side.
    QRect target(QPoint(0, 0), picture_.size());
    target.moveCenter(rect().center());
    painter.drawImage(target, picture_);
}

} // namespace forms

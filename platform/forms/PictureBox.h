#pragma once
// The picture-bearing control: anything that shows one picture. The picture operations
// and the camera take a PictureTarget; PictureBox is the control the windows place (an
// image box whose picture is stretched to it, or drawn at its own size in the centre).
// An empty picture is a null QImage.

#include <QImage>
#include <QWidget>

namespace forms {

class PictureTarget {
public:
    virtual ~PictureTarget() = default;
    virtual QImage Picture() const = 0;
    virtual void setPicture(const QImage& picture) = 0;
};

class PictureBox : public QWidget, public PictureTarget {
    Q_OBJECT

public:
    explicit PictureBox(QWidget* parent = nullptr);

    QImage Picture() const override { return picture_; }
    void setPicture(const QImage& picture) override;

    bool Stretch() const { return stretch_; }
    void setStretch(bool stretch);

signals:
    void pictureChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage picture_;
    bool stretch_ = true;
};

} // namespace forms

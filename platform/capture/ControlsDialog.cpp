/*
 * Builds a modal settings dialog from a stream's control list. editorFor picks a widget by control
 * kind, and each widget's change signal calls setControl on the stream at once. Every lambda holds
 * its own copy of the shared stream pointer, so the stream lives as long as the dialog's widgets
 * do, whatever happens to the connection.
 */
#include "ControlsDialog.h"

#include "CaptureDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace capture {

namespace {

// Boolean becomes a check box, Menu a combo box, and Integer, like any other kind, a slider.
QWidget* editorFor(const Control& c, const std::shared_ptr<Stream>& stream, QWidget* parent) {
    switch (c.kind) {
    case Control::Kind::Boolean: {
        auto* box = new QCheckBox(parent);
        box->setChecked(c.value != 0);
        QObject::connect(box, &QCheckBox::toggled, box,
                         [stream, id = c.id](bool on) { stream->setControl(id, on ? 1 : 0); });
        return box;
    }
    case Control::Kind::Menu: {
        auto* combo = new QComboBox(parent);
        for (int i = 0; i < c.entries.size(); ++i) {
            // Entries the device could not name are left out, but each kept item still carries
            // minimum + i, so values stay aligned: entries for 0..3 with entry 1 unnamed give
            // items 0, 2 and 3.
            if (!c.entries.at(i).isEmpty())
                combo->addItem(c.entries.at(i), c.minimum + i);
        }
        // If the current value is not among the items, findData gives -1 and nothing is selected.
        combo->setCurrentIndex(combo->findData(c.value));
        QObject::connect(combo, &QComboBox::activated, combo, [stream, combo, id = c.id] {
            stream->setControl(id, combo->currentData().toInt());
        });
        return combo;
    }
    case Control::Kind::Integer:
        break;
    }
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setRange(c.minimum, c.maximum);
    slider->setSingleStep(c.step);
    // A tenth of the range, but at least one step: -128..127 with step 1 gives 25.
    slider->setPageStep(qMax(c.step, (c.maximum - c.minimum) / 10));
    slider->setValue(c.value);
    slider->setMinimumWidth(200);
    QObject::connect(slider, &QSlider::valueChanged, slider,
                     [stream, id = c.id](int v) { stream->setControl(id, v); });
    return slider;
}

} // namespace

bool showControlsDialog(const std::shared_ptr<Stream>& stream, QWidget* parent) {
    const QList<Control> controls = stream->controls();
    if (controls.isEmpty())
        return false;
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("VideoSource"));
    dialog.setWindowTitle(QStringLiteral("Video Source"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* form = new QFormLayout;
    for (const Control& c : controls) {
        QWidget* editor = editorFor(c, stream, &dialog);
        // The object name lets findChild locate a setting's widget by its control name.
        editor->setObjectName(c.name);
        form->addRow(c.name, editor);
    }
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.exec();
    // True however the dialog was closed, since every change was applied as it was made.
    return true;
}

} // namespace capture

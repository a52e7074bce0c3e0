// The status bar: messages, the keyboard's lock indicators and the date.

#include "Clock.h"
#include "Format.h"
#include "KeyboardLights.h"
#include "frmKestalMain.h"

#include <QLabel>
#include <QStatusBar>
#include <QTimer>

namespace kestal {

void frmKestalMain::UIBuildStatusBar() {
    auto* bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("sbrStatusBar"));
    const auto panel = [bar](const QString& name, const QString& text, bool stretch) {
        auto* label = new QLabel(text, bar);
        label->setObjectName(name);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        if (stretch)
            bar->addWidget(label, 1);
        else
            bar->addPermanentWidget(label);
        return label;
    };
    panel(QStringLiteral("sbrMessages"), QStringLiteral("Messages"), true);
    panel(QStringLiteral("sbrCaps"), QStringLiteral("CAPS"), false);
    panel(QStringLiteral("sbrNum"), QStringLiteral("NUM"), false);
    panel(QStringLiteral("sbrIns"), QStringLiteral("INS"), false);
    auto* date = panel(QStringLiteral("sbrDate"), QString(), false);
    setStatusBar(bar);

    // The lock panels are lit while the keyboard's light is on and dimmed otherwise, also
    // where the machine cannot tell. Nothing in the window types over text, so INS is
    // always dimmed. The date is read again with them: the window stays open past
    // midnight.
    const auto refresh = [this, date] {
        date->setText(kv::Format(kv::Clock::today(), QStringLiteral("dd/mm/yyyy")));
        findChild<QLabel*>(QStringLiteral("sbrCaps"))
            ->setEnabled(KeyboardLightOn(QStringLiteral("capslock")));
        findChild<QLabel*>(QStringLiteral("sbrNum"))
            ->setEnabled(KeyboardLightOn(QStringLiteral("numlock")));
    };
    findChild<QLabel*>(QStringLiteral("sbrIns"))->setEnabled(false);
    refresh();
    auto* lights = new QTimer(this);
    lights->setObjectName(QStringLiteral("tmrKeyboardLights"));
    connect(lights, &QTimer::timeout, this, refresh);
    lights->start(1000);
}

} // namespace kestal

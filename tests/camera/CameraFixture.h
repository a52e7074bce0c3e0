#pragma once
// One camera test's world: machine settings and the temporary folder in fresh folders, no
// V4L2 device to be found, a scripted prompter, and test-pattern drivers in chosen slots.

#include "CaptureDriver.h"
#include "HiveFolders.h"
#include "ScriptedPrompter.h"
#include "TestPatternDriver.h"

#include <QApplication>
#include <QDir>
#include <QMap>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

class CameraFixture {
public:
    CameraFixture() {
        QDir(dir_.path()).mkpath(QStringLiteral("tmp"));
        QDir(dir_.path()).mkpath(QStringLiteral("dev"));
        qputenv("TMPDIR", tempFolder().toLocal8Bit());
        qputenv("KESTAL_VIDEO_DEVICE_DIR", dir_.filePath(QStringLiteral("dev")).toLocal8Bit());
        prompter = kv::ScriptedPrompter::install();
        capture::installDriverProvider(nullptr);
    }
    ~CameraFixture() {
        capture::installDriverProvider(nullptr);
        qunsetenv("TMPDIR");
        qunsetenv("KESTAL_VIDEO_DEVICE_DIR");
    }
    CameraFixture(const CameraFixture&) = delete;
    CameraFixture& operator=(const CameraFixture&) = delete;

    // Test patterns in the given slots, every other slot empty.
    QMap<int, std::shared_ptr<capture::TestPatternDriver>>
    drivers(const QMap<int, capture::TestPatternOptions>& bySlot) {
        QMap<int, std::shared_ptr<capture::TestPatternDriver>> made;
        for (auto it = bySlot.begin(); it != bySlot.end(); ++it)
            made.insert(it.key(), std::make_shared<capture::TestPatternDriver>(it.value()));
        capture::installDriverProvider(
            [made](int slot) -> std::shared_ptr<capture::Driver> { return made.value(slot); });
        return made;
    }

    QString tempFolder() const { return dir_.filePath(QStringLiteral("tmp")); }
    // Files the capture window left in the temporary folder.
    QStringList leftovers() const {
        return QDir(tempFolder()).entryList(QDir::Files | QDir::Hidden);
    }

    std::shared_ptr<kv::ScriptedPrompter> prompter;

private:
    HiveFolders settings_;
    QTemporaryDir dir_;
};

// Runs act on the first visible top-level T (of that object name, when one is given) once
// the event loop shows one: the way a test reaches a window that is shown modally.
template <class T> void whenShown(std::function<void(T*)> act, const QString& name = QString()) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act, name] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<T*>(w);
            if (window && window->isVisible() && (name.isEmpty() || window->objectName() == name)) {
                timer->stop();
                timer->deleteLater();
                act(window);
                // A check that failed inside act returned early: the launcher must still
                // get its window back instead of waiting for the test's timeout.
                if (window->isVisible())
                    window->hide();
                return;
            }
        }
    });
    timer->start();
}

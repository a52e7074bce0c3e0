#pragma once
// A driver without hardware: a moving pattern with a frame counter, for tests and for a
// developer on a machine without a camera. It is never in a slot unless installed.

#include "CaptureDriver.h"

namespace capture {

struct TestPatternOptions {
    QString name = QStringLiteral("Test Pattern");
    QString version = QStringLiteral("1.0");
    // Opening fails as if another program held the camera.
    bool busy = false;
    // Opens, but never delivers a frame.
    bool stalled = false;
};

class TestPatternDriver final : public Driver {
public:
    explicit TestPatternDriver(TestPatternOptions options = {});
    ~TestPatternDriver() override;

    QString name() const override;
    QString version() const override;
    std::unique_ptr<Stream> open(QString& why) override;

    // From the next read on, the open stream reports the device as gone.
    void unplug();
    // While set, reads fail as a flaky cable makes them fail.
    void failReads(bool fail);
    // Frames made so far by every stream of this driver.
    qint64 framesMade() const;

    // The counter a frame of this driver carries in its top-left corner; -1 for another
    // picture.
    static qint64 frameNumberOf(const QImage& frame);

    struct State;

private:
    TestPatternOptions options_;
    std::shared_ptr<State> state_;
};

// Installs the test pattern in one slot and leaves the others empty.
std::shared_ptr<TestPatternDriver> installTestPattern(int slot = 0,
                                                      TestPatternOptions options = {});

} // namespace capture

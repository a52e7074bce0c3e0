/*
 * Fakes a camera in software. The driver owns one State shared with every stream it opens, so
 * unplug, failReads and the brightness setting reach an open stream at its next read, and the
 * frame counter runs on across streams. paintPattern paints each frame with the counter both as
 * visible text and as pixel blocks that frameNumberOf reads back. installTestPattern puts the
 * driver behind a provider that answers for a single slot.
 */
#include "TestPatternDriver.h"

#include <QPainter>

namespace capture {

// Shared rather than per stream: a reopened stream sees the brightness and frame count left by the
// one before.
struct TestPatternDriver::State {
    qint64 frames = 0;
    bool unplugged = false;
    bool readsFail = false;
    qint32 brightness = 0;
};

namespace {

constexpr quint32 BrightnessControl = 1;
// The counter is written into a block of pixels, big enough to survive nothing but
// lossless copies: each byte of the counter is one colour channel of a 4 x 4 block.
constexpr int MarkSide = 4;
constexpr quint8 MarkTag = 0xA5;

// Paints colour bars, the brightness veil, the sweeping square, the counter as text and, last, the
// counter blocks, written after the painter ends so nothing paints over them.
void paintPattern(QImage& image, qint64 n, qint32 brightness) {
    const int w = image.width();
    const int h = image.height();
    QPainter p(&image);
    static const QColor bars[] = {Qt::white,   Qt::yellow, Qt::cyan, Qt::green,
                                  Qt::magenta, Qt::red,    Qt::blue, Qt::black};
    for (int i = 0; i < 8; ++i)
        p.fillRect(i * w / 8, 0, w / 8 + 1, h, bars[i]);
    if (brightness != 0)
        p.fillRect(image.rect(), brightness > 0 ? QColor(255, 255, 255, brightness)
                                                : QColor(0, 0, 0, -brightness));
    // A square sweeping across shows the preview is live.
    const int side = qMax(8, h / 4);
    const int span = qMax(1, w - side);
    // x runs through 0..2*span and folds back, so the square bounces: at 320 x 240, side is 60 and
    // span 260, and frame 70 gives 280, drawn at 520 - 280 = 240.
    const int x = static_cast<int>(n * 4 % (qint64(2) * span));
    p.fillRect(x < span ? x : 2 * span - x, h - side - 2, side, side, QColor(40, 40, 40));
    QFont font = p.font();
    font.setPixelSize(qMax(10, h / 4));
    font.setBold(true);
    p.setFont(font);
    const QRect band(0, h / 2 - h / 6, w, h / 3);
    p.fillRect(band, QColor(0, 0, 0, 170));
    p.setPen(Qt::white);
    p.drawText(band, Qt::AlignCenter, QString::number(n));
    p.end();
    // Three blocks side by side in the top rows; block b keeps byte 2b in green and byte 2b+1 in
    // blue, with red fixed to MarkTag. Counter 258 gives green 2 and blue 1 in the first block.
    for (int y = 0; y < MarkSide; ++y)
        for (int x = 0; x < MarkSide * 3; ++x)
            image.setPixel(x, y,
                           qRgb(MarkTag, static_cast<int>((n >> (8 * (x / MarkSide * 2))) & 0xFF),
                                static_cast<int>((n >> (8 * (x / MarkSide * 2 + 1))) & 0xFF)));
}

class TestPatternStream final : public Stream {
public:
    TestPatternStream(std::shared_ptr<TestPatternDriver::State> state, bool stalled)
        : state_(std::move(state)), stalled_(stalled) {}

    QSize frameSize() const override { return size_; }

    bool setFrameSize(const QSize& size) override {
        // The smallest size that still holds the three counter blocks.
        if (size.width() < MarkSide * 3 || size.height() < MarkSide)
            return false;
        size_ = size;
        return true;
    }

    ReadResult readFrame(QImage& frame, QString& why) override {
        // Unplugged wins over failing reads, which win over a stall; none of them advances the
        // counter.
        if (state_->unplugged) {
            why = QStringLiteral("No such device");
            return ReadResult::Lost;
        }
        if (state_->readsFail) {
            why = QStringLiteral("Input/output error");
            return ReadResult::Failed;
        }
        if (stalled_)
            return ReadResult::NotReady;
        QImage image(size_, QImage::Format_RGB888);
        // The counter goes up before painting, so the first frame carries 1.
        paintPattern(image, ++state_->frames, state_->brightness);
        frame = image;
        return ReadResult::Frame;
    }

    QList<Control> controls() override {
        Control c;
        c.id = BrightnessControl;
        c.name = QStringLiteral("Brightness");
        c.minimum = -128;
        c.maximum = 127;
        // Read from the shared state, so a dialog opened again shows the last setting.
        c.value = state_->brightness;
        return {c};
    }

    bool setControl(quint32 id, qint32 value) override {
        if (id != BrightnessControl || value < -128 || value > 127)
            return false;
        state_->brightness = value;
        return true;
    }

private:
    std::shared_ptr<TestPatternDriver::State> state_;
    bool stalled_;
    QSize size_{320, 240};
};

} // namespace

TestPatternDriver::TestPatternDriver(TestPatternOptions options)
    : options_(std::move(options)), state_(std::make_shared<State>()) {}

TestPatternDriver::~TestPatternDriver() = default;

QString TestPatternDriver::name() const {
    return options_.name;
}

QString TestPatternDriver::version() const {
    return options_.version;
}

std::unique_ptr<Stream> TestPatternDriver::open(QString& why) {
    if (options_.busy) {
        why = QStringLiteral("The camera is in use by another program.");
        return nullptr;
    }
    // Opening again after unplug brings the device back.
    state_->unplugged = false;
    return std::make_unique<TestPatternStream>(state_, options_.stalled);
}

void TestPatternDriver::unplug() {
    state_->unplugged = true;
}

void TestPatternDriver::failReads(bool fail) {
    state_->readsFail = fail;
}

qint64 TestPatternDriver::framesMade() const {
    return state_->frames;
}

qint64 TestPatternDriver::frameNumberOf(const QImage& frame) {
    if (frame.width() < MarkSide * 3 || frame.height() < MarkSide)
        return -1;
    qint64 n = 0;
    for (int byte = 0; byte < 6; ++byte) {
        // Reads block byte/2 one pixel in from its corner; any block whose red is not MarkTag
        // means the picture is not from this driver.
        const QRgb px = frame.pixel((byte / 2) * MarkSide + 1, 1);
        if (qRed(px) != MarkTag)
            return -1;
        n |= qint64(byte % 2 == 0 ? qGreen(px) : qBlue(px)) << (8 * byte);
    }
    return n;
}

std::shared_ptr<TestPatternDriver> installTestPattern(int slot, TestPatternOptions options) {
    auto driver = std::make_shared<TestPatternDriver>(std::move(options));
    installDriverProvider(
        [driver, slot](int s) -> std::shared_ptr<Driver> { return s == slot ? driver : nullptr; });
    return driver;
}

} // namespace capture

// Decoding speed of our GIF reader and decoder against Qt's GIF decoder on the same files.
#include "controls/GifEncoder.h"
#include "controls/GifFrames.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>
#include <benchmark/benchmark.h>

#include <random>

namespace {

// An animation of `frames` frames of w × h: smooth gradients with some noise, so the
// LZW stream is neither trivial nor pure noise.
QByteArray makeGif(int w, int h, int frames)
{
    // A fixed seed gives identical files on every run, so timings from separate runs compare the
    // same bytes.
    std::mt19937 rng(42);
    std::vector<QImage> imgs;
    for (int k = 0; k < frames; ++k) {
        QImage img(w, h, QImage::Format_Indexed8);
        QVector<QRgb> pal;
        // The green channel shifts by 10 per frame, so each frame has its own colour table.
        for (int i = 0; i < 256; ++i)
            pal << qRgb(i, (i * 3 + k * 10) & 255, 255 - i);
        img.setColorTable(pal);
        // Each index is a diagonal ramp, (x + y + 7k) / 3, with about one pixel in eight getting
        // up to 15 added, masked to 8 bits. At x = 3, y = 3, k = 0 with no noise the index is 2.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                img.setPixel(x, y, uint(((x + y + k * 7) / 3 + (rng() % 8 == 0 ? rng() % 16 : 0)) & 255));
        imgs.push_back(img);
    }
    // Every frame gets the same delay value of 100.
    return cpq::encodeAnimatedGif(imgs, std::vector<int>(std::size_t(frames), 100), 0, -1, 1);
}

// Function-local statics build each file once, on first use, so encoding never runs inside a timed
// loop.
const QByteArray& file(int which)
{
    static const QByteArray small = makeGif(85, 85, 12);
    static const QByteArray large = makeGif(480, 320, 8);
    return which == 0 ? small : large;
}

void OurDecoder(benchmark::State& state)
{
    const QByteArray& gif = file(int(state.range(0)));
    // A fresh frame set each iteration keeps state from carrying over between runs, and
    // DoNotOptimize on the strip's bits keeps the whole build from being discarded.
    for (auto _ : state) {
        cpq::GifFrameSet set;
        set.parse(gif);
        set.buildFirst(gif, false);
        set.buildRest(gif);
        benchmark::DoNotOptimize(set.strip().constBits());
    }
    // Throughput is counted in input GIF bytes, the same unit the Qt benchmark uses, so the two
    // rates compare directly.
    state.SetBytesProcessed(qint64(state.iterations()) * gif.size());
}

void QtDecoder(benchmark::State& state)
{
    const QByteArray& gif = file(int(state.range(0)));
    for (auto _ : state) {
        QBuffer buf;
        buf.setData(gif);
        buf.open(QIODevice::ReadOnly);
        QImageReader r(&buf, "gif");
        // Frames are read until QImageReader returns a null image, which ends the file; each
        // frame's bits are kept alive so the decode cannot be skipped.
        for (QImage img = r.read(); !img.isNull(); img = r.read())
            benchmark::DoNotOptimize(img.constBits());
    }
    state.SetBytesProcessed(qint64(state.iterations()) * gif.size());
}

} // namespace

// 0: 12 frames of 85 × 85 (an emoticon); 1: 8 frames of 480 × 320.
BENCHMARK(OurDecoder)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(QtDecoder)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // A platform the caller already set is kept; otherwise offscreen is used, so the benchmark
    // runs without a display.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // The application object lives for the whole run, so it exists before any benchmark uses Qt's
    // image classes.
    QGuiApplication app(argc, argv);
    // The benchmark library reads its own flags from argc and argv after Qt has removed the ones
    // it handles.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

// Reading one goods picture as the picture pump and the start do, for each case of
// support/GoodsPictureCases.h: the costliest pictures the goods picture bounds admit, of
// each format and shape, against real-sized goods pictures, and the costliest refused.
#include "support/GoodsPictureCases.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace cpq;
using namespace cpq::test;

void ReadGoodsPicture(benchmark::State& state, const GoodsPictureCase* c)
{
    GoodsPicTally tally;
    for (auto _ : state) {
        QImage pic = decodeGoodsPicture(c->bytes, &tally);
        benchmark::DoNotOptimize(pic.constBits());
    }
    state.counters["bytes"] = double(c->bytes.size());
    state.counters["pixels"] = double(tally.pixels) / double(state.iterations());
    state.counters["refused"] = tally.refused > 0;
    state.counters["inflated"] = double(tally.inflated) / double(state.iterations());
    if (c->bytes.startsWith("GIF"))
        state.counters["gif-blocks"] = double(tally.gifBlocks) / double(state.iterations());
    if (c->bytes.startsWith("\xff\xd8"))
        state.counters["scans"] = double(c->bytes.count("\xff\xda"));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    for (const GoodsPictureCase& c : goodsPictureCases()) {
        QImage pic;
        const GoodsPicFit fit = readGoodsPicture(c.bytes, pic);
        std::printf("%-32s %7lld bytes: %s\n", c.name, static_cast<long long>(c.bytes.size()),
                    fit == GoodsPicFit::Fits ? "read" : fit == GoodsPicFit::Beyond ? "refused" : "no picture");
        benchmark::RegisterBenchmark(c.name, ReadGoodsPicture, &c)->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

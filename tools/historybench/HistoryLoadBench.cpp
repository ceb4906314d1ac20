// Opening hand 1, 500 and 1000 of a 1000-hand stay's history file (3.7 MB), as a double
// click in the History window does.
#include "results/LongStay.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

struct Stay {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("info.dv"));
    bool ok = cpq::test::writeLongStay(path, 1000);
};

void OpenHand(benchmark::State& state)
{
    static Stay stay;
    if (!stay.ok) {
        state.SkipWithError("the history file could not be written");
        return;
    }
    const auto hand = static_cast<std::int16_t>(state.range(0));
    for (auto _ : state) {
        cpq::ScoreLists lists;
        cpq::ScoreHeads heads;
        benchmark::DoNotOptimize(cpq::loadHandHistory(stay.path, hand, lists, heads));
    }
}

} // namespace

BENCHMARK(OpenHand)->Arg(1)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

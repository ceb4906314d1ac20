// The cost of one full repaint of the table picture Pic1 into a 1024 x 768 raster, felt,
// panels and every visible tile included: the wall as the wall-building animation leaves it,
// and a table in the middle of a hand.
#include "app/TableFixture.h"
#include "table/HandStartAnimations.h"
#include "table/TableLayout.h"
#include "table/TilePictures.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

using cpq::test::LaidTable;

// A client laid out at 1024 x 768 with the wall built.
LaidTable& wallTable()
{
    static LaidTable* t = [] {
        auto* lt = new LaidTable({1024, 768});
        cpq::ResetTableLayout(lt->table());
        cpq::ShowWallBuilding(lt->table());
        return lt;
    }();
    return *t;
}

// A client laid out at 1024 x 768 in the middle of a hand: 14 standing own faces at 48 x 78,
// 13 standing tiles of each other seat at 35 x 66, six discards per seat, the rest of the
// wall as it was built.
LaidTable& midHandTable()
{
    static LaidTable* t = [] {
        auto* lt = new LaidTable({1024, 768});
        cpq::Table& tb = lt->table();
        cpq::ResetTableLayout(tb);
        cpq::ShowWallBuilding(tb);
        int next = 0;
        auto place = [&](int picture, double x, double y, double w, double h) {
            cpq::SetTilePicture(tb, next, picture);
            auto& img = lt->img(next++);
            img.setGeometry(x, y, w, h);
            img.show();
            img.bringToFront();
        };
        for (int k = 0; k < 14; ++k)
            place(144 + (k * 2) % 27, 170 + 48 * k, 660, 48, 78);
        for (int k = 0; k < 13; ++k)
            place(43, 880, 110 + 30 * k, 35, 66);
        for (int k = 0; k < 13; ++k)
            place(115, 110, 110 + 30 * k, 35, 66);
        for (int seat = 0; seat < 3; ++seat)
            for (int k = 0; k < 6; ++k)
                place(seat * 36 + (k * 5) % 27, 392 + 28 * k, 300 + 70 * seat, 28, 39);
        return lt;
    }();
    return *t;
}

void repaint(benchmark::State& state, LaidTable& t)
{
    QWidget* pic1 = t.client->form.Pic1->surface();
    QImage raster(1024, 768, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&raster);
        pic1->render(&p);
        p.end();
        benchmark::DoNotOptimize(raster.constBits());
    }
}

void WallAfterBuilding(benchmark::State& state) { repaint(state, wallTable()); }
void MidHandTable(benchmark::State& state) { repaint(state, midHandTable()); }

BENCHMARK(WallAfterBuilding)->Unit(benchmark::kMillisecond);
BENCHMARK(MidHandTable)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

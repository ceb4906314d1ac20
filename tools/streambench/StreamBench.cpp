// The receive side's throughput on a recorded stream of whole hands: each block of the
// stream goes into the receive ring, is decoded and handled by the dispatcher of a client
// laid out at 1024 x 768 and seated at bit 2, with the table, claims and results doing
// their work (the waits of the animations are the fake platform's and take no time).
#include "app/TableFixture.h"
#include "connection/Decoder.h"
#include "dispatch/Dispatcher.h"

#include "TimeOutClient.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

using cpq::test::LaidTable;

// Twenty hands of seed 7, as the table server sends them to the client at seat bit 2.
const std::vector<QByteArray>& recordedStream()
{
    static const std::vector<QByteArray> stream = [] {
        cpq::tableserver::TimeOutClient client;
        cpq::tableserver::PlayOptions o;
        o.seed = 7;
        o.hands = 20;
        cpq::tableserver::playHands(client, o);
        return client.sent;
    }();
    return stream;
}

LaidTable& seatedTable()
{
    static LaidTable* t = [] {
        auto* lt = new LaidTable({1024, 768});
        cpq::Client& c = *lt->client;
        c.table.state.custom[0].seat = 2;
        c.table.state.custom[1].seat = 1;
        c.table.state.custom[2].seat = 4;
        c.connection.pump.isInGame = true;
        return lt;
    }();
    return *t;
}

void BM_DecodeAndDispatchHands(benchmark::State& state)
{
    const auto& stream = recordedStream();
    cpq::Client& c = *seatedTable().client;
    for (auto _ : state) {
        for (const QByteArray& b : stream) {
            c.connection.transport.RecvRing.push(reinterpret_cast<const std::uint8_t*>(b.constData()), b.size());
            if (auto m = cpq::ReceiveMessage(c.connection))
                cpq::Control(c.dispatcher, *m);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(stream.size()));
    state.counters["blocks"] = static_cast<double>(stream.size());
}
BENCHMARK(BM_DecodeAndDispatchHands)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

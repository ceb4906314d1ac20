// libFuzzer target: the byte ring under the receive, send and proxy buffers, driven by a
// stream of operations and checked against a plain double-ended queue.
#include "protocol/Ring.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <deque>

// Each input is one ring-size byte followed by pairs of operation and count bytes; every operation
// is replayed on the ring and on a std::deque model, and any disagreement calls std::abort, which
// libFuzzer reports as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // An empty input has no byte to take the ring size from.
    if (size < 1)
        return 0;
    // Sizes run from 2 to 601. With data[0] = 0 the ring is 2 bytes and holds at most one, so
    // nearly every push either wraps or is refused.
    const int ringSize = 2 + data[0] % 600; // small rings wrap often
    cpq::ByteRing ring(ringSize);
    std::deque<std::uint8_t> model;
    std::size_t i = 1;
    const auto fail = [] { std::abort(); };
    // Two bytes must remain for an operation and its count; a single trailing byte is ignored.
    while (i + 1 < size) {
        const std::uint8_t op = data[i++];
        const int n = data[i++];
        switch (op % 6) {
        case 0: { // push n bytes (all or none)
            // The count is cut to the input bytes left, and those same bytes are the payload. The
            // ring holds at most ringSize - 1 bytes, so a push fits only if the total stays within
            // that: with size 10 and 7 waiting, a push of 2 must succeed and a push of 3 must
            // fail.
            const std::size_t avail = size - i;
            const int k = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(n), avail));
            const bool fits = static_cast<int>(model.size()) + k <= ringSize - 1;
            if (ring.push(data + i, k) != fits)
                fail();
            if (fits)
                model.insert(model.end(), data + i, data + i + k);
            // The payload is skipped even when refused, so its bytes are never read as operations.
            i += static_cast<std::size_t>(k);
            break;
        }
        case 1: // take
            ring.take(n);
            // The ring's take is checked only by its effect: the model drops n bytes, or fewer if
            // fewer wait.
            for (int k = 0; k < n && !model.empty(); ++k)
                model.pop_front();
            break;
        case 2: // drop a torn tail
            ring.dropTail(n);
            // The tail is the newest end, so the model mirrors it with pop_back.
            for (int k = 0; k < n && !model.empty(); ++k)
                model.pop_back();
            break;
        case 3: { // pop a block
            cpq::Packet b{};
            // A block is due only when at least PacketSize bytes wait; its bytes must then match
            // the model's front in order.
            const bool whole = model.size() >= static_cast<std::size_t>(cpq::PacketSize);
            if (ring.popBlock(b) != whole)
                fail();
            if (whole) {
                for (int k = 0; k < cpq::PacketSize; ++k) {
                    if (b[static_cast<std::size_t>(k)] != model.front())
                        fail();
                    model.pop_front();
                }
            }
            break;
        }
        case 4: // peek
            // Only indices inside the waiting bytes are compared; a peek beyond them is not
            // checked.
            if (n < static_cast<int>(model.size()) && ring.peek(n) != model[static_cast<std::size_t>(n)])
                fail();
            break;
        default:
            if (op == 255) {
                ring.reset();
                model.clear();
            }
            break;
        }
        // Checked after every operation, even ones that changed nothing: the count must match the
        // model and the room must equal the size minus one minus what waits.
        if (ring.waiting() != static_cast<int>(model.size()) || ring.room() != ringSize - 1 - ring.waiting())
            fail();
    }
    return 0;
}

// libFuzzer target: the GIF reader, the image decoder and the frame set (strip, composition,
// mirroring and painting) on arbitrary bytes.
#include "controls/GifFrames.h"
#include "controls/GifReader.h"

#include <QPainter>

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const cpq::GifFile f = cpq::parseGif(bytes);
    std::vector<uchar> out;
    std::size_t stripPixels = 0;
    for (std::size_t k = 0; k < f.frames.size(); ++k) {
        const cpq::GifFrame& fr = f.frames[k];
        const std::size_t pixels = std::size_t(fr.width) * std::size_t(fr.height);
        stripPixels += pixels;
        if (pixels == 0 || pixels > (1u << 20))
            continue; // keep each run small; the decoder's bounds do not depend on size
        out.assign(pixels, 0);
        cpq::decodeGifImage(bytes, f.blocks[k], out.data(), fr.width);
    }

    // The frame set, on animations small enough to keep each run quick.
    if (f.frames.empty() || stripPixels > (1u << 18) ||
        std::size_t(f.width) * std::size_t(f.height) > (1u << 18))
        return 0;
    cpq::GifFrameSet set;
    const int n = set.parse(bytes);
    const bool firstOnly = (size & 1) != 0;
    if (!set.buildFirst(bytes, firstOnly))
        return 0;
    set.buildRest(bytes);
    QImage target(32, 32, QImage::Format_ARGB32_Premultiplied);
    target.fill(0);
    QPainter p(&target);
    for (int k = 1; k <= n; ++k)
        set.paint(k, p, k % 2 ? 1.0 : 0.5, 1.0);
    set.mirror(3, 1, n, true);
    for (int k = 1; k <= n; ++k) {
        set.paint(k, p, 1.0, 1.0);
        (void)set.frameIndices(k);
    }
    return 0;
}

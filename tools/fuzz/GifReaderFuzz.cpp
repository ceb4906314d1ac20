// libFuzzer target: the GIF reader and the image decoder on arbitrary bytes.
#include "controls/GifReader.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const cpq::GifFile f = cpq::parseGif(bytes);
    std::vector<uchar> out;
    for (std::size_t k = 0; k < f.frames.size(); ++k) {
        const cpq::GifFrame& fr = f.frames[k];
        const std::size_t pixels = std::size_t(fr.width) * std::size_t(fr.height);
        if (pixels == 0 || pixels > (1u << 20))
            continue; // keep each run small; the decoder's bounds do not depend on size
        out.assign(pixels, 0);
        cpq::decodeGifImage(bytes, f.blocks[k], out.data(), fr.width);
    }
    return 0;
}

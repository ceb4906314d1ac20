#pragma once
// One pass over the block structure of a GIF87a/GIF89a file: the frame records, where
// each image's bytes lie, the colour tables, the animation's size and its loop count.
// Pixel data is not decoded here beyond `decodeGifImage`, which the frame strip calls.
#include <QByteArray>
#include <QRgb>
#include <QVector>

#include <vector>

namespace cpq {

struct GifFrame {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int delayMs = 0;    // the graphic control extension's delay × 10; 0 without one
    int colorTable = 0; // 0 = the global table, k = the k-th local table of the file
    int gceStart = -1;  // offset of the frame's graphic control extension, -1 when none
    int xOffset = 0;    // the frame's first column in the frame strip
    quint8 transIndex = 0;
    quint8 transFlag = 0;
    quint8 disposal = 0; // 0..3
};

struct GifBlock {
    qsizetype start = 0;  // offset of the image separator (0x2C)
    qsizetype length = 0; // separator through the data terminator, cut at the end of the data
};

struct GifFile {
    std::vector<GifFrame> frames;
    std::vector<GifBlock> blocks; // blocks[k] belongs to frames[k]
    // Colour tables in file order; entry 0 is the global table (empty when the file has
    // none). Each holds exactly its number of colours.
    std::vector<QVector<QRgb>> colorTables;
    bool hasGlobalTable = false;
    int width = 0;  // largest left + width over all frames
    int height = 0; // largest top + height over all frames
    int loops = 0;  // NETSCAPE2.0 loop count, 0 = endless (also when absent)
    int extensions = 0;  // extension blocks walked
    // The bytes of the first frame's image data walked: all of it, or, where the walk
    // stopped at its bound, through the sub-block that went past it.
    qsizetype firstFrameData = 0;
    bool beyond = false; // the walk stopped at a bound
};

// The most image descriptors and extension blocks a walk reads, and the most bytes of image
// data a frame may carry; 0 leaves a kind unbounded. The walk stops at the first block past
// its bound, before reading any of it, and in a frame's data at the first sub-block that
// goes past its bound, before the rest. The data of the frames after the first (the one a
// reader decodes) is stepped over once, never joined.
struct GifWalkBounds {
    int maxFrames = 0;
    int maxExtensions = 0;
    qsizetype maxFrameData = 0;
};

// True when the first six bytes read "gif89a" or "gif87a" in any case.
bool hasGifSignature(const QByteArray& data);

// Walks the file. A file that is rejected yields no frames; a file cut short keeps the
// frames completed before the cut (an image cut inside its data is kept with what is
// there), and so does a walk stopped at a bound (`beyond`). Never reads outside `data`.
GifFile parseGif(const QByteArray& data, GifWalkBounds bounds = {});

// Decodes the image of `block` into `out` (width × height indices, row stride `stride`),
// resolving interlacing. Pixels the data does not reach stay 0. False when the block
// cannot be decoded at all.
bool decodeGifImage(const QByteArray& data, const GifBlock& block, uchar* out,
                    qsizetype stride);

} // namespace cpq

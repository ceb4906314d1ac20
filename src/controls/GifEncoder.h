#pragma once
// Writing GIF files: one frame as a one-image GIF89a (the current frame of an animation
// handed back as a picture), and whole animations for the picture generator.
#include <QByteArray>
#include <QImage>
#include <QRgb>
#include <QVector>

#include <vector>

namespace cpq {

// One image as a GIF89a file: a 256-entry global table (the colours, the rest black),
// a graphic control extension only when `transIndex` is 0..255 (transparency only,
// delay 0), an image at 0,0 of the frame's size and LZW data with minimum code size 8.
// `pixels` holds width × height indices, row by row with the given stride.
QByteArray encodeFrameGif(const uchar* pixels, qsizetype stride, int width, int height,
                          const QVector<QRgb>& colors, int transIndex = -1);
// The same from an Indexed8 image and its colour table.
QByteArray encodeFrameGif(const QImage& indexed, int transIndex = -1);

// An animated GIF89a of frames of one size. Indexed8 frames keep their indices and
// colour tables; any other frame is reduced to at most 255 colours, and with
// `transparentIndex` 0..255 its pixels of alpha below 128 take that index. Each frame
// carries its own colour table, a graphic control extension with its delay (ms, in
// steps of 10), the disposal method and the transparent index when there is one.
// `loops` 0 plays forever; a negative value writes no loop block. Empty when the
// frames are missing, of different sizes or larger than 65535.
QByteArray encodeAnimatedGif(const std::vector<QImage>& frames, const std::vector<int>& delaysMs,
                             int loops, int transparentIndex = 0, int disposal = 2);

// The reduction used above: an Indexed8 image with at most 256 colours; when
// `transparentIndex` is 0..255 that entry is reserved for pixels with alpha below 128.
QImage toGifIndexed(const QImage& image, int transparentIndex);

} // namespace cpq

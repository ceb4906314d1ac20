#pragma once
// The frames of one animation, decoded once into an 8-bit frame strip that keeps every
// pixel's colour index (frame k in its own columns, from the strip's top row), and
// composed by the GIF disposal methods on a canvas with alpha: an uncovered canvas
// pixel is fully transparent, so the host's background shows through it.
#include "controls/GifReader.h"

#include <QImage>
#include <QRect>

class QPainter;

namespace cpq {

class GifFrameSet {
public:
    // The largest frame a build accepts, each side in pixels, and the most memory its
    // strip and canvas may take together.
    static constexpr int kMaxFrameSide = 8192;
    static constexpr qint64 kMaxSurfaceBytes = qint64(256) << 20;

    // Parses `data` within `bounds`; the frame count, 0 when the file is rejected.
    int parse(const QByteArray& data, GifWalkBounds bounds = {});

    // Creates the strip (and the canvas when the frames depend on each other) and decodes
    // frame 1. `firstOnly` makes a strip for frame 1 alone and no canvas. False when the
    // strip cannot be created.
    bool buildFirst(const QByteArray& data, bool firstOnly);
    // Decodes frames 2..n into a strip made for all of them.
    void buildRest(const QByteArray& data);
    bool restBuilt() const { return built_ >= count(); }

    int count() const { return int(file_.frames.size()); }
    int width() const { return file_.width; }
    int height() const { return file_.height; }
    int loops() const { return file_.loops; }
    const GifFile& file() const { return file_; }
    // Frame k, 1-based; checked.
    const GifFrame& frame(int k) const;
    // The frame's colours with entries beyond the table's size black.
    QVector<QRgb> colors(int k) const;
    // The frame's stored indices (a copy, width × height, Indexed8 with its colours).
    QImage frameIndices(int k) const;

    bool hasCanvas() const { return !canvas_.isNull(); }
    bool hasMask() const { return mask_; }
    const QImage& canvas() const { return canvas_; }
    const QImage& strip() const { return strip_; }

    // Paints frame k as the control shows it: straight onto the target when there is no
    // canvas, else composed on the canvas first. Scale factors other than 1 draw smoothly
    // scaled; the painter's state is as before afterwards.
    void paint(int k, QPainter& target, double scaleX, double scaleY);

    // Mirrors frames first..last (1-based) in the strip and their positions: bit 1
    // horizontal, bit 2 vertical; with `withCanvas` the canvas too.
    void mirror(int style, int first, int last, bool withCanvas);

    void clear();

private:
    // Whether the strip holds frame f's pixels (a strip built for frame 1 alone does not
    // hold the others); every read and write of a frame's strip area asks this first.
    bool stripHolds(const GifFrame& f) const
    {
        return f.width > 0 && f.height > 0 && f.xOffset >= 0 && f.xOffset + f.width <= strip_.width() &&
               f.height <= strip_.height();
    }
    void decodeFrame(const QByteArray& data, int k);
    // The frame's pixels in colour with alpha 0 at its transparent index.
    QImage frameArgb(int k) const;
    void composeBefore(int k);
    void composeAfter(int k);
    void blitToCanvas(int k);

    GifFile file_;
    QImage strip_;  // Indexed8, frame k at columns xOffset..xOffset + width - 1
    QImage canvas_; // ARGB32_Premultiplied, the animation's size
    bool mask_ = false;
    int built_ = 0;
    QImage saved_; // canvas under a disposal-3 frame during one paint
};

// Rounds to the nearest integer, halves to the even neighbour; out-of-range values clamp.
int nearestEven(double v);

} // namespace cpq

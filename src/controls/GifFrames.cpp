/*
 * Keeps a parsed GIF as one wide Indexed8 strip, at one byte a pixel, in which every frame
 * occupies its own band of columns, and draws frames from that strip. The order of use is parse,
 * then buildFirst (which sizes the strip and decodes frame 1), then buildRest for the other
 * frames, then paint. When frames must be composed, paint works on a shared ARGB canvas through
 * composeBefore, blitToCanvas and composeAfter. That canvas is built up correctly only when frames
 * are painted in order starting at 1, because frame 1 clears it. mirror flips the strip pixels and
 * the frame positions in place.
 */
#include "controls/GifFrames.h"

#include "platform/Error.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace cpq {

// Rounds with ties to even, so 2.5 becomes 2 and 3.5 becomes 4. NaN becomes 0, and values beyond
// int are clamped to its limits.
int nearestEven(double v)
{
    if (!(v == v))
        return 0;
    const double r = std::nearbyint(v); // the default rounding mode is to nearest-even
    if (r >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (r <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(r);
}

int GifFrameSet::parse(const QByteArray& data, GifWalkBounds bounds)
{
    clear();
    file_ = parseGif(data, bounds);
    return count();
}

void GifFrameSet::clear()
{
    file_ = GifFile{};
    strip_ = QImage();
    canvas_ = QImage();
    saved_ = QImage();
    mask_ = false;
    built_ = 0;
}

const GifFrame& GifFrameSet::frame(int k) const
{
    // Frame numbers start at 1, and k maps to frames[k - 1].
    if (k < 1 || k > count())
        throwSubscript(k, 1, count());
    return file_.frames[std::size_t(k - 1)];
}

QVector<QRgb> GifFrameSet::colors(int k) const
{
    const GifFrame& f = frame(k);
    // The table always has 256 entries, so any byte of the strip can index it. A frame whose table
    // number is out of range reads as all black.
    QVector<QRgb> c(256, qRgb(0, 0, 0));
    if (f.colorTable >= 0 && std::size_t(f.colorTable) < file_.colorTables.size()) {
        const auto& t = file_.colorTables[std::size_t(f.colorTable)];
        std::copy(t.begin(), t.begin() + std::min<qsizetype>(t.size(), 256), c.begin());
    }
    return c;
}

bool GifFrameSet::buildFirst(const QByteArray& data, bool firstOnly)
{
    const int n = count();
    if (n == 0)
        return false;
    qint64 totalWidth = 0;
    int maxHeight = 0;
    bool anyTransparent = false;
    bool allClear = true;
    bool needMask = false;
    for (const GifFrame& f : file_.frames) {
        totalWidth += f.width;
        maxHeight = std::max(maxHeight, f.height);
        anyTransparent |= f.transFlag == 1;
        // allClear holds when every frame disposes to the background; in that case frames are
        // drawn alone with no canvas.
        allClear &= f.disposal == 2;
        needMask |= f.disposal == 2 || f.disposal == 3;
    }
    const GifFrame& f1 = file_.frames.front();
    const bool single = firstOnly || n == 1;
    if (single) {
        totalWidth = f1.width;
        maxHeight = f1.height;
    }
    const bool withCanvas = !single && !allClear;
    // The sizes come from the file: a frame larger than any real picture, or surfaces
    // that together take more memory than an animation may, fail the build, as a bitmap
    // the system cannot create does, before any memory is taken.
    for (int k = 1; k <= (single ? 1 : n); ++k) // only the frames the strip will hold
        if (frame(k).width > kMaxFrameSide || frame(k).height > kMaxFrameSide)
            return false;
    // Two frames 10 and 20 wide and 5 and 8 high need a 30 by 8 strip, which is 240 bytes. A
    // canvas adds 4 bytes for each pixel of width() by height().
    qint64 bytes = std::max<qint64>(totalWidth, 1) * std::max(maxHeight, 1); // one byte a pixel
    if (withCanvas) // four bytes a pixel
        bytes += 4 * qint64(width()) * height();
    if (bytes > kMaxSurfaceBytes)
        return false;
    if (withCanvas) {
        // The canvas starts transparent rather than opaque black in three cases: when a frame
        // disposes to the background or to the previous state, when frame 1 is transparent, or
        // when some frame is transparent and frame 1 does not cover all of width() by height().
        needMask |= f1.transFlag == 1 ||
                    (anyTransparent && (f1.width != width() || f1.height != height()));
        mask_ = needMask;
        canvas_ = QImage(width(), height(), QImage::Format_ARGB32_Premultiplied);
        // Canvas creation is not checked: drawing on a missing canvas draws nothing.
    }

    // Every frame gets at least one column so that the strip exists even for empty frames.
    strip_ = QImage(int(std::max<qint64>(totalWidth, 1)), std::max(maxHeight, 1),
                    QImage::Format_Indexed8);
    if (strip_.isNull())
        return false;
    strip_.fill(0);
    // Index i reads as the colour (0, 0, i). When frames are drawn, their colours come from
    // colors(k), not from this table.
    QVector<QRgb> identity(256);
    for (int i = 0; i < 256; ++i)
        identity[i] = qRgb(0, 0, i);
    strip_.setColorTable(identity);

    // Each frame's offset is the running sum of the earlier widths, 0 and 10 in the example above.
    // Offsets are set for every frame even when the strip holds only frame 1.
    int x = 0;
    for (GifFrame& f : file_.frames) {
        f.xOffset = x;
        x += f.width;
    }
    decodeFrame(data, 1);
    // After a single-frame build, built_ equals the count, so buildRest decodes nothing more.
    built_ = (firstOnly || n == 1) ? n : 1;
    return true;
}

void GifFrameSet::buildRest(const QByteArray& data)
{
    for (int k = std::max(built_ + 1, 2); k <= count(); ++k)
        decodeFrame(data, k);
    built_ = count();
}

void GifFrameSet::decodeFrame(const QByteArray& data, int k)
{
    const GifFrame& f = frame(k);
    if (!stripHolds(f))
        return;
    // Decoding writes into the frame's column band and uses the strip's stride to step from row to
    // row.
    decodeGifImage(data, file_.blocks[std::size_t(k - 1)], strip_.bits() + f.xOffset,
                   strip_.bytesPerLine());
}

QImage GifFrameSet::frameIndices(int k) const
{
    const GifFrame& f = frame(k);
    QImage img(std::max(f.width, 0), std::max(f.height, 0), QImage::Format_Indexed8);
    if (img.isNull())
        return img;
    img.setColorTable(colors(k));
    // A frame the strip does not hold (a strip built for frame 1 alone) reads as index 0.
    if (!stripHolds(f)) {
        img.fill(0);
        return img;
    }
    for (int y = 0; y < f.height; ++y)
        std::memcpy(img.scanLine(y), strip_.constScanLine(y) + f.xOffset, std::size_t(f.width));
    return img;
}

QImage GifFrameSet::frameArgb(int k) const
{
    const GifFrame& f = frame(k);
    QImage img(f.width, f.height, QImage::Format_ARGB32_Premultiplied);
    if (img.isNull())
        return img;
    QVector<QRgb> table = colors(k);
    // Colours are made opaque, and the transparent index becomes 0, which is fully transparent in
    // premultiplied ARGB.
    for (QRgb& c : table)
        c |= 0xFF000000u;
    if (f.transFlag)
        table[f.transIndex] = 0;
    if (!stripHolds(f)) {
        img.fill(0);
        return img;
    }
    for (int y = 0; y < f.height; ++y) {
        const uchar* s = strip_.constScanLine(y) + f.xOffset;
        auto* d = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < f.width; ++x)
            d[x] = table[s[x]];
    }
    return img;
}

void GifFrameSet::blitToCanvas(int k)
{
    const GifFrame& f = frame(k);
    if (!stripHolds(f))
        return;
    QVector<QRgb> table = colors(k);
    for (QRgb& c : table)
        c |= 0xFF000000u;
    // Clips the frame to the canvas: a frame at left -3 starts drawing at canvas column 0 and
    // reads from its own column 3.
    const QRect r = QRect(f.left, f.top, f.width, f.height) & canvas_.rect();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const uchar* s = strip_.constScanLine(y - f.top) + f.xOffset + (r.left() - f.left);
        auto* d = reinterpret_cast<QRgb*>(canvas_.scanLine(y)) + r.left();
        for (int x = 0; x < r.width(); ++x) {
            // Transparent pixels leave the canvas unchanged; opaque ones replace it.
            if (!f.transFlag || s[x] != f.transIndex)
                d[x] = table[s[x]];
        }
    }
}

void GifFrameSet::composeBefore(int k)
{
    const GifFrame& f = frame(k);
    // Cleared pixels are transparent when mask_ is set and opaque black otherwise.
    const QRgb empty = mask_ ? 0u : 0xFF000000u;
    if (k == 1)
        canvas_.fill(empty);
    // Disposal 3 saves the area before the frame is drawn, so that composeAfter can put it back.
    if (f.disposal == 3)
        saved_ = canvas_.copy(f.left, f.top, f.width, f.height);
}

void GifFrameSet::composeAfter(int k)
{
    const GifFrame& f = frame(k);
    const QRect r = QRect(f.left, f.top, f.width, f.height) & canvas_.rect();
    if (f.disposal == 2) {
        // The area shows the host's background again; the file's background colour is
        // not used.
        const QRgb empty = mask_ ? 0u : 0xFF000000u;
        for (int y = r.top(); y <= r.bottom(); ++y)
            std::fill_n(reinterpret_cast<QRgb*>(canvas_.scanLine(y)) + r.left(), r.width(),
                        empty);
    } else if (f.disposal == 3 && !saved_.isNull()) {
        QPainter p(&canvas_);
        // Source mode copies the saved pixels, transparent ones included, instead of blending them
        // over the frame.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(f.left, f.top, saved_);
    }
    saved_ = QImage();
}

void GifFrameSet::paint(int k, QPainter& target, double scaleX, double scaleY)
{
    if (k < 1 || k > count() || strip_.isNull())
        return;
    const bool scaled = scaleX != 1.0 || scaleY != 1.0;
    const GifFrame& f = frame(k);
    target.save();
    target.setCompositionMode(QPainter::CompositionMode_SourceOver);
    target.setRenderHint(QPainter::SmoothPixmapTransform, scaled);
    if (!hasCanvas()) {
        // A frame at left 5 with scaleX 1.5 lands at column 8, because 7.5 rounds to the even 8.
        const QRect r(nearestEven(f.left * scaleX), nearestEven(f.top * scaleY),
                      nearestEven(f.width * scaleX), nearestEven(f.height * scaleY));
        if (r.width() >= 1 && r.height() >= 1 && stripHolds(f)) {
            const QImage img = frameArgb(k);
            if (scaled)
                target.drawImage(r, img);
            else
                target.drawImage(r.topLeft(), img);
        }
    } else {
        // The frame is shown before its disposal is applied, so the canvas kept for frame k + 1 is
        // the one that this disposal leaves.
        composeBefore(k);
        blitToCanvas(k);
        const QRect r(0, 0, nearestEven(width() * scaleX), nearestEven(height() * scaleY));
        if (r.width() >= 1 && r.height() >= 1) {
            if (scaled)
                target.drawImage(r, canvas_);
            else
                target.drawImage(0, 0, canvas_);
        }
        composeAfter(k);
    }
    target.restore();
}

void GifFrameSet::mirror(int style, int first, int last, bool withCanvas)
{
    // Bit 0 of style flips left to right, and bit 1 flips top to bottom.
    const bool h = style & 1;
    const bool v = style & 2;
    if (!h && !v)
        return;
    first = std::max(first, 1);
    last = std::min(last, count());
    for (int k = first; k <= last; ++k) {
        GifFrame& f = file_.frames[std::size_t(k - 1)];
        if (stripHolds(f)) {
            if (h)
                for (int y = 0; y < f.height; ++y) {
                    uchar* row = strip_.scanLine(y) + f.xOffset;
                    std::reverse(row, row + f.width);
                }
            if (v)
                for (int y = 0; y < f.height / 2; ++y)
                    std::swap_ranges(strip_.scanLine(y) + f.xOffset,
                                     strip_.scanLine(y) + f.xOffset + f.width,
                                     strip_.scanLine(f.height - 1 - y) + f.xOffset);
        }
        // The frame's position is mirrored within the width() by height() area: left 10 and width
        // 30 in a width of 100 become left 60.
        if (h)
            f.left = width() - (f.left + f.width);
        if (v)
            f.top = height() - (f.top + f.height);
    }
    if (withCanvas && hasCanvas())
        canvas_ = canvas_.mirrored(h, v);
}

} // namespace cpq

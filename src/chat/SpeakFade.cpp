/*
 * Turns a bubble picture into its window shape by scanning each row for runs of pixels that differ
 * from the transparent colour, each run a one-pixel-high rectangle. A null picture gives no runs
 * and leaves the colour as given.
 */
#include "chat/SpeakFade.h"

namespace cpq {

QVector<QRect> speakBoxRuns(const QImage& picture, int& transColor)
{
    QVector<QRect> runs;
    if (picture.isNull())
        return runs;
    const QImage img = picture.convertToFormat(QImage::Format_RGB32);
    auto colourAt = [&](int x, int y) {
        const QRgb p = img.pixel(x, y);
        // Windows colour order: red in the low byte.
        return qRed(p) | (qGreen(p) << 8) | (qBlue(p) << 16);
    };
    if (transColor < 1)
        transColor = colourAt(0, 0);
    const int W = img.width() - 1;
    const int H = img.height() - 1;
    for (int y = 0; y <= H; ++y) {
        int s = -1;
        for (int x = 0; x <= W; ++x) {
            const bool opaque = colourAt(x, y) != transColor;
            if (opaque && s < 0)
                s = x;
            // The row T O O O O (W = 4) starts a run at 1 and closes it at x = 4 as QRect(1, y, 3,
            // 1), so the last pixel is left out.
            if (s >= 0 && (!opaque || x >= W)) {
                runs.append(QRect(s, y, x - s, 1));
                s = -1;
            }
        }
    }
    return runs;
}

} // namespace cpq

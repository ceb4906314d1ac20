#pragma once
// The animated emoticons a player sends to the table: eighteen short looping animations of
// 85 × 85 pixels, each a face with one expression on a transparent ground, written as GIFs.
#include <QByteArray>
#include <QImage>

#include <vector>

namespace cpq::picgen {

inline constexpr int kEmoticonCount = 18;
inline constexpr int kEmoticonFirstId = 668; // emoticon i (0-based) is picture 668 + i
inline constexpr int kEmoticonSize = 85;

struct EmoticonFrames {
    std::vector<QImage> frames;  // ARGB32, kEmoticonSize square
    std::vector<int> delaysMs;   // one per frame
};

// What emoticon `index` shows, in words ("smile", "laugh", ...); empty out of range.
const char* emoticonName(int index);

// The frames of emoticon `index` (0 .. kEmoticonCount - 1); empty out of range.
EmoticonFrames drawEmoticon(int index);

// The frames reduced to at most 255 colours and index 0 for the transparent ground. The
// reduction is deterministic, so the same drawing always gives the same bytes.
QImage emoticonIndexed(const QImage& frame);

// Emoticon `index` as an animated GIF that loops forever; empty out of range.
QByteArray emoticonGif(int index);

} // namespace cpq::picgen

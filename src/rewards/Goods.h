#pragma once
// The goods catalogue: read once at start-up from the site's iteminfo.xml, unchanged for
// the rest of the run except for pictures that arrive later.
#include "rewards/GoodsState.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace cpq {

// What reading the catalogue came to.
enum class GoodsLoad {
    Loaded,
    // The file is missing, is not well-formed XML, names no picture address, or is larger
    // or more deeply nested than any catalogue (2 MiB, 16 levels). A player is told
    // "请检查栎舟大厅配置文件！" and the client ends.
    Unusable,
    // The file is broken inside (a required attribute or goods element missing, a bad
    // number) or the picture folder cannot be made. A player is told as for Unusable and
    // start-up takes its error path: the lobby restored, the process ended.
    Broken,
};
// A spectator's command line has no goods fields of its own, so its catalogue seldom
// loads: a spectator goes on without goods whatever the result. On any result but Loaded
// the catalogue is left empty, so every lookup answers that a goods is absent.

// Sets the catalogue and picture paths from the command line's goods folder and site
// number, creates the picture folder when missing (one level), and empties the picture
// download queue. False when the picture folder does not exist afterwards.
bool InitGoodsPicPaths(GoodsState& g, const QString& baseFolder, std::int16_t siteNumber);

// Reads the catalogue from GoodsXmlPath (GBK unless the document declares UTF-8), loads
// the pictures already in the picture folder and queues the missing ones.
GoodsLoad GetAllGoods(GoodsState& g);

// Both steps of start-up in order; Broken when the picture folder cannot be made.
GoodsLoad LoadGoodsCatalogue(GoodsState& g, const QString& baseFolder, std::int16_t siteNumber);

// A picture name that stays inside the picture folder: not empty, no "/", "\\" or "..".
// Any other is treated as empty: never read, fetched or written.
bool isSafeGoodsIcon(const QString& icon);

// The largest goods picture, in pixels either way. A goods is shown in a bag cell of
// about 48 pixels (the cells stand 62 pixels apart) and as the detail picture beside
// them, at its own size: a picture larger than this would cover its neighbours twice
// over, and decoded it can take hundreds of megabytes from a file of a few kilobytes.
inline constexpr int GoodsPicMaxSide = 128;

// Bounds on the work of reading one goods picture, whatever its header says; together
// they hold the costliest picture they admit to a few milliseconds of processor time.
// The most bytes of a PNG, JPEG or BMP, every byte of which the decoder reads: a 128 x 128
// picture of 32 bits a pixel stored plain (a BMP) takes 64 KiB; four times that leaves room
// for any real picture's palette, metadata or scans.
inline constexpr qint64 GoodsPicMaxBytes = 256 * 1024;
// The most bytes of a GIF. Only its first frame is decoded, and no frame is larger than a
// goods picture; the frames after it are walked over, at the cost of their bytes alone. A
// real animated goods picture of 128 x 128 pixels and 30 frames takes about 570 KB; this
// leaves room for a hundred such frames of noise.
inline constexpr qint64 GoodsGifMaxBytes = 2 * 1024 * 1024;
// The most bytes of a goods picture of any format: what a download takes before it fails,
// and what is read of a stored picture.
inline constexpr qint64 GoodsPicFileMaxBytes = std::max(GoodsPicMaxBytes, GoodsGifMaxBytes);
// GIF: the most frames whose descriptors are read. No frame's side may exceed
// GoodsPicMaxSide; only the first frame is decoded. The walk stops at the first descriptor
// past the bound, whatever follows it.
inline constexpr int GoodsPicMaxFrames = 1024;
// GIF: the most bytes of image data a frame may carry. A frame of the goods picture size
// holds 16,384 pixels; at worst each is a code of its own at the widest, 12 bits: 24 KiB.
// Twice that leaves as much again for clear codes (an encoder that clears early, or after
// every code) and for what an encoder leaves after the end of the data. The first frame's
// data, the one decoded, is joined and decoded no further, and the data of the frames after
// it is stepped over once no further: a frame that carries more is refused at the
// sub-block that goes past this, before the rest is read.
inline constexpr qint64 GoodsGifMaxFrameData = 2 * GoodsPicMaxSide * GoodsPicMaxSide * 12 / 8;
// GIF: the most extension blocks (graphic controls, comments, application data) the walk
// reads, of every kind, as the PNG walk counts its chunks: an animation at the frame bound
// has a graphic control before each frame, and this leaves it three more a frame. The walk
// stops at the first extension past the bound.
inline constexpr int GoodsGifMaxExtensions = 4 * GoodsPicMaxFrames;
// PNG: the most chunks, of every kind. Only the chunks that draw the picture (IHDR, PLTE,
// tRNS, IDAT, IEND) reach the decoder: text, colour profiles and animation frames, which
// may hold compressed data many times their size, are never inflated. The image data must
// end within the bytes of its rows (a filter byte and the pixels of each row, of each of
// the seven passes of an interlaced picture); it is inflated no further.
inline constexpr int GoodsPicMaxChunks = 1024;
// JPEG: the most scans (each a pass over every block of its components; a progressive
// picture has about ten) and the most table and frame segments handed to the decoder.
// Application segments (Exif, colour profiles) and comments never reach it.
inline constexpr int GoodsPicMaxScans = 64;
inline constexpr int GoodsPicMaxSegments = 256;

// What reading a goods picture came to.
enum class GoodsPicFit {
    Fits,      // decoded
    NoPicture, // not a PNG, GIF, JPEG or BMP, or broken: not decoded
    Beyond,    // larger, or costlier to read, than any goods picture: not decoded
};

// Reads a goods picture from its encoded bytes: only a PNG, GIF, JPEG or BMP (whose header
// declares the size decoding makes) within GoodsPicMaxSide and the work bounds above is
// decoded, into `pic` (a null image otherwise). GIFs are read by the controls' own GIF
// reader: the first frame on the logical screen, clipped to it, or the frame alone where
// the screen has no area. BMPs are read here, onto a transparent picture that only the
// file's pixels cover. Counted in `tally` when given.
GoodsPicFit readGoodsPicture(const QByteArray& bytes, QImage& pic, GoodsPicTally* tally = nullptr);

// The same as a picture alone: a null image for bytes that are no goods picture.
QImage decodeGoodsPicture(const QByteArray& bytes, GoodsPicTally* tally = nullptr);

// Loads the goods picture stored at `file` into `pic` (a null image when it is not
// loaded); true when loaded. A stored picture beyond the goods picture bounds is not
// decoded and its file is removed, so the goods is fetched again.
bool loadStoredGoodsPicture(const QString& file, QImage& pic, GoodsPicTally* tally = nullptr);

// The price of the first catalogue goods with this id (clamped to 16 bits); 0 when none.
std::int16_t GetGoodsPrice(const GoodsState& g, std::int32_t id);
// The count of the first inventory entry 1..n with this id; 0 when none.
std::int32_t GetGoodsCount(const GoodsState& g, std::int32_t id);
// The index of the first GoodsList element (from element 0) with this id; -1 when none.
// The id 0 finds the empty element 0, so only results above 0 are catalogue goods.
std::int16_t FindGoodsIndex(const GoodsState& g, std::int32_t id);
// For each k in 0..count whose id is a catalogue goods: name, count, unit word and one
// blank. Both arrays must hold elements 0..count (checked).
QString GoodsListText(const GoodsState& g, std::uint8_t count, const std::vector<std::int32_t>& ids,
                      const std::vector<std::int32_t>& counts);

} // namespace cpq

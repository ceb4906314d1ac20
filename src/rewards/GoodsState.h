#pragma once
// The goods catalogue, the player's goods and the picture download queue.
#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace cpq {

struct GoodsItem {
    std::int32_t id = 0;
    QString na;   // name
    QString des;  // description
    QString icon; // picture file name without extension
    QString ext;  // always ".gif"
    std::int32_t price = 0; // on this site
    QString un;   // unit word, written after a count
    std::int16_t qlt = 0;
    std::int16_t exchange = 0; // nonzero: can be exchanged
    QImage pic;
    bool picLoaded = false;
};

struct QualityInfo {
    std::int32_t id = 0;
    std::int32_t color = 0;
    QString des;
};

struct GoodsStack {
    std::int32_t id = 0;
    std::int32_t count = 0;
    std::int16_t catIndex = 0; // 1..GoodsCount, 0 when not in the catalogue
};

struct PicDownloadItem {
    std::int32_t goodsId = 0;
    QString url;
    QString icon;
    QString ext;
    bool done = false;  // stored, or the server answered 404
    std::int16_t index = 0; // in CurPicDownload only: its position in PicQueue
};

// What reading goods pictures did, in this run: the pixels decoders were given to write,
// the pictures refused unread for breaking a bound, the bytes of PNG image data inflated
// to find where their stream ends, and the GIF blocks (image descriptors and extensions)
// walked; of GIFs also the most blocks one reading walked and the most bytes of a first
// frame's image data one reading walked (what the decoder joins of a picture it is given).
// `toDecoder`, when set, is given every
// decoding's input: the parts of the picture handed to the decoder (of a GIF, the first
// frame's image block).
struct GoodsPicTally {
    std::int64_t pixels = 0;
    std::int32_t refused = 0;
    std::int64_t inflated = 0;
    std::int64_t gifBlocks = 0;
    std::int64_t gifBlocksMost = 0;
    std::int64_t gifFrameDataMost = 0;
    std::function<void(const QByteArray& handed)> toDecoder;
};

// The picture pump: nothing running, a transfer running, a picture just stored.
enum class PicPumpState { Idle, Fetching, Arrived };

struct GoodsState {
    // From the lobby's command line.
    QString GoodsBaseFolder;
    std::int16_t SiteNumber = 0;

    QString GoodsXmlPath;    // <base>/site<N>/iteminfo.xml
    QString GoodsPicFolder;  // <base>/res/
    QString GoodsPicUrlBase; // the catalogue's download address prefix

    // Element 0 of each list stays empty; the catalogue is 1..GoodsCount in file order.
    std::int16_t GoodsCount = 0;
    std::vector<GoodsItem> GoodsList = std::vector<GoodsItem>(1);
    std::vector<QualityInfo> QualityList = std::vector<QualityInfo>(1);
    // The player's goods as the server reported them (written by the tournament decoder).
    std::vector<GoodsStack> GoodsInventory = std::vector<GoodsStack>(1);
    // The bag's slots built from the inventory, at most 999999 of a goods each.
    std::vector<GoodsStack> GoodsBag = std::vector<GoodsStack>(1);

    // Missing pictures, in catalogue order, element 0 empty; worked by the picture pump.
    std::vector<PicDownloadItem> PicQueue = std::vector<PicDownloadItem>(1);
    std::int16_t PicPendingCount = 0;
    PicDownloadItem CurPicDownload;
    PicPumpState PicPump = PicPumpState::Idle;
    std::int32_t PicArrivedId = 0; // the goods whose picture was just stored (Arrived)
    GoodsPicTally PicTally;
};

} // namespace cpq

// The picture pump of the goods bag: the missing goods pictures fetched one at a time, in
// catalogue order, each stored in the picture folder and shown as it arrives.
#include "rewards/Goods.h"
#include "rewards/GoodsWindow.h"

#include "platform/Error.h"
#include "platform/Http.h"

#include <QSaveFile>
#include <QUrl>

namespace cpq {

bool NextGoodsPicDownload(GoodsState& g)
{
    if (g.PicPendingCount == 0)
        return false;
    g.PicPump = PicPumpState::Idle;
    g.CurPicDownload = PicDownloadItem{};
    for (std::size_t k = 1; k < g.PicQueue.size(); ++k) {
        const PicDownloadItem& e = g.PicQueue[k];
        if (!e.ext.isEmpty() && isSafeGoodsIcon(e.icon) && !e.done) {
            g.CurPicDownload = e;
            g.CurPicDownload.index = static_cast<std::int16_t>(k);
            return true;
        }
    }
    g.PicPendingCount = 0;
    return false;
}

FrmGoods::~FrmGoods()
{
    // The bag unloads with the main window: a transfer still running never answers.
    if (request_ != 0 && http)
        http->cancel(request_);
}

void FrmGoods::Timer1_Timer()
{
    GoodsState& g = goods;
    if (isLeaving && isLeaving()) {
        Timer1.setEnabled(false);
        return;
    }
    if (g.PicPump == PicPumpState::Arrived) {
        for (int k = 1; k <= g.GoodsCount; ++k) {
            GoodsItem& r = at(g.GoodsList, k);
            if (r.id != g.PicArrivedId)
                continue;
            if (isSafeGoodsIcon(r.icon) && loadStoredGoodsPicture(g.GoodsPicFolder + r.icon + r.ext, r.pic, &g.PicTally))
                r.picLoaded = true;
            std::int16_t p = page();
            ShowGoodsPage(p);
            break;
        }
        g.PicPump = PicPumpState::Idle;
    }
    if (g.PicPendingCount > 0) {
        if (g.PicPump == PicPumpState::Idle && NextGoodsPicDownload(g)) {
            g.PicPump = PicPumpState::Fetching;
            if (request_ != 0 && http)
                http->cancel(request_);
            // A redirect is followed only to the host the catalogue names, and no more of
            // the answer is read than a goods picture may take.
            const QString host = QUrl(g.GoodsPicUrlBase).host();
            request_ = http ? http->start(g.CurPicDownload.url, host, GoodsPicFileMaxBytes, [this](bool ok, const QByteArray& body) {
                request_ = 0;
                arrived(ok, body);
            })
                            : 0;
            if (request_ == 0)
                dropCurrent(); // an address the seam refuses
        }
        return;
    }
    Timer1.setEnabled(false);
}

void FrmGoods::dropCurrent()
{
    GoodsState& g = goods;
    const int index = g.CurPicDownload.index;
    if (index >= 1 && index < static_cast<int>(g.PicQueue.size()))
        g.PicQueue[static_cast<std::size_t>(index)].done = true;
    g.CurPicDownload = PicDownloadItem{};
    g.PicPump = PicPumpState::Idle;
}

void FrmGoods::arrived(bool ok, const QByteArray& body)
{
    GoodsState& g = goods;
    // Only a goods picture is stored: an error page, an empty body, a picture larger than
    // any goods picture or a failed transfer is done for this run and fetched again at the
    // next start.
    if (!ok || decodeGoodsPicture(body, &g.PicTally).isNull()) {
        dropCurrent();
        return;
    }
    if (isLeaving && isLeaving()) {
        g.CurPicDownload = PicDownloadItem{};
        g.PicQueue.assign(1, PicDownloadItem{});
        g.PicPendingCount = 0;
        g.PicPump = PicPumpState::Idle;
        return;
    }
    const PicDownloadItem cur = g.CurPicDownload;
    QSaveFile out(g.GoodsPicFolder + cur.icon + cur.ext);
    if (!isSafeGoodsIcon(cur.icon) || !out.open(QIODevice::WriteOnly) || out.write(body) != body.size() ||
        !out.commit()) {
        dropCurrent();
        return;
    }
    const int index = cur.index;
    if (index >= 1 && index < static_cast<int>(g.PicQueue.size())) {
        g.PicQueue[static_cast<std::size_t>(index)].done = true;
        g.PicArrivedId = g.PicQueue[static_cast<std::size_t>(index)].goodsId;
    }
    g.CurPicDownload = PicDownloadItem{};
    g.PicPump = PicPumpState::Arrived;
}

} // namespace cpq

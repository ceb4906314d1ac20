/*
 * Keeps the winners list of the prize draws. Message 94 blocks are parsed field by field into
 * PrizeWinner records and merged by ID into nine recent rows. Big-award wins that drop out of the
 * visible recent rows are offered to three big-award slots. The panel is rendered into one image
 * from both lists, with big awards taking over the last bigPrizeNum rows. The button asks for wins
 * newer than the newest known ID, a reply redraws a panel that is showing, and all state lives in
 * PrizeSortState, which InitPrizeSort resets.
 */
#include "rewards/PrizeWinners.h"

#include "media/PictureLoad.h"
#include "platform/Gbk.h"
#include "platform/kit/Fonts.h"
#include "protocol/Blocks.h"
#include "rewards/Goods.h"
#include "rewards/RewardSequence.h"
#include "rewards/Rewards.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QPainter>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace cpq {
namespace {

constexpr int CmdWinners = 94;
// The entry layout before its goods is ID 4 bytes, award name 16, time 4, nickname 24, smoke 2,
// gold 4 and goods count 1. Then come 6 bytes per goods item (id 2, count 4) and a final
// award-level byte, so an entry with two goods is 68 bytes.
constexpr int EntriesFrom = 19;
constexpr int EntryBase = 56; // an entry without goods

std::uint32_t le32(const Packet& b, int at)
{
    std::uint32_t v = 0;
    // Reads little-endian: bytes 0x10 0x27 0x00 0x00 give 10000, because the highest byte is
    // shifted in first.
    for (int k = 3; k >= 0; --k)
        v = (v << 8) | static_cast<std::uint32_t>(blocks::u8(b, at + k));
    return v;
}

// Values above 2147483647 become 2147483647 instead of wrapping to a negative int32, so 0xFFFFFFFF
// gives 2147483647.
std::int32_t clamp31(std::uint32_t v) { return static_cast<std::int32_t>(std::min<std::uint32_t>(v, 2147483647u)); }

// A text of `length` bytes ending at its first zero byte; a double-byte character whose
// first byte is the field's last takes the byte after the field, within the block.
QString fieldText(const Packet& b, int at, int length)
{
    QByteArray bytes;
    for (int k = 0; k < length; ++k) {
        const int c = blocks::u8(b, at + k);
        if (c == 0)
            break;
        bytes.append(static_cast<char>(c));
        // A lead byte of 0x80 or more always takes the next byte as its partner, even a zero byte,
        // so a double-byte character is never split.
        if (c >= 0x80) {
            ++k;
            if (at + k >= PacketSize)
                break;
            bytes.append(static_cast<char>(blocks::u8(b, at + k)));
        }
    }
    return gbk::decode(bytes);
}

// The nickname's 24 bytes: a single-byte character at 22 or 23, or a double-byte one
// starting at 21 or later, is not taken; "..." ends the text instead.
UserName nickName(const Packet& b, int at)
{
    QByteArray bytes;
    bool cut = false;
    for (int k = 0; k < 24; ++k) {
        const int c = blocks::u8(b, at + k);
        if (c == 0)
            break;
        const bool wide = c >= 0x80;
        // Eleven double-byte characters (22 bytes) still fit in the name. A twelfth one, or a 23rd
        // single-byte character, ends the name with "..." instead.
        if ((!wide && k >= 22) || (wide && k >= 21)) {
            cut = true;
            break;
        }
        bytes.append(static_cast<char>(c));
        if (wide) {
            ++k;
            bytes.append(static_cast<char>(blocks::u8(b, at + k)));
        }
    }
    if (cut)
        bytes += "...";
    return UserName(bytes);
}

void emptyWin(PrizeWinner& w)
{
    w.ID = 0;
    w.GoodsNum = 0;
    // Index 0 of the goods vectors is unused, so one zero element is kept. The name, time, gold
    // and level keep their old values.
    w.GoodsIds.assign(1, 0);
    w.GoodsCounts.assign(1, 0);
}

// Offers a win that left the recent rows to the big awards.
void offerBig(PrizeSortState& s, const PrizeWinner& out)
{
    // Slots are tried in order 1 to 3, and the first one holding an older win of the same level,
    // or empty, is overwritten; its old win is dropped. With slots {ID 50 level 1, empty, empty},
    // a level-2 win with ID 60 skips slot 1 and takes slot 2. A win that finds no such slot is not
    // kept.
    for (int i = 1; i <= 3; ++i) {
        PrizeWinner& slot = s.bigPrizes[static_cast<std::size_t>(i)];
        // A win already held stops the search, so the same ID is never kept twice.
        if (slot.ID == out.ID)
            return;
        if (slot.ID < out.ID && (slot.AwardLevel == out.AwardLevel || slot.ID == 0)) {
            slot = out;
            return;
        }
    }
}

} // namespace

Packet WinnersRequestBlock(std::int32_t fromId)
{
    Packet b{};
    blocks::putU8(b, packet::CmdLow, CmdWinners);
    // A negative fromId is sent as 0.
    blocks::putU32le(b, 16, static_cast<std::uint32_t>(std::max(fromId, 0)));
    return b;
}

void Send94(Rewards& r, std::int32_t fromId)
{
    // Spectators never ask for winners. For everyone else the block goes into the send ring and
    // leaves on a later tick.
    if (r.link.commandLine.isSpectator)
        return;
    queueItemBlock(r.link.transport, WinnersRequestBlock(fromId));
}

std::vector<PrizeWinner> decodeWinners(const Packet& b, bool& outOfDate)
{
    std::vector<PrizeWinner> wins;
    outOfDate = false;
    // Byte 16 is the message kind and byte 18 the entry count; the entries follow from byte 19
    // with no gap between them.
    if (blocks::u8(b, 16) != 4)
        return wins;
    outOfDate = blocks::u8(b, 17) == 255;
    const int n = blocks::u8(b, 18);
    int p = EntriesFrom;
    for (int e = 0; e < n; ++e) {
        // The first check only makes sure the fixed part fits, so the goods count at p+54 can be
        // read. The second check requires the whole entry, including its goods and level byte.
        if (p + EntryBase > PacketSize)
            break;
        const int m = blocks::u8(b, p + 54);
        if (p + EntryBase + 6 * m > PacketSize)
            break;
        PrizeWinner w;
        w.ID = clamp31(le32(b, p));
        w.AwardName = fieldText(b, p + 4, 16);
        w.WinTime = clamp31(le32(b, p + 20));
        w.NickName = nickName(b, p + 24);
        // The smoke count is a little-endian 16-bit value, capped at 32767 so it fits int16_t.
        w.Smoke = static_cast<std::int16_t>(std::min(blocks::u8(b, p + 48) | blocks::u8(b, p + 49) << 8, 32767));
        w.Gold = clamp31(le32(b, p + 50));
        w.GoodsNum = static_cast<std::uint8_t>(m);
        w.GoodsIds.assign(static_cast<std::size_t>(m) + 1, 0);
        w.GoodsCounts.assign(static_cast<std::size_t>(m) + 1, 0);
        for (int j = 1; j <= m; ++j) {
            const int at = p + 55 + 6 * (j - 1);
            w.GoodsIds[static_cast<std::size_t>(j)] = blocks::u8(b, at) | blocks::u8(b, at + 1) << 8;
            w.GoodsCounts[static_cast<std::size_t>(j)] = clamp31(le32(b, at + 2));
        }
        w.AwardLevel = static_cast<std::uint8_t>(blocks::u8(b, p + 55 + 6 * m));
        wins.push_back(std::move(w));
        p += EntryBase + 6 * m;
    }
    return wins;
}

void InsertPrizeWinner(PrizeSortState& s, const PrizeWinner& rec)
{
    auto& list = s.prizesorts;
    PrizeWinner out;
    bool placed = false;
    // Rows stay newest first by ID. An equal ID is a duplicate: it ends the search and pushes
    // nothing out. Otherwise the first row with a smaller ID takes the new win (empty rows count
    // as 0), after the rows from there down each move one step.
    for (int i = 1; i <= 9; ++i) {
        if (list[static_cast<std::size_t>(i)].ID == rec.ID) {
            placed = true;
            break;
        }
        if (list[static_cast<std::size_t>(i)].ID < rec.ID) {
            // A row only moves when the row above it is filled. Row 9 - bigPrizeNum is the last
            // one shown as a recent win, so the win it held before the move is the one leaving
            // view. With bigPrizeNum 1 and a win inserted at row 1, old row 8 moves to row 9
            // behind the big award and becomes out.
            for (int j = 9; j >= i + 1; --j) {
                if (list[static_cast<std::size_t>(j - 1)].ID > 0) {
                    if (j == 9 - s.bigPrizeNum)
                        out = list[static_cast<std::size_t>(j)];
                    list[static_cast<std::size_t>(j)] = list[static_cast<std::size_t>(j - 1)];
                }
            }
            list[static_cast<std::size_t>(i)] = rec;
            placed = true;
            break;
        }
    }
    // A win older than all nine rows is itself the one leaving view.
    if (!placed)
        out = rec;
    // Ordinary wins (level 255) and empty records never reach the big awards.
    if (out.AwardLevel == 255 || out.ID <= 0)
        return;
    offerBig(s, out);
    // bigPrizeNum is recounted after each offer, so the rows given to big awards can grow by one
    // here.
    s.bigPrizeNum = static_cast<int>(std::count_if(s.bigPrizes.begin() + 1, s.bigPrizes.end(),
                                                   [](const PrizeWinner& w) { return w.ID > 0; }));
    // When the new win was not placed, the recent row now first covered by a big award (row 10 -
    // bigPrizeNum) has left view too, and it is offered as well.
    if (!placed && s.bigPrizeNum > 0) {
        const PrizeWinner& hidden = list[static_cast<std::size_t>(10 - s.bigPrizeNum)];
        if (hidden.AwardLevel == 255 || hidden.ID <= 0)
            return;
        offerBig(s, PrizeWinner(hidden));
    }
}

void MsgDecode_94(Rewards& r, const Packet& block)
{
    bool outOfDate = false;
    const std::vector<PrizeWinner> wins = decodeWinners(block, outOfDate);
    // Blocks of another kind return before any flag is set or anything is redrawn.
    if (blocks::u8(block, 16) != 4)
        return;
    // The flag is only set here. The next click on the winners button sends the request and clears
    // it.
    if (outOfDate)
        r.winners.prizeNeedUpdate = true;
    for (const PrizeWinner& w : wins)
        InsertPrizeWinner(r.winners, w);
    if (r.view.Pic_prizesort->isVisible())
        DrawPrizeSort(r);
}

QString prizeWinTime(std::int32_t winTime)
{
    // Eight hours are added and the result is formatted as UTC, so the time is UTC+8 whatever the
    // machine's zone; 0 gives "01-01 08:00".
    const QDateTime t = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(winTime) + 8 * 3600, QTimeZone::utc());
    return t.toString(QStringLiteral("MM-dd hh:mm"));
}

std::vector<PrizeSortText> prizeSortTexts(const PrizeSortState& s, const GoodsState& goods)
{
    std::vector<PrizeSortText> out;
    std::array<double, 6> x{};
    x[0] = s.PrizeColLeft;
    // Column positions add up the widths: with the defaults they are 60, 180, 310, 415, 555 and
    // 675, and each text is centred on its value.
    for (int c = 1; c < 6; ++c)
        x[static_cast<std::size_t>(c)] = x[static_cast<std::size_t>(c - 1)] + s.PrizeColWidths[static_cast<std::size_t>(c - 1)];
    for (int r = 1; r <= 9; ++r) {
        // Drawing stops at the first empty recent row, so big awards appear only in rows whose
        // recent slot is filled.
        if (s.prizesorts[static_cast<std::size_t>(r)].ID < 1)
            break;
        // The last bigPrizeNum rows show the big awards in slot order. With bigPrizeNum 2, rows 8
        // and 9 show big awards 1 and 2.
        const PrizeWinner& w = r + s.bigPrizeNum > 9 ? s.bigPrizes[static_cast<std::size_t>(r - 9 + s.bigPrizeNum)]
                                                     : s.prizesorts[static_cast<std::size_t>(r)];
        // The height difference is halved in integer arithmetic. With height 20 and top 60, row 1
        // gets y = 40 + 60 - 4 + 3 = 99.
        const double y = (r + 1) * s.PrizeRowHeight + s.PrizeTop + (s.PrizeRowHeight - 28) / 2 + 3;
        // Rows 1 to 3 take their own colours, and every later row takes the fourth, white.
        const QColor color = SortColors[static_cast<std::size_t>(std::min(r, 4) - 1)];
        const QString texts[6] = {prizeWinTime(w.WinTime),
                                  w.NickName.text(),
                                  w.AwardName,
                                  QString::number(w.Gold),
                                  GoodsListText(goods, w.GoodsNum, w.GoodsIds, w.GoodsCounts),
                                  QString::number(w.Smoke)};
        for (int c = 0; c < 6; ++c)
            out.push_back({x[static_cast<std::size_t>(c)], y, color, texts[c]});
    }
    return out;
}

void DrawPrizeSort(Rewards& r)
{
    kit::PictureBox& pic = *r.view.Pic_prizesort;
    // The image is at least 1x1, so a panel of zero size still gets a valid picture.
    const QSize size(std::max(1, static_cast<int>(std::lround(pic.width()))),
                     std::max(1, static_cast<int>(std::lround(pic.height()))));
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    const kit::Picture background = designPicture(QStringLiteral("Pic_prizesort"));
    if (!background.isNull())
        p.drawImage(QRect(QPoint(0, 0), size), background.image());
    kit::FontSpec spec;
    spec.size = 10;
    const QFont font = kit::makeFont(spec);
    p.setFont(font);
    const QFontMetricsF metrics(font);
    for (const PrizeSortText& t : prizeSortTexts(r.winners, r.goods)) {
        // Half the rounded advance is taken off x to centre the text. The ascent is added because
        // y is the text's top, while drawText takes a baseline.
        const double width = std::round(metrics.horizontalAdvance(t.text));
        p.setPen(t.color);
        p.drawText(QPointF(t.x - width / 2, t.y + metrics.ascent()), t.text);
    }
    p.end();
    pic.setPicture(kit::Picture{img, 0});
}

void bt_prizesort_Click(Rewards& r)
{
    kit::PictureBox& panel = *r.view.Pic_prizesort;
    if (panel.isVisible()) {
        panel.hide();
        return;
    }
    PrizeSortState& s = r.winners;
    // The first opening asks for everything. Later openings ask for wins newer than the top row
    // only when the server flagged the list out of date or no win is known. For a spectator
    // nothing is sent, yet the first-request flag is still cleared.
    if (s.FirstPrizeRequest) {
        Send94(r, 0);
        s.FirstPrizeRequest = false;
    } else if (s.prizeNeedUpdate || s.prizesorts[1].ID == 0) {
        Send94(r, s.prizesorts[1].ID);
    }
    s.prizeNeedUpdate = false;
    // The panel is drawn at once with what is known. A reply that arrives while it is visible is
    // drawn again by MsgDecode_94.
    DrawPrizeSort(r);
    panel.show();
    panel.bringToFront();
}

void InitPrizeSort(Rewards& r, float ScaleX, float ScaleY)
{
    PrizeSortState& s = r.winners;
    s.PrizeColWidths = {120, 130, 105, 140, 120, 90};
    s.PrizeColLeft = 60;
    s.PrizeTop = 60;
    s.PrizeRowHeight = 20;
    RewardsView& v = r.view;
    v.bt_prizesort->tag = QStringLiteral("0");
    LoadResGif2(581, PictureResourceType, v.bt_prizesort);
    v.Pic_prizesort->setGeometry(150 * ScaleX, 200 * ScaleY, 718 * ScaleX, 293 * ScaleY);
    v.Pic_prizesort->hide();
    v.bt_prizesort->setTop(625 * ScaleY);
    v.bt_prizesort->setLeft(930 * ScaleX);
    v.bt_prizesort->tag = QStringLiteral("0");
    v.bt_prizesort->show();
    v.bt_prizesort->bringToFront();
    s.prizeNeedUpdate = false;
    s.FirstPrizeRequest = true;
    // Clearing stops at the first empty row.
    for (int i = 1; i <= 9 && s.prizesorts[static_cast<std::size_t>(i)].ID >= 1; ++i)
        emptyWin(s.prizesorts[static_cast<std::size_t>(i)]);
    // With bigPrizeNum at 0, all nine rows go back to recent wins.
    s.bigPrizeNum = 0;
    for (int i = 1; i <= 3; ++i)
        emptyWin(s.bigPrizes[static_cast<std::size_t>(i)]);
}

} // namespace cpq

/*
 * Builds the score-sheet text columns for three seats from their hand-result rows. A first pass
 * adds the draw and dealer lines and picks the winner and the name colours. A second pass decodes
 * each row's fan word into pattern lines, then adds the discard, draw, show-hand, last-tile and
 * piao lines. A line that is always added holds a single space when it does not apply. The pattern
 * block and the last-tile and piao lines can be left out entirely.
 */
#include "results/FanList.h"

namespace cpq {
namespace {

const QString Blank = QStringLiteral(" ");

int f(const HandResultRow& r, int k) { return r[static_cast<std::size_t>(k)]; }

QString patternBase(std::uint32_t h)
{
    // Only the low four bits choose the base pattern. Any value other than 1, 2, 4 or 8 gives an
    // empty text, which orBlank turns into a space.
    switch (h % 16) {
    case 1: return QStringLiteral("屁胡  ×１");
    case 2: return QStringLiteral("碰碰胡  ×２");
    case 4: return QStringLiteral("七对  ×４");
    case 8: return QStringLiteral("龙七对  ×８");
    default: return QString();
    }
}

QString orBlank(const QString& s) { return s.isEmpty() ? Blank : s; }

} // namespace

FanLines fanLines(const HandResultRows& rows, const std::array<std::int16_t, 3>& isHandShown,
                  bool isSecondEdition)
{
    FanLines out;
    int w = 0;
    // When no row has field 20 set, w stays 0 and seat 0 is used as the winner; when several rows
    // have it, the last one is used.
    for (int i = 0; i <= 2; ++i) {
        const HandResultRow& r = rows[static_cast<std::size_t>(i)];
        QStringList& col = out.columns[static_cast<std::size_t>(i)];
        col << (f(r, 19) == 0 ? QStringLiteral("黄庄") : Blank);
        col << (f(r, 13) == 1 ? QStringLiteral("庄家") : Blank);
        if (f(r, 20) == 1) {
            out.nameColors[static_cast<std::size_t>(i)] = WinnerNameColor;
            w = i;
        } else {
            out.nameColors[static_cast<std::size_t>(i)] = OtherNameColor;
        }
    }
    out.winner = w;
    const HandResultRow& win = rows[static_cast<std::size_t>(w)];

    for (int i = 0; i <= 2; ++i) {
        const HandResultRow& r = rows[static_cast<std::size_t>(i)];
        QStringList& col = out.columns[static_cast<std::size_t>(i)];
        // The fan word, unsigned: field 2 is its most significant byte.
        std::uint32_t h = 0;
        // Fields 2 to 5 give one byte each: 0x01, 0x00, 0x12 and 0x34 make h = 0x01001234.
        for (int k = 2; k <= 5; ++k)
            h = (h << 8) | static_cast<std::uint32_t>(f(r, k) & 0xFF);
        // Each bitsN is one hex digit of h. With 0x01001234, bits4 is 3, bits8 is 2, bits12 is 1,
        // bits16 and bits20 are 0, and bits24 is 1, so that row shows no pattern lines.
        const std::uint32_t bits4 = (h % 256) / 16;
        const std::uint32_t bits8 = (h / 256) % 16;
        const std::uint32_t bits12 = (h / 4096) % 16;
        const std::uint32_t bits16 = (h / 65536) % 16;
        const std::uint32_t bits20 = (h / 1048576) % 16;
        const std::uint32_t bits24 = (h / 16777216) % 16;
        if (bits24 != 1 && bits24 != 2) {
            QString p1 = patternBase(h);
            // This text joins the base pattern in the same line rather than taking a line of its
            // own.
            if (bits4 == 4)
                p1 += QStringLiteral("双龙七对  ×１６");
            col << orBlank(p1);
            col << (bits20 == 1 ? QStringLiteral("清一色  ×４") : Blank);
            col << (bits8 == 1   ? QStringLiteral("小三元  ×４")
                    : bits8 == 2 ? QStringLiteral("大三元   ×８")
                                 : Blank);
            col << (bits16 == 1   ? QStringLiteral("翠屏雀 ×２")
                    : bits16 == 2 ? QStringLiteral("手抓一　×２")
                                  : Blank);
            col << (bits12 == 1 ? QStringLiteral("抢杠 ×２") : Blank);
            // Bits 0 and 1 of bits4 are tested separately, so both four-in-one lines can show.
            // Their multipliers scale with fields 90 and 91.
            col << ((bits4 & 1) ? QStringLiteral("明四归一 ×") + QString::number(2 * f(r, 90)) : Blank);
            col << ((bits4 & 2) ? QStringLiteral("暗四归一 ×") + QString::number(4 * f(r, 91)) : Blank);
        }

        // O1 discard.
        if (f(r, 21) == 0 && f(r, 6) == 1 && f(win, 21) == 1 && f(win, 20) == 1)
            col << QStringLiteral("点炮包胡");
        else if (f(r, 6) == 2)
            col << QStringLiteral("一炮多响");
        else if (f(r, 6) == 1)
            col << QStringLiteral("点炮");
        else
            col << Blank;
        // O2 self-draw, O3 kong draw, O4 discard after a kong.
        col << (f(r, 7) == 1 ? QStringLiteral("自摸") : Blank);
        col << (f(r, 88) == 1 ? QStringLiteral("杠开  ×２ ") : Blank);
        col << (f(r, 14) == 1 ? QStringLiteral("杠上炮  ×２") : Blank);
        // O5 show-hand.
        const int shown = isHandShown[static_cast<std::size_t>(i)];
        QString o5 = Blank;
        // When field 19 is zero, the two texts differ only by trailing spaces, and a zero shown
        // value leaves the line blank.
        if (f(r, 19) == 0 && f(r, 21) == 1) {
            if ((shown & f(r, 87)) != 0)
                o5 = QStringLiteral("亮倒");
            else if (shown != 0)
                o5 = QStringLiteral("亮倒  ");
        } else if (f(r, 20) == 1 && f(r, 21) == 1) {
            // The first case that matches sets the line: the winner with field 21 set gets ×2.
            o5 = QStringLiteral("亮倒  ×２");
        } else if (i != w && f(r, 21) == 1 && f(win, 21) == 0 && (f(win, 7) == 1 || f(win, 88) == 1)) {
            // Another seat with field 21 set gets ×2 when the winner lacks field 21 and has field
            // 7 or field 88 set.
            o5 = QStringLiteral("亮倒  ×２");
        } else if (f(r, 21) == 1 && f(r, 6) == 1 && f(win, 21) == 0) {
            // A seat with fields 21 and 6 both set gets ×2 when the winner lacks field 21.
            o5 = QStringLiteral("亮倒  ×２");
        } else if (f(r, 21) == 1) {
            o5 = QStringLiteral("亮倒");
        }
        col << o5;
        // O6 last tile, O7 piao: no line at all when they do not apply.
        if (f(r, 19) != 0 && f(r, 8) == 1)
            col << QStringLiteral("海捞  ×２");
        // The piao line appears only with isSecondEdition and field 19 not zero, and its sign
        // follows field 20: a seat without field 20 and with 3 in field 48 reads －3.
        if (f(r, 19) != 0 && isSecondEdition) {
            if (f(r, 48) != 0 && f(r, 20) == 1)
                col << QStringLiteral("漂得分：＋") + QString::number(f(r, 48));
            else if (f(r, 48) != 0 && f(r, 20) == 0)
                col << QStringLiteral("漂得分：－") + QString::number(f(r, 48));
            else
                col << QStringLiteral("漂得分：0");
        }
    }
    return out;
}

} // namespace cpq

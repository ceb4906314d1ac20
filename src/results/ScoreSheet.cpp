/*
 * Builds the score sheet of a finished hand and shows it. appendScoreSheet appends the hand's
 * lines to copies of the Score window's lists and updates the balances, amounts and totals it is
 * given, returning the captions and History row the windows need. ShowScoreSheet gathers that
 * input from the results state, the table, the plugin and the hooks, then runs it. It writes every
 * result back, then shows names, arms the timers and saves the hand history. Lines accumulate
 * after what the Score window already holds, and the history save reads the window only after the
 * new lines are written.
 */
#include "results/ScoreSheet.h"

#include "media/PictureLoad.h"
#include "plugin/PropHost.h"
#include "results/HandHistory.h"
#include "results/Results.h"

#include "media/Utility.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cpq {
namespace {

const QString Blank = QStringLiteral(" ");
const QString Empty;
const QString Dashes = QString(20, u'-');
const QString Equals = QString(20, u'=');
const QString Coins = QStringLiteral("金币");

int f(const HandResultRow& r, int k) { return r[static_cast<std::size_t>(k)]; }

QStringList& col(ScoreLists& l, int i) { return l.State[static_cast<std::size_t>(i)]; }

// The note up to its first zero character, as a list line shows it.
QString noteLine(const QString& note)
{
    const qsizetype z = note.indexOf(QChar(u'\0'));
    return z < 0 ? note : note.left(z);
}

} // namespace

KongLines kongEntryLines(const SheetInput& in, int owner, int entry)
{
    const HandResultRow& r = in.rows[static_cast<std::size_t>(owner)];
    // Kong entries are four fields wide, starting at field 53: kind, tile code, a field this
    // function does not read, and payer.
    const int kind = f(r, 53 + 4 * entry);
    const int code = f(r, 54 + 4 * entry);
    const int payer = f(r, 56 + 4 * entry);
    KongLines out;
    if (kind < 1 || kind > 3) {
        out.lines.fill(Blank);
        return out;
    }
    // The tile code splits into its low four bits and its next four bits.
    const QString name = TileName(code % 16, (code / 16) % 16);
    const double base = f(r, 0);
    double factor = 1;
    // A tile code matching one of fields 82..85 marks a kong on a kong; the matching fan in fields
    // 9..12 doubles the amounts that many times, so fan 2 gives factor 4.
    for (int m = 0; m <= 3; ++m) {
        if (f(r, 82 + m) == code) {
            const int fan = f(r, 9 + m);
            out.ownerExtra = QStringLiteral("杠上杠：") + QString::number(fan) + QStringLiteral("番");
            factor = std::pow(2.0, fan);
            break;
        }
    }
    QString text;
    double unit = 0;
    double gain = 0;
    // With base 100 and factor 1, a direct kong has unit 200 and the owner gains 200. An added
    // kong has unit 100 and the owner gains 200. A concealed kong has unit 200 and the owner gains
    // 400.
    switch (kind) {
    case 1:
        text = name + QStringLiteral("直杠：");
        unit = std::round(factor * base * 2);
        gain = unit;
        break;
    case 2:
        text = name + QStringLiteral("蓄杠：");
        unit = std::round(factor * base);
        gain = unit * 2;
        break;
    default:
        text = name + QStringLiteral("暗杠：");
        unit = std::round(factor * base * 2);
        gain = unit * 2;
        break;
    }
    for (int s = 0; s <= 2; ++s) {
        QString& line = out.lines[static_cast<std::size_t>(s)];
        // Only a direct kong charges a single seat, the one whose seat bits equal the payer field;
        // the other kinds charge both other seats.
        const bool pays = s != owner && (kind != 1 || in.seatBits[static_cast<std::size_t>(s)] == payer);
        if (s == owner)
            line = text + decimalText(gain) + Coins;
        else if (pays)
            line = text + u'-' + decimalText(unit) + Coins;
        else
            line = Blank;
    }
    return out;
}

PropsPart propsPart(const QString& part)
{
    PropsPart out;
    // A trailing run of eight digits is a colour of at most 0xFFFFFF, and the text is the part
    // without those last eight characters. For example, "bonus00065280" gives colour 65280 and
    // text "bonus".
    const QString last = part.right(8);
    bool digits = !last.isEmpty();
    for (QChar ch : last)
        digits = digits && ch >= u'0' && ch <= u'9';
    if (digits) {
        const std::int64_t c = last.toLongLong();
        if (c >= 0 && c <= 0xFFFFFF)
            out.color = c;
    }
    // A part shorter than eight characters keeps all its text, and may still give a colour when it
    // is all digits.
    out.text = part.size() >= 8 ? part.left(part.size() - 8) : part;
    return out;
}

SheetOutput appendScoreSheet(ScoreLists& lists, const SheetInput& in, SheetState& st)
{
    SheetOutput out;
    std::array<double, 3> winSub{};

    // S1: the coins before the hand.
    for (int i = 0; i <= 2; ++i)
        col(lists, i) << QStringLiteral("初始：") + in.cashCaptions[static_cast<std::size_t>(i)];
    // S2 with B1: amounts, running totals, subtotals, level titles.
    for (int i = 0; i <= 2; ++i) {
        const auto u = static_cast<std::size_t>(i);
        const HandResultRow& r = in.rows[u];
        // The hand amount joins the running total here, before S12 adds the props amount.
        st.HandAmount[u] = rowHandAmount(r);
        st.TableTotal[u] += st.HandAmount[u];
        winSub[u] = rowWinSubtotal(r);
        st.balance[u].title = rowLevelTitle(r);
        out.levelCaptions[u] = st.balance[u].title;
    }
    // S3 with B2: the History row's hand number.
    out.heroNumRow = PadLeft(QString::number(in.HandNumber), 12);
    // S4: the base stake.
    for (int i = 0; i <= 2; ++i) {
        col(lists, i) << QStringLiteral("房间底金:  ") + QString::number(f(in.rows[static_cast<std::size_t>(i)], 0));
        col(lists, i) << Blank;
    }
    // S5: the fan lines.
    const FanLines fans = fanLines(in.rows, in.isHandShown, in.isSecondEdition);
    for (int i = 0; i <= 2; ++i)
        col(lists, i) << fans.columns[static_cast<std::size_t>(i)];
    out.nameColors = fans.nameColors;
    // S6: show-hand lines of a drawn hand.
    if (f(in.rows[0], 19) == 0) {
        for (int i = 0; i <= 2; ++i) {
            // A seat counts as showing its hand when field 87 of its row shares a bit with its
            // isHandShown value. Each such seat adds one line to every column, each with that
            // column's own subtotal.
            if ((f(in.rows[static_cast<std::size_t>(i)], 87) & in.isHandShown[static_cast<std::size_t>(i)]) == 0)
                continue;
            for (int j = 0; j <= 2; ++j)
                col(lists, j) << QStringLiteral("亮倒：") + decimalText(winSub[static_cast<std::size_t>(j)]) + Coins;
        }
    }
    // S7: the win subtotal.
    for (int i = 0; i <= 2; ++i) {
        col(lists, i) << Dashes;
        col(lists, i) << QStringLiteral("胡牌小计：") + decimalText(winSub[static_cast<std::size_t>(i)]) + Coins;
        col(lists, i) << Equals;
    }
    // S8: the kong section; only entries whose fields lie inside the row are read.
    for (int i = 0; i <= 2; ++i) {
        const int n = f(in.rows[static_cast<std::size_t>(i)], 52);
        const int read = std::min(n, 12);
        for (int j = 0; j < read; ++j) {
            const KongLines k = kongEntryLines(in, i, j);
            if (!k.ownerExtra.isEmpty())
                col(lists, i) << k.ownerExtra;
            for (int s = 0; s <= 2; ++s)
                col(lists, s) << k.lines[static_cast<std::size_t>(s)];
        }
        // A separator closes an owner's kong lines in every column, even when more than 12 entries
        // were counted and only 12 were read.
        if (n > 0)
            for (int s = 0; s <= 2; ++s)
                col(lists, s) << Dashes;
    }
    // S9 with B3: records, line counts, wealth and total lines.
    std::array<int, 3> c{};
    int M = -1;
    for (int i = 0; i <= 2; ++i) {
        const auto u = static_cast<std::size_t>(i);
        SeatBalance& b = st.balance[u];
        const double amount = st.HandAmount[u];
        // Coins never go below zero, while points that go negative are set to 1.
        b.gold += amount;
        if (b.gold < 0)
            b.gold = 0;
        // The counts come from the server and may already stand at their largest value.
        std::int32_t& count = amount > 0 || (amount == 0 && in.scoreChange[u] > 0) ? b.wins : b.losses;
        // The count raised is wins for a positive amount, or for a zero amount with a positive
        // score change; amount 0 with score change -5 raises losses.
        if (count < std::numeric_limits<std::int32_t>::max())
            ++count;
        b.points += amount;
        if (b.points < 0)
            b.points = 1;
        // c records each column's length before its wealth and total lines, and M is the longest;
        // A4 below uses both.
        c[u] = static_cast<int>(col(lists, i).size());
        M = std::max(M, c[u]);
        if (in.isWealthMutiple != 0)
            col(lists, i) << QStringLiteral("财富加倍 ×") + in.WealthMultiplierText;
        col(lists, i) << QStringLiteral("总分：") + QString::number(in.scoreChange[u]) + unitWhole(in.rows[u]);
        col(lists, i) << Empty;
    }
    // S10, S11.
    for (int i = 0; i <= 2; ++i)
        col(lists, i) << (in.CoinCapFlags[static_cast<std::size_t>(i)] == 1 ? QStringLiteral("金币封顶") : Empty);
    for (int i = 0; i <= 2; ++i)
        col(lists, i) << (st.HandAmount[static_cast<std::size_t>(i)] > 0 ? noteLine(in.HandResultNote) : Blank);
    // S12: final lines, props lines, seat label and History row, alignment.
    for (int i = 0; i <= 2; ++i) {
        const auto u = static_cast<std::size_t>(i);
        const HandResultRow& r = in.rows[u];
        col(lists, i) << QStringLiteral("最终分：") + decimalText(st.HandAmount[u]) + unitWhole(r);
        // The colour resets to 0 each hand, and the last props part that carries a colour decides
        // it.
        lists.color[u] = 0;
        if (!st.Prop_ScoreLines[u].isEmpty()) {
            col(lists, i) << Empty;
            for (const QString& part : st.Prop_ScoreLines[u].split(u'|')) {
                const PropsPart p = propsPart(part);
                if (p.color >= 0)
                    lists.color[u] = static_cast<std::uint32_t>(p.color);
                col(lists, i) << p.text;
            }
            col(lists, i) << Empty;
            // B4a: the props amount joins the hand amount, the coins and the total.
            st.HandAmount[u] += st.Prop_ScoreGold[u];
            st.balance[u].gold += st.Prop_ScoreGold[u];
            st.TableTotal[u] += st.Prop_ScoreGold[u];
            st.Prop_ScoreGold[u] = 0;
            st.Prop_ScoreLines[u].clear();
            // Records that props lines were used, so that ShowScoreSheet clears the props box
            // texts.
            st.propBoxesErased = true;
        }
        // B4b.
        const QString unit = unitLowByte(r);
        out.cashCaptions[u] = decimalText(st.balance[u].gold) + unit;
        // The final line also goes to the column's second list at index i + 4, with the low-byte
        // unit instead of the whole-field one used above.
        lists.State[u + 4] << QStringLiteral("最终分：") + decimalText(st.HandAmount[u]) + unit;
        out.heroGradeRows[u] = PadLeft(decimalText(st.HandAmount[u]), 9) + unit;
        out.heroSumScore[u] = decimalText(st.TableTotal[u]) + unit;
        // A4: empty lines before the column's last separator bring "总分：" onto one row.
        for (int k = c[u] - 1; k <= M - 1; ++k)
            col(lists, i).insert(std::max(k, 0), Empty);
    }
    // Each A4 insertion lands just before the separator and pushes it on. With c = 10 and M = 12,
    // empty lines go in at 9, 10 and 11 and the separator moves to 12. The longest column gets one
    // empty line, so every separator ends at index M.
    return out;
}

} // namespace cpq

namespace cpq {

void ScoreNamesGreen(Results& r)
{
    ScoreWindow& w = r.windows.Score();
    for (int i = 0; i <= 2; ++i)
        w.ID(i).setForeColor(kit::colorFromValue(OtherNameColor));
}

ScoreLists readScoreLists(const ScoreWindow& w)
{
    ScoreLists l;
    // Only lists 0..2 and 4..6 are copied; index 3 is skipped.
    for (int i : {0, 1, 2, 4, 5, 6}) {
        l.State[static_cast<std::size_t>(i)] = w.State(i).allItems();
        l.color[static_cast<std::size_t>(i)] = w.State(i).foreColorValue();
    }
    return l;
}

void writeScoreLists(ScoreWindow& w, const ScoreLists& lists)
{
    for (int i : {0, 1, 2, 4, 5, 6}) {
        kit::ListBox& box = w.State(i);
        const QStringList& lines = lists.State[static_cast<std::size_t>(i)];
        // A box is rebuilt only when its lines differ and recoloured only when its colour differs,
        // so an unchanged box is left alone.
        if (box.allItems() != lines) {
            box.clear();
            for (const QString& line : lines)
                box.addItem(line);
        }
        if (box.foreColorValue() != lists.color[static_cast<std::size_t>(i)])
            box.setForeColorValue(lists.color[static_cast<std::size_t>(i)]);
    }
}

namespace {

// The avatar index of a HistoryPlayer: a whole number 0..19, else -1.
int avatarIndex(const QString& text)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    // The round trip rejects any text that is not the number's own decimal form, so "07" gives -1.
    return ok && v >= 0 && v <= 19 && text == QString::number(v) ? v : -1;
}

} // namespace

void ShowScoreSheet(Results& r)
{
    ScoreWindow& w = r.windows.Score();
    ResultsState& s = r.state;
    TableState& t = r.table.state;
    TableView& view = r.table.view;
    PluginState& props = r.plugin.state;
    // With no handNumber hook, the hand counts as 0.
    const std::int16_t hand = r.hooks.handNumber ? r.hooks.handNumber() : 0;

    SheetInput in;
    in.rows = s.HandResultTable;
    in.isHandShown = t.isHandShown;
    in.isSecondEdition = r.hooks.isSecondEdition && r.hooks.isSecondEdition();
    for (int i = 0; i <= 2; ++i) {
        const auto u = static_cast<std::size_t>(i);
        in.cashCaptions[u] = view.Cash(i).caption();
        in.scoreChange[u] = t.custom[u].scoreChange;
        in.CoinCapFlags[u] = s.CoinCapFlags[u];
        in.seatBits[u] = t.custom[u].seat;
    }
    in.HandResultNote = s.HandResultNote;
    in.isWealthMutiple = r.hooks.wealthMultiple ? r.hooks.wealthMultiple() : 0;
    in.WealthMultiplierText = r.hooks.wealthText ? r.hooks.wealthText() : QString();
    in.HandNumber = hand;

    SheetState st;
    st.HandAmount = s.HandAmount;
    st.TableTotal = s.TableTotal;
    // With no balance hook, each seat starts from a zero balance.
    for (int i = 0; i <= 2; ++i)
        if (r.hooks.balance)
            st.balance[static_cast<std::size_t>(i)] = r.hooks.balance(i);
    st.Prop_ScoreLines = props.Prop_ScoreLines;
    st.Prop_ScoreGold = props.Prop_ScoreGold;

    ScoreLists lists = readScoreLists(w);
    const SheetOutput out = appendScoreSheet(lists, in, st);

    s.HandAmount = st.HandAmount;
    s.TableTotal = st.TableTotal;
    for (int i = 0; i <= 2; ++i)
        if (r.hooks.setBalance)
            r.hooks.setBalance(i, st.balance[static_cast<std::size_t>(i)]);
    props.Prop_ScoreLines = st.Prop_ScoreLines;
    props.Prop_ScoreGold = st.Prop_ScoreGold;
    // Props lines used by any seat clear all the props box texts.
    if (st.propBoxesErased)
        props.Prop_BaoText = {};

    writeScoreLists(w, lists);
    // Creates the History window on first use, so its row is added even when the window has never
    // been shown.
    HeroWindow& hero = r.windows.Hero();
    hero.addRow(hand, out.heroNumRow, out.heroGradeRows);
    for (int i = 0; i <= 2; ++i) {
        const auto u = static_cast<std::size_t>(i);
        w.ID(i).setForeColor(kit::colorFromValue(out.nameColors[u]));
        view.Level(i).setCaption(out.levelCaptions[u]);
        view.Cash(i).setCaption(out.cashCaptions[u]);
        hero.sumScore(i).setCaption(out.heroSumScore[u]);
    }

    // S13: names and avatars above the columns.
    for (int j = 0; j <= 2; ++j) {
        const HistoryPlayer& p = r.HistoryPlayers[static_cast<std::size_t>(j)];
        const int a = avatarIndex(p.PicIndex);
        // An avatar number outside 0..19 leaves the current picture; the name is set either way.
        if (a >= 0)
            LoadResGif(at(r.resourceIds.TouPicIds, a), PictureResourceType, w.Tou(j));
        w.ID(j).setCaption(p.name.text());
    }

    // B5: for players and spectators.
    if (!(r.hooks.isMainMinimized && r.hooks.isMainMinimized()) && r.hooks.armScoreWindow)
        r.hooks.armScoreWindow();
    for (int i = 0; i <= 2; ++i)
        view.Piaoimg(i).hide();
    r.lines.clear();
    r.lines.add(0, QStringLiteral("请点击【继续】按钮继续游戏！"));
    if (r.hooks.handOver)
        r.hooks.handOver();
    r.lines.add(1, QStringLiteral("游戏将在15秒内开始"));
    if (r.hooks.hideJadeTaskPanel)
        r.hooks.hideJadeTaskPanel();

    // B6: a player's next-game countdown.
    if (!(r.hooks.isSpectator && r.hooks.isSpectator())) {
        // Spectators skip this block; only a player gets the countdown, with 15 shown over the
        // timer picture.
        if (r.hooks.armContinueCountdown)
            r.hooks.armContinueCountdown();
        if (r.hooks.hideJadeTaskPanel)
            r.hooks.hideJadeTaskPanel();
        view.Number->setCaption(QStringLiteral("15"));
        view.Number->setForeColor(kit::colorFromValue(0xFF00));
        view.Number->show();
        view.Time_Img->show();
        view.Time_Img->bringToFront();
        view.Number->bringToFront();
    }

    // B7, B8.
    SaveHandHistory(r, hand);
    PropSheetEnded(r.plugin);
}

} // namespace cpq

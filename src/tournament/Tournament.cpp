#include "tournament/Tournament.h"

#include "controls/InodePic.h"
#include "controls/MoveWord.h"
#include "protocol/MatchFields.h"

#include <algorithm>
#include "tournament/MatchControls.h"

namespace cpq {

namespace {

InodePic* hostButton(kit::HostBox* box)
{
    auto* pic = new InodePic;
    box->setContent(pic);
    return pic;
}

} // namespace

Tournament::Tournament(MatchView& v, Table& table, Rewards& r, kit::HostBox& marquee, Connection& c)
    : view(v), tableView(table.view), tableState(table.state), rewards(r), rewardsView(r.view), goods(r.goods), moveWord1(marquee), link(c)
{
    showMatch = hostButton(view.ImgShowMatch);
    showSort = hostButton(view.ImgShowSort);
    matchListName = hostButton(view.ImgMatchListName);
    matchZoom.leaving = [this] { return state.isLeaving; };
    sortZoom.leaving = [this] { return state.isLeaving; };
    // The tournament ticker, unless the table has given the marquee its control already.
    if (!moveWord1.content())
        moveWord1.setContent(new MoveWord(link.platform.waits));
    wireMatchControls(*this);
}

void initMatchData(Tournament& t)
{
    TournamentState& s = t.state;
    TournamentState fresh;
    // What a new login keeps.
    fresh.CurMatchName = s.CurMatchName;
    fresh.lastShowMatch = s.lastShowMatch;
    fresh.lastShowSort = s.lastShowSort;
    fresh.isLeaving = s.isLeaving;
    fresh.G_MatchType = s.G_MatchType;
    fresh.G_MatchID = s.G_MatchID;
    fresh.MatchRoster = s.MatchRoster;
    fresh.roombase = s.roombase;
    fresh.RoomChipCount = s.RoomChipCount;
    fresh.RoomChipTable = std::move(s.RoomChipTable);
    // A transfer still running belongs to the old login: its completion counts for nothing.
    fresh.downloadGeneration = s.downloadGeneration + 1;
    s = std::move(fresh);

    t.goods.GoodsInventory.assign(1, GoodsStack{});
    t.goods.GoodsBag.assign(1, GoodsStack{});
}

void MsgDecode_47(Tournament& t, const Message& m)
{
    TournamentState& s = t.state;
    // The keep-alive stops only at a match table.
    if (s.G_MatchType >= 2)
        t.link.pump.TimerKeepAlive.setEnabled(false);
    const std::int32_t number = static_cast<std::int32_t>(matchULong(m.raw, 16).value_or(0));
    // Three entries fit the roster.
    const std::uint32_t n = std::min<std::uint32_t>(matchULong(m.raw, 24).value_or(0), 3);
    for (std::uint32_t k = 0; k < n; ++k) {
        const int p = 28 + 28 * static_cast<int>(k);
        RosterEntry& e = s.MatchRoster[k];
        e.Name = UserName::fromBlock(m.raw.data() + p, 16);
        e.Score = matchSignedLong(m.raw, p + 20).value_or(0);
        e.Place = matchSignedLong(m.raw, p + 24).value_or(0);
    }
    t.view.lbl_matchinfo(2).setCaption(QString::number(number));
    // The seat records wait for the next user details.
    for (int i = 0; i < 3; ++i)
        t.link.transport.SeatNames[static_cast<std::size_t>(i)].clear();
    if (t.hooks.clearSeats)
        t.hooks.clearSeats();
}

void ShowMainFormByMatchType(Tournament& t)
{
    const bool match = t.state.G_MatchType > 1;
    // The bottom strip: the prize pool at an ordinary table, the match information at a
    // match table.
    t.rewardsView.Pic_prize->setVisible(!match);
    if (match)
        t.view.pic_matchinfo->move(105, 654);
    t.view.pic_matchinfo->setVisible(match);
    for (int i = 0; i < 3; ++i) {
        t.view.lbl_score(i).setVisible(match);
        t.view.lbl_sort(i).setVisible(match);
        t.tableView.Cash(i).setVisible(!match);
        t.tableView.Level(i).setVisible(!match);
    }
    if (!match) {
        t.view.lbl_matchtime->setCaption(QString());
        t.view.lbl_matchtime->hide();
    }
}

std::vector<RoomChipEntry> RoomChipEntries(const TournamentState& s)
{
    std::vector<RoomChipEntry> entries;
    for (int i = 1; i <= s.RoomChipCount && i < static_cast<int>(s.RoomChipTable.size()); ++i)
        entries.push_back({s.RoomChipTable[static_cast<std::size_t>(i)].Name,
                           s.RoomChipTable[static_cast<std::size_t>(i)].Value});
    return entries;
}

} // namespace cpq

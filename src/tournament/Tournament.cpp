#include "tournament/Tournament.h"


namespace cpq {

void initMatchData(Tournament& t)
{
    const std::int16_t type = t.state.G_MatchType;
    t.state = TournamentState{};
    t.state.G_MatchType = type; // start-up sets it itself right after
}

void MsgDecode_47(Tournament& t, const Message&)
{
    t.link.pump.TimerKeepAlive.setEnabled(false);
}

void MatchMsgDecode(Tournament&, const Message&) {}

std::int16_t GetMatchTypeById(const TournamentState&, std::int32_t)
{
    return 1; // no match definitions are kept yet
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

} // namespace cpq

#include "tournament/Tournament.h"

#include "shell/Client.h"
#include "shell/MainForm.h"

namespace cpq {

void initMatchData(Client& c)
{
    const std::int16_t type = c.tournament.G_MatchType;
    c.tournament = TournamentState{};
    c.tournament.G_MatchType = type; // start-up sets it itself right after
}

std::int16_t GetMatchTypeById(const TournamentState&, std::int32_t)
{
    return 1; // no match definitions are kept yet
}

void ShowMainFormByMatchType(Client& c)
{
    MainForm* f = c.form;
    if (!f)
        return;
    const bool match = c.tournament.G_MatchType > 1;
    // The bottom strip: the prize pool at an ordinary table, the match information at a
    // match table.
    f->Pic_prize->setVisible(!match);
    if (match)
        f->pic_matchinfo->move(105, 654);
    f->pic_matchinfo->setVisible(match);
    for (int i = 0; i < 3; ++i) {
        f->lbl_score(i).setVisible(match);
        f->lbl_sort(i).setVisible(match);
        f->Cash(i).setVisible(!match);
        f->Level(i).setVisible(!match);
    }
    if (!match) {
        f->lbl_matchtime->setCaption(QString());
        f->lbl_matchtime->hide();
    }
}

} // namespace cpq

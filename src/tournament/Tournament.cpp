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
    f->ImgShowMatch->setVisible(match);
    f->ImgShowSort->setVisible(match);
    f->ImgOpenMatchBtn->setVisible(match);
    if (!match) {
        f->Pic_matchDetail->hide();
        f->Pic_sortDetail->hide();
        f->lbl_matchtime->hide();
    }
}

} // namespace cpq

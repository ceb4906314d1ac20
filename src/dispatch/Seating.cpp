/*
 * Fills the seat panels, the wealth labels and the score and hero windows from parsed user
 * details, and passes users on to the props plug-in. The functions read and write the dispatcher's
 * table, results, tournament, plug-in and dispatch states. UpdateSeatPanel and show_detailinfo
 * both end by recording each shown seat in HistoryPlayers. Plug-in notices go through setUserinfo;
 * a refusal there exits the plug-in and sets PropState to -1, the same state PropGate sets when
 * props go off. RunSeatDraw picks the voice folder and draws every position's voice through the
 * platform's random source.
 */
#include "dispatch/Seating.h"

#include "dispatch/SeatRules.h"
#include "dispatch/TurnPrompt.h"
#include "media/PictureLoad.h"
#include "media/Utility.h"
#include "platform/Error.h"
#include "plugin/PropHost.h"
#include "protocol/Blocks.h"

#include <QColor>

namespace cpq {
namespace {

// A missing hook gives scale 1, so the label is placed at unscaled offsets.
double scaleX(const Dispatcher& d) { return d.hooks.scaleX ? d.hooks.scaleX() : 1.0; }
double scaleY(const Dispatcher& d) { return d.hooks.scaleY ? d.hooks.scaleY() : 1.0; }

int avatarPicture(const Dispatcher& d, int index) { return at(d.resourceIds.TouPicIds, index); }

// For example, tag "A" and name "Bo" give "[A] Bo".
QString nameCaption(const UserDetail& u) { return QStringLiteral("[") + u.tag + QStringLiteral("] ") + u.username.text(); }

QString coinCaption(const UserDetail& u) { return decimalText(u.gold) + QStringLiteral("金币"); }

// The seat bit that the plug-in is given for a position: the record's own, or 2^pos before
// the seats are known.
std::int16_t pluginSeatBit(const PlayerRecord& p, int pos)
{
    // A seat of 0 means the seats are not yet known.
    return p.seat != 0 ? static_cast<std::int16_t>(p.seat) : PowerOfTwo(static_cast<short>(pos));
}

// The plug-in's SetUserinfo for a user; the plug-in gets copies of everything. A refusal
// ends the plug-in's work for the table.
void setUserinfo(Dispatcher& d, const UserDetail& u, const PlayerRecord& p, std::int16_t seatBit, int pos)
{
    PluginState& ps = d.plugin.state;
    // A missing SetUserinfo callback counts as accepted.
    const bool accepted = !ps.SetUserinfo || ps.SetUserinfo(u.username, p.name, seatBit, static_cast<std::int16_t>(pos),
                                                            u.viptier != 0, u.sex, u.tag, u.avatar);
    if (!accepted) {
        // A score sheet still waiting for the plug-in is shown now, so the table goes on.
        ExitPropPlugin(d.plugin, 0, true);
        // OnToPlugin forwards messages only while PropState is above 0, so -1 stops all forwarding
        // to the plug-in.
        ps.PropState = -1;
    }
}

// The name and avatar the score sheet and the history file show for a position.
void setHistoryPlayer(Dispatcher& d, int pos, const UserDetail& u, int avatar)
{
    HistoryPlayer& h = at(d.results.HistoryPlayers, pos);
    // The avatar index is stored as text, for example "12".
    h.PicIndex = QString::number(avatar);
    h.name = u.username;
}

void recState(Dispatcher& d, int pos)
{
    if (d.plugin.state.rec_state)
        d.plugin.state.rec_state(2, true, static_cast<std::int16_t>(pos));
}

} // namespace

void ShowRosterLabels(Dispatcher& d, int pos)
{
    const UserName& name = at(d.table.state.custom, pos).name;
    if (name.isEmpty())
        return; // an empty roster names nobody
    // The first roster entry with the same name wins. With no match, the labels keep their old
    // captions.
    for (const RosterEntry& e : d.tournament.state.MatchRoster) {
        if (e.Name == name) {
            d.tournament.view.lbl_score(pos).setCaption(QString::number(e.Score));
            d.tournament.view.lbl_sort(pos).setCaption(QString::number(e.Place));
            return;
        }
    }
}

void UpdateSeatPanel(Dispatcher& d, int pos)
{
    TableView& v = d.table.view;
    TableState& t = d.table.state;
    const UserDetail& u = at(t.Detail, pos);
    // One index drives the score window's tag, the seat picture and the hero picture, so all three
    // show the same avatar.
    const int index = avatarIndex(u.avatar);

    d.results.windows.Score().Tou(pos).tag = QString::number(index);
    LoadResGif(avatarPicture(d, index), PictureResourceType, v.Tou(pos));
    // OR-ing with 0xFF000000 makes the colour opaque; a level outside 0..6 keeps the label's
    // current colour.
    if (const auto colour = vipNameColour(u.viplevel))
        v.Nid(pos).setForeColor(QColor::fromRgb(0xFF000000u | *colour));
    // The badge picture is 906 + 4 * level; for example level 3 loads 918.
    if (u.viplevel >= 1 && u.viplevel <= 6) {
        v.img_vip(pos).show();
        LoadResGif(906 + 4 * u.viplevel, PictureResourceType, v.img_vip(pos));
        // The badge animation restarts at frame 1. Nothing here turns isVipAnimOn off.
        at(t.VipAnimTicks, pos) = 0;
        at(t.VipAnimFrame, pos) = 1;
        t.isVipAnimOn = true;
    } else {
        v.img_vip(pos).hide();
        at(t.VipAnimTicks, pos) = 0;
    }
    v.Nid(pos).setCaption(nameCaption(u));
    v.Cash(pos).setCaption(coinCaption(u));
    v.Level(pos).setCaption(u.title);
    HeroWindow& hero = d.results.windows.Hero();
    hero.ID(pos).setCaption(u.username.text());
    LoadResGif(avatarPicture(d, index), PictureResourceType, hero.Tou(pos));
    setHistoryPlayer(d, pos, u, index);
}

void ShowWealthLabels(Dispatcher& d, const Packet& raw, int pos)
{
    TableView& v = d.table.view;
    DispatchState& s = d.state;
    // Reads bytes 234..237 of the block, the default offset.
    s.isWealthMutiple = wealthMultiplier(raw);
    // Byte 238 alone decides lbfont(0), even when the multiplier turns out to be 0.
    v.lbfont(0).setVisible(blocks::u8(raw, 238) != 0);
    // A zero leaves SeatWealthMultipliers as it was, so an earlier seat's value stays in the
    // array.
    if (s.isWealthMutiple == 0) {
        v.Imgwealth->hide();
        v.lbwealth->hide();
        return;
    }
    v.lbfont(1).show();
    v.lbfont(2).show();
    at(s.SeatWealthMultipliers, pos) = s.isWealthMutiple;
    // The caption shows what MinPositive gives over all the seats' multipliers, not this record's
    // own value.
    const std::int32_t shown = MinPositive(s.SeatWealthMultipliers);
    v.lbwealth->setCaption(QString::number(shown));
    // The place depends on the shown value, so the font can change as seats arrive.
    const WealthLabelPlace place = wealthLabelPlace(shown, scaleX(d), scaleY(d), v.Imgwealth->left(), v.Imgwealth->top());
    v.lbwealth->setFontSize(place.fontSize);
    v.lbwealth->move(place.left, place.top);
    v.Imgwealth->show();
    v.lbwealth->show();
    v.lbwealth->bringToFront();
}

void ShowOwnWealthLabels(Dispatcher& d, const Packet& raw)
{
    TableView& v = d.table.view;
    DispatchState& s = d.state;
    s.isWealthMutiple = wealthMultiplier(raw);
    if (s.isWealthMutiple == 0) {
        v.lbwealth->hide();
        v.Imgwealth->hide();
        return;
    }
    // Index 0 is the own seat. Unlike ShowWealthLabels, this version leaves lbfont and the label's
    // place and font untouched.
    s.SeatWealthMultipliers[0] = s.isWealthMutiple;
    v.lbwealth->setCaption(QString::number(MinPositive(s.SeatWealthMultipliers)));
    v.lbwealth->show();
    v.Imgwealth->show();
}

void PropGate(Dispatcher& d, const Packet& raw)
{
    PluginState& ps = d.plugin.state;
    // Props stay on only when byte 255 is 0 and the switch is 1. Every other case falls through to
    // the exit.
    if (blocks::u8(raw, 255) == 0 && ps.Prop_swicth == 1) {
        // A plug-in that is already running (above 0) or stopped (-1) is not started again.
        if (ps.PropState == 0)
            InitPropPlugin(d.plugin);
        return;
    }
    // A running plug-in is told to stop before props go off for the table; a score sheet
    // still waiting for it is shown now.
    ExitPropPlugin(d.plugin, 0, true);
    ps.PropState = -1;
}

void PropPositionNotice(Dispatcher& d)
{
    if (!d.plugin.state.isPropObjSet)
        return;
    // Positions 1 and 2 are the two opponents; position 0 is not sent.
    recState(d, 1);
    recState(d, 2);
}

void PropUserNotice(Dispatcher& d, int pos)
{
    const UserDetail& u = at(d.table.state.Detail, pos);
    // A user whose gold is not above 0 is not announced to the plug-in.
    if (!d.plugin.state.isPropObjSet || !(u.gold > 0))
        return;
    const PlayerRecord& p = at(d.table.state.custom, pos);
    setUserinfo(d, u, p, pluginSeatBit(p, pos), pos);
    recState(d, pos);
}

void PropOwnUserNotice(Dispatcher& d)
{
    const UserDetail& u = d.table.state.Detail[0];
    if (!d.plugin.state.isPropObjSet || !(u.gold > 0))
        return;
    const PlayerRecord& p = d.table.state.custom[0];
    // The own record's seat goes through as it stands, even 0, with no 2^pos substitute.
    setUserinfo(d, u, p, p.seat, 0);
    // The own avatar is hidden and disabled once the plug-in has the own user.
    d.table.view.Tou(0).hide();
    d.table.view.Tou(0).setEnabled(false);
}

void RunSeatDraw(Dispatcher& d)
{
    DispatchState& s = d.state;
    // Counting stops and the count is set to 4.
    s.isSeatInfoCounting = false;
    s.SeatInfoCount = 4;
    if (d.hooks.showSeatDraw)
        d.hooks.showSeatDraw(BitIndex(d.table.state.custom[0].seat));
    s.AnNiuLocked[5] = false;
    s.AnNiuLocked[6] = false;
    // Without a platform folder, VoiceDir keeps its previous path.
    if (d.platform.folder)
        d.sound.VoiceDir = VoiceFolderPath(*d.platform.folder, s.isSecondEdition ? VoiceFolder::DialectSecondEdition
                                                                                  : VoiceFolder::Dialect);
    IRandom* random = d.platform.random;
    // With no random source every draw is 0.0, so each player takes the lowest free slot.
    drawVoices(d.table.state.Detail, s.WomanVoiceUsed, s.ManVoiceUsed, s.VoiceSubCodes,
               [random] { return random ? random->next() : 0.0; });
}

void show_detailinfo(Dispatcher& d)
{
    TableState& t = d.table.state;
    std::array<Packet, 3>& kept = d.state.SpectatorUserInfo;
    std::array<UserDetail, 3> found;
    // All three kept blocks are parsed, including empty ones.
    for (std::size_t i = 0; i < 3; ++i)
        ParseUserDetail(found[i], kept[i]);

    int watched = -1;
    // The watched player is the first block whose userid equals Detail[0]'s.
    for (int i = 0; i < 3 && watched < 0; ++i)
        if (found[static_cast<std::size_t>(i)].userid == t.Detail[0].userid)
            watched = i;
    if (watched >= 0) {
        const auto w = static_cast<std::size_t>(watched);
        // Only the low four bits of the seat byte are kept.
        t.custom[0].seat = static_cast<std::uint8_t>(kept[w][packet::Seat] & 0x0F);
        t.custom[0].name = found[w].loginname;
        if (d.table.view.img_zhuang)
            d.table.view.img_zhuang->show();
        t.Detail[0] = found[w];

        const std::uint8_t own = t.custom[0].seat;
        // Unless the own seat is exactly one of the bits 1, 2 or 4, no other block is placed.
        const bool ownIsSeat = own == 1 || own == 2 || own == 4;
        for (std::size_t j = 0; j < 3; ++j) {
            // The mask is written back into the kept blocks themselves.
            kept[j][packet::Seat] &= 0x0F;
            const std::uint8_t b = kept[j][packet::Seat];
            // The own block, and any block whose seat is not a single seat bit, is skipped.
            if (!ownIsSeat || b == own || (b != 1 && b != 2 && b != 4))
                continue;
            // The position is the seat's place counted from the own seat.
            const int pos = RelativePosition(own, b);
            at(t.custom, pos).seat = b;
            at(t.custom, pos).name = found[j].loginname;
            at(t.Detail, pos) = found[j];
        }
    }

    // All three panels are redrawn even when no watched player was found; Detail then keeps its
    // earlier records.
    for (int k = 0; k < 3; ++k) {
        const UserDetail& u = at(t.Detail, k);
        const int index = avatarIndex(u.avatar);
        const int picture = avatarPicture(d, index);
        LoadResGif(picture, PictureResourceType, d.table.view.Tou(k));
        d.table.view.Nid(k).setCaption(nameCaption(u));
        d.table.view.Cash(k).setCaption(coinCaption(u));
        d.table.view.Level(k).setCaption(u.title);
        ScoreWindow& score = d.results.windows.Score();
        HeroWindow& hero = d.results.windows.Hero();
        score.ID(k).setCaption(u.username.text());
        LoadResGif(picture, PictureResourceType, score.Tou(k));
        hero.ID(k).setCaption(u.username.text());
        LoadResGif(picture, PictureResourceType, hero.Tou(k));
        // The score sheet and the history file take the seat's name and avatar from here.
        setHistoryPlayer(d, k, u, index);
    }
}

} // namespace cpq

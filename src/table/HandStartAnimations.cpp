#include "table/HandStartAnimations.h"

#include "connection/Connection.h"
#include "connection/Lobby.h"
#include "controls/Animation.h"
#include "media/Sound.h"
#include "media/Utility.h"
#include "platform/Error.h"
#include "table/Table.h"
#include "table/TilePictures.h"

#include <cmath>

namespace cpq {
namespace {

void playSound(Table& t, int file)
{
    if (t.sound.isSoundOn)
        PlayVoice(t.sound, t.platform.sound, SoundFilePath(t.sound, file), false);
}

// A blocking wait: the table is painted first, or what was just placed is never seen.
void sleepShown(Table& t, float seconds)
{
    Table::run(t.hooks.paintTable);
    SleepSeconds(*t.platform.waits, seconds);
}

// A whole number 0 .. n - 1 from the random seam (the classic Int(Rnd * n)).
int rnd(Table& t, int n) { return std::clamp(static_cast<int>(std::floor(t.platform.random->next() * n)), 0, n - 1); }

} // namespace

void ShowSeatDraw(Table& t, int wind)
{
    playSound(t, SoundDraw);
    TableState& s = t.state;
    const double w = s.TileWidth[0], h = s.TileHeight[0];
    const QSizeF pic = t.pic1Size();
    const double x0 = std::nearbyint(pic.width() / 2 - 2 * w);
    const double y0 = std::nearbyint(pic.height() / 2 - h);
    for (int i = 0; i < 4; ++i) {
        kit::ImageItem& img = t.view.MJ_Image(i);
        img.setGeometry(x0 + i * w, y0, w, h);
        SetTilePicture(t, i, 7);
        img.show();
    }
    sleepShown(t, 0.5f);
    SetTilePicture(t, rnd(t, 4), 147 - wind);
    sleepShown(t, 0.5f);
    for (int i = 0; i < 4; ++i)
        t.view.MJ_Image(i).hide();
}

void ShowWallBuilding(Table& t)
{
    try {
        playSound(t, SoundShuffle);
        auto img = [&](int i) -> kit::ImageItem& { return t.view.MJ_Image(i); };
        // The first stack of each side with its lying back.
        const int firsts[8][2] = {{1, 8}, {0, 8}, {23, 44}, {22, 44}, {43, 80}, {42, 80}, {64, 116}, {65, 116}};
        for (const auto& f : firsts) {
            SetTilePicture(t, f[0], f[1]);
            img(f[0]).show();
        }
        auto copy = [&](int to, int from) {
            img(to).setPicture(img(from).picture());
            img(to).show();
        };
        for (int i = 1; i <= 9; ++i) {
            copy(2 * i + 1, 1);
            copy(2 * i, 0);
            copy(2 * i + 23, 23);
            copy(2 * i + 22, 22);
            copy(2 * i + 43, 43);
            copy(2 * i + 42, 42);
            copy(2 * i + 64, 64);
            copy(2 * i + 65, 65);
            DelaySeconds(*t.platform.clock, *t.platform.waits, 0.01f);
        }
        // The eleventh stacks of the bottom and top sides.
        copy(21, 1);
        copy(20, 0);
        copy(63, 43);
        copy(62, 42);
        DelaySeconds(*t.platform.clock, *t.platform.waits, 0.01f);
        PostToLobby(t.link, WM_GAME_HAND_START);
        t.state.isHandShown.fill(0);
        t.state.isShowHandMode = false;
        Table::run(t.hooks.wallBuilt);
        t.view.hp_Image->hide();
    } catch (const InternalError&) {
        // The table's own error end: a failure to whoever watches the process, and a lobby
        // window that is gone does not turn it into a success.
        RestoreLobbyBeforeErrorEnd(t.link);
        t.platform.process->end(ExitOnError);
    }
}

void ShowDice(Table& t, int first, std::array<std::int16_t, 4>& dice)
{
    kit::ImageItem& d0 = t.view.Sai_Image(0);
    kit::ImageItem& d1 = t.view.Sai_Image(1);
    const double sx = t.scaleX(), sy = t.scaleY();
    auto place = [&] {
        d0.move(400 * sx, 344 * sy);
        d1.move(560 * sx, 344 * sy);
        d0.show();
        d1.show();
    };
    auto roll = [&](int a, int b) {
        const int n = rnd(t, 5) + 20;
        for (int j = 0; j <= n; ++j) {
            d0.setPicture(t.view.SZ_Image(rnd(t, 10) + 6).picture());
            d1.setPicture(t.view.SZ_Image(rnd(t, 10) + 6).picture());
            if (j == n) {
                d0.setPicture(t.view.SZ_Image(a - 1).picture());
                d1.setPicture(t.view.SZ_Image(b - 1).picture());
            }
            DelaySeconds(*t.platform.clock, *t.platform.waits, 0.002f);
        }
        sleepShown(t, 0.6f);
        d0.hide();
        d1.hide();
    };
    // A die outside 1..6 has no face: it shows 1, and the caller reads 1.
    dice[0] = static_cast<std::int16_t>(dieFace(dice[0]));
    dice[1] = static_cast<std::int16_t>(dieFace(dice[1]));
    playSound(t, SoundDice);
    place();
    roll(dice[0], dice[1]);
    if (first < 4) {
        sleepShown(t, 0.6f);
        playSound(t, SoundDice);
        place();
        dice[2] = static_cast<std::int16_t>(dieFace(dice[2]));
        dice[3] = static_cast<std::int16_t>(dieFace(dice[3]));
        roll(dice[2], dice[3]);
    }
}

void TimerShuffle_Timer(kit::LabelItem& LblShuffle, const std::array<QString, 4>& captions, std::int16_t& index)
{
    LblShuffle.setCaption(at(captions, index));
    if (++index > 3)
        index = 0;
}

void Timer_ani_Timer(Animation& a) { a.Render(); }

} // namespace cpq

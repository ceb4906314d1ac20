#pragma once
// The resource-id tables: which numbered picture each table entry shows. Filled once at
// start-up by InitResourceIds, after the screen scale is known, and read everywhere a
// picture is put on a control (always through checked access: `at(ids.TilePicIds, i)`).
#include <array>

namespace cpq {

struct ResourceIds {
    // Button-bar pictures: 101..120 at full scale, 101, 102, 381..398 on small screens.
    std::array<int, 20> AnNiuPicIds{};
    // Tile faces and backs: entry view*36 + suitIndex*9 + rank-1 is 201 + that entry;
    // the honours slots of ranks 8 and 9 hold the two tile backs of each view.
    std::array<int, 180> TilePicIds{};
    // Claim buttons: 141 + i.
    std::array<int, 18> OperationPicIds{};
    // Dice: the six faces 161..166, then ten rolling frames 167..176.
    std::array<int, 16> DicePicIds{};
    // Claim effect pictures: 940 + i.
    std::array<int, 10> ClaimEffectPicIds{};
    // Notice pictures: 411 + i.
    std::array<int, 5> NoticePicIds{};
    // Seat avatars: 191..200, then 401..410.
    std::array<int, 20> TouPicIds{};
    // Dialog buttons (OK, cancel, switch off/on, dialect, Mandarin): 130 + i.
    std::array<int, 8> SettingsPicIds{};
    // Small icons: 416 + i.
    std::array<int, 6> IconPicIds{};
};

// Table index of a tile face: view (0..4) * 36 + suit index (0..3) * 9 + rank (1..9) - 1.
constexpr int tileTableIndex(int view, int suitIndex, int rank)
{
    return view * 36 + suitIndex * 9 + rank - 1;
}

// Fills every table. `scaleX` is the horizontal layout factor; anything other than
// exactly 1.0 selects the small button-bar pictures.
void InitResourceIds(ResourceIds& ids, double scaleX);

} // namespace cpq

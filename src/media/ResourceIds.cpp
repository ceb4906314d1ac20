/*
 * Fills every resource-id table with runs of consecutive picture numbers, each from its own base;
 * the button bar and seat avatars split their runs.
 */
#include "media/ResourceIds.h"

namespace cpq {

void InitResourceIds(ResourceIds& ids, double scaleX)
{
    for (int i = 0; i < 20; ++i) {
        // Any scale but exactly 1.0 moves entries 2..19 to 381..398; the first two stay 101 and
        // 102.
        if (scaleX == 1.0 || i < 2)
            ids.AnNiuPicIds[i] = 101 + i;
        else
            ids.AnNiuPicIds[i] = 379 + i;
    }
    for (int i = 0; i < 180; ++i)
        ids.TilePicIds[i] = 201 + i;
    for (int i = 0; i < 18; ++i)
        ids.OperationPicIds[i] = 141 + i;
    for (int i = 0; i < 16; ++i)
        ids.DicePicIds[i] = 161 + i;
    for (int i = 0; i < 10; ++i)
        ids.ClaimEffectPicIds[i] = 940 + i;
    for (int i = 0; i < 5; ++i)
        ids.NoticePicIds[i] = 411 + i;
    for (int i = 0; i < 20; ++i)
        ids.TouPicIds[i] = i < 10 ? 191 + i : 391 + i;
    for (int i = 0; i < 8; ++i)
        ids.SettingsPicIds[i] = 130 + i;
    for (int i = 0; i < 6; ++i)
        ids.IconPicIds[i] = 416 + i;
}

} // namespace cpq

/*
 * Tests InitResourceIds, which fills a ResourceIds with picture ids for a given horizontal scale,
 * and the checked reader at. The button bar table changes with the scale. The sampled entries of
 * the other tables hold the same ids at 1.0 and 0.8.
 */
#include "media/ResourceIds.h"
#include "platform/Error.h"

#include <gtest/gtest.h>

using namespace cpq;

TEST(ResourceIds, ButtonBarPicturesFollowTheHorizontalScale)
{
    ResourceIds full, small;
    InitResourceIds(full, 1.0);
    InitResourceIds(small, 0.8);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(full.AnNiuPicIds[i], 101 + i) << i;
        // Below full scale the first two entries keep 101 and 102, and the rest move: index 2
        // gives 379 + 2 = 381.
        EXPECT_EQ(small.AnNiuPicIds[i], i < 2 ? 101 + i : 379 + i) << i;
    }
    EXPECT_EQ(small.AnNiuPicIds[2], 381);
    EXPECT_EQ(small.AnNiuPicIds[19], 398);

    // Only exactly 1.0 counts as full scale.
    ResourceIds almost;
    // 0.99999 already gets the reduced ids.
    InitResourceIds(almost, 0.99999);
    EXPECT_EQ(almost.AnNiuPicIds[2], 381);
}

TEST(ResourceIds, TablesHoldTheirIdsAtEitherScale)
{
    for (double scale : {1.0, 0.8}) {
        ResourceIds ids;
        InitResourceIds(ids, scale);
        struct Case {
            const char* what;
            int got;
            int want;
        };
        // tileTableIndex(4, 3, 9) must reach id 380, as slot 179 does. Avatar ids jump at index
        // 10, from 200 to 401.
        const Case cases[] = {
            {"own-hand east wind", ids.TilePicIds[144], 345},
            {"own-hand nine dots", ids.TilePicIds[179], 380},
            {"tile back of view 0", ids.TilePicIds[7], 208},
            {"first tile", ids.TilePicIds[0], 201},
            {"formula", ids.TilePicIds[tileTableIndex(4, 3, 9)], 380},
            {"last avatar below 10", ids.TouPicIds[9], 200},
            {"first avatar from 10", ids.TouPicIds[10], 401},
            {"last avatar", ids.TouPicIds[19], 410},
            {"first avatar", ids.TouPicIds[0], 191},
            {"claim button 0", ids.OperationPicIds[0], 141},
            {"claim button 17", ids.OperationPicIds[17], 158},
            {"dice face 0", ids.DicePicIds[0], 161},
            {"dice frame 15", ids.DicePicIds[15], 176},
            {"claim effect 9", ids.ClaimEffectPicIds[9], 949},
            {"notice 4", ids.NoticePicIds[4], 415},
            {"settings 0", ids.SettingsPicIds[0], 130},
            {"settings 7", ids.SettingsPicIds[7], 137},
            {"icon 5", ids.IconPicIds[5], 421},
        };
        for (const Case& c : cases)
            EXPECT_EQ(c.got, c.want) << c.what << " at scale " << scale;
    }
}

TEST(ResourceIds, ReadsAreChecked)
{
    ResourceIds ids;
    InitResourceIds(ids, 1.0);
    EXPECT_EQ(at(ids.TilePicIds, 179), 380);
    // Index 180 throws InternalError, while 179 reads normally.
    EXPECT_THROW(at(ids.TilePicIds, 180), InternalError);
}

#pragma once
// The table's controls on the main window: the tiles, the claim buttons, the dice, the turn
// countdown, the piao and show-hand marks, and the seat panels with their avatars.
//
// The main window creates them from its window description (in its stacking order) and
// gives this view to the subsystem that owns them.
#include "platform/kit/Kit.h"
#include "platform/Timer.h"

namespace cpq {

struct TableView {
    using ImageItem = kit::ImageItem;
    using LabelItem = kit::LabelItem;
    using PictureBox = kit::PictureBox;
    using TextBox = kit::TextBox;
    using ListBox = kit::ListBox;
    using HostBox = kit::HostBox;
    template <typename T>
    using ControlArray = kit::ControlArray<T>;

    ControlArray<ImageItem> Img_An{"Img_An"};
    ImageItem* img_zhuang = nullptr;
    ImageItem* Time_Img = nullptr;
    ControlArray<ImageItem> Chi{"Chi"};
    ControlArray<ImageItem> Gang{"Gang"};
    ImageItem* img_tip = nullptr;
    ImageItem* imgBeishu = nullptr;
    ImageItem* imgNoPiao = nullptr;
    ImageItem* imgPiao = nullptr;
    ControlArray<ImageItem> imgsezi{"imgsezi"};
    ControlArray<ImageItem> imgTing{"imgTing"};
    ControlArray<ImageItem> MJ_Image{"MJ_Image"};
    ControlArray<ImageItem> OK{"OK"};
    ControlArray<ImageItem> Operation{"Operation"};
    ControlArray<ImageItem> Piaoimg{"Piaoimg"};
    ImageItem* Picture_ani1 = nullptr;
    ImageItem* Picture_ani2 = nullptr;
    ImageItem* Picture_ani3 = nullptr;
    ControlArray<ImageItem> Sai_Image{"Sai_Image"};
    // Dice pictures never shown themselves: faces 1..6 in 0..5, the rolling frames in 6..15.
    ControlArray<ImageItem> SZ_Image{"SZ_Image"};
    ImageItem* hp_Image = nullptr;
    ControlArray<ImageItem> Tou{"Tou"};
    ControlArray<LabelItem> Cash{"Cash"};
    ControlArray<LabelItem> lbfont{"lbfont"};
    LabelItem* lblDifen = nullptr;
    LabelItem* lbwealth = nullptr;
    ImageItem* Imgwealth = nullptr;
    LabelItem* lbZhuang = nullptr;
    ControlArray<LabelItem> Level{"Level"};
    ControlArray<LabelItem> Nid{"Nid"};
    LabelItem* Number = nullptr;
    ControlArray<ImageItem> img_vip{"img_vip"};
    Timer Timer_ani;
};

} // namespace cpq

#pragma once
// The prize, chip, cigarette and jade controls on the main window: the prize strip, the buy
// panel, the jade-task panel and their animations.
//
// The main window creates them from its window description (in its stacking order) and
// gives this view to the subsystem that owns them.
#include "platform/kit/Kit.h"

namespace cpq {

struct RewardsView {
    using ImageItem = kit::ImageItem;
    using LabelItem = kit::LabelItem;
    using PictureBox = kit::PictureBox;
    using TextBox = kit::TextBox;
    using ListBox = kit::ListBox;
    using HostBox = kit::HostBox;
    template <typename T>
    using ControlArray = kit::ControlArray<T>;

    ImageItem* bt_prizesort = nullptr;
    ImageItem* ImgJadeExch = nullptr;
    ImageItem* ImgJadeTask = nullptr;
    HostBox* APNG_Jadefinish = nullptr;
    HostBox* APNG_JadeKuang = nullptr;
    ControlArray<HostBox> APNG_JadeNum{"APNG_JadeNum"};
    HostBox* APNG_prize = nullptr;
    ControlArray<HostBox> APNG_prizenum{"APNG_prizenum"};
    PictureBox* Pic_buy = nullptr;
    PictureBox* Pic_chipinfo = nullptr;
    PictureBox* Pic_Jadetask = nullptr;
    PictureBox* Pic_prize = nullptr;
    PictureBox* Pic_prizesort = nullptr;
    ImageItem* Img_add_bt = nullptr;
    ImageItem* Img_buy_bt = nullptr;
    ImageItem* Img_chip_bt = nullptr;
    ImageItem* Img_reduce_bt = nullptr;
    ImageItem* Img_yan = nullptr;
    LabelItem* Lb_mysmoke = nullptr;
    ControlArray<LabelItem> Lb_prize{"Lb_prize"};
    TextBox* Txt_chip = nullptr;
    ImageItem* Img_buy_add_bt = nullptr;
    ImageItem* Img_buy_buy_bt = nullptr;
    ImageItem* Img_buy_close_bt = nullptr;
    ImageItem* Img_buy_reduce_bt = nullptr;
    ControlArray<ImageItem> img_chzhi{"img_chzhi"}; // elements 1 and 2, no element 0
    LabelItem* Lb_buy_all = nullptr;
    LabelItem* Lb_buy_my = nullptr;
    TextBox* Txt_buy_num = nullptr;
    LabelItem* laJadetaskname = nullptr;
    LabelItem* LbJadedesk = nullptr;
    LabelItem* LbJadeprize = nullptr;
};

} // namespace cpq

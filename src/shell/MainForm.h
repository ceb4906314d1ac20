#pragma once
// The main window and every control on it, as the window description gives them before
// any code runs. Start-up code then sizes the window to the screen (applyScreenScaling)
// and lays the table out (LayoutTableControls, LayoutTablePanels).
//
// Controls are reached by their names; arrays of controls are called with their element
// number, e.g. `Nid(0)`. The window and the controls on it measure in twips; the table
// picture box `Pic1`, which covers the window, and most of its panels in pixels.
#include "platform/Timer.h"
#include "platform/kit/Kit.h"

namespace cpq {

using kit::ControlArray;
using kit::HostBox;
using kit::ImageItem;
using kit::LabelItem;
using kit::ListBox;
using kit::PictureBox;
using kit::TextBox;

class MainForm : public kit::Window {
public:
    MainForm();

    // --- Directly on the window (twips) ---
    ControlArray<ImageItem> ImgClose{"ImgClose"};
    ImageItem* ImgIcon = nullptr;
    ControlArray<ImageItem> ImgMin{"ImgMin"};
    LabelItem* LbMove = nullptr;
    LabelItem* lcaption = nullptr;
    PictureBox* Pic1 = nullptr;
    ControlArray<ImageItem> Res_Image{"Res_Image"};
    ImageItem* Skin = nullptr;
    ControlArray<ImageItem> SZ_Image{"SZ_Image"};

    // --- In the table picture box Pic1 (pixels) ---
    ControlArray<ImageItem> AnNiu{"AnNiu"};
    HostBox* APNG_Jadefinish = nullptr;
    HostBox* APNG_JadeKuang = nullptr;
    ControlArray<HostBox> APNG_JadeNum{"APNG_JadeNum"};
    HostBox* APNG_prize = nullptr;
    ControlArray<HostBox> APNG_prizenum{"APNG_prizenum"};
    ImageItem* Bank = nullptr;
    ImageItem* Bird = nullptr;
    ImageItem* bt_prizesort = nullptr;
    ControlArray<LabelItem> Cash{"Cash"};
    TextBox* Chat = nullptr;
    ControlArray<ImageItem> Chi{"Chi"};
    ControlArray<ImageItem> Gang{"Gang"};
    ImageItem* hp_Image = nullptr;
    ControlArray<ImageItem> Img_An{"Img_An"};
    ImageItem* img_tip = nullptr;
    ControlArray<ImageItem> img_vip{"img_vip"};
    ImageItem* img_zhuang = nullptr;
    ImageItem* imgAd2 = nullptr;
    ImageItem* imgBeishu = nullptr;
    ImageItem* imgDinglan = nullptr;
    ImageItem* ImgJadeExch = nullptr;
    ImageItem* ImgJadeTask = nullptr;
    ImageItem* imgLocation = nullptr;
    ImageItem* imgNoPiao = nullptr;
    ImageItem* ImgOpenMatchBtn = nullptr;
    ImageItem* imgPiao = nullptr;
    ControlArray<ImageItem> ImgProp{"ImgProp"};
    ControlArray<ImageItem> imgsezi{"imgsezi"};
    HostBox* ImgShowMatch = nullptr;
    HostBox* ImgShowSort = nullptr;
    ImageItem* ImgShuffle = nullptr;
    ControlArray<ImageItem> imgTing{"imgTing"};
    ImageItem* Imgwealth = nullptr;
    ImageItem* imgword1 = nullptr;
    ImageItem* imgword2 = nullptr;
    LabelItem* Label1 = nullptr;
    LabelItem* Lbchat = nullptr;
    ControlArray<LabelItem> lbfont{"lbfont"};
    LabelItem* lbl_matchtime = nullptr;
    ControlArray<LabelItem> lbl_score{"lbl_score"};
    ControlArray<LabelItem> lbl_sort{"lbl_sort"};
    LabelItem* lblDifen = nullptr;
    LabelItem* LblShuffle = nullptr;
    LabelItem* LbProp = nullptr;
    LabelItem* lbwealth = nullptr;
    LabelItem* lbZhuang = nullptr;
    ControlArray<LabelItem> Level{"Level"};
    LabelItem* Location = nullptr;
    ControlArray<ImageItem> MJ_Image{"MJ_Image"};
    HostBox* moveWord1 = nullptr;
    ControlArray<LabelItem> Nid{"Nid"};
    LabelItem* Number = nullptr;
    ControlArray<ImageItem> OK{"OK"};
    ControlArray<ImageItem> Operation{"Operation"};
    ControlArray<ImageItem> Piaoimg{"Piaoimg"};
    PictureBox* Pic2 = nullptr;
    PictureBox* Pic_buy = nullptr;
    PictureBox* Pic_chipinfo = nullptr;
    PictureBox* Pic_Jadetask = nullptr;
    PictureBox* Pic_matchDetail = nullptr;
    PictureBox* pic_matchinfo = nullptr;
    PictureBox* Pic_prize = nullptr;
    PictureBox* Pic_prizesort = nullptr;
    PictureBox* Pic_sortDetail = nullptr;
    PictureBox* Picture1 = nullptr;
    PictureBox* Picture2 = nullptr;
    ImageItem* Picture_ani1 = nullptr;
    ImageItem* Picture_ani2 = nullptr;
    ImageItem* Picture_ani3 = nullptr;
    ControlArray<ImageItem> Sai_Image{"Sai_Image"};
    ControlArray<ImageItem> Speak{"Speak"};
    ControlArray<ListBox> Sysmsg{"Sysmsg"};
    ImageItem* Time_Img = nullptr;
    ControlArray<ImageItem> Tou{"Tou"};
    ControlArray<ImageItem> tsSpeak{"tsSpeak"};
    ControlArray<HostBox> ucAni_BBQS{"ucAni_BBQS"};
    HostBox* WebBrowser1 = nullptr;
    HostBox* WebBrowser2 = nullptr;
    HostBox* WebBrowser3 = nullptr;
    ImageItem* Words = nullptr;

    // Timers, all created stopped. The pump `TimerBong` and `TimerKeepAlive` belong to the
    // transport's state (PumpState).
    Timer Timer_ani;
    Timer TimerChat{800};
    Timer TimerProp{50};
    Timer TimerShuffle{1000};

    // --- Pic_prize (twips) ---
    ImageItem* Img_add_bt = nullptr;
    ImageItem* Img_buy_bt = nullptr;
    ImageItem* Img_chip_bt = nullptr;
    ImageItem* Img_reduce_bt = nullptr;
    ImageItem* Img_yan = nullptr;
    LabelItem* Lb_mysmoke = nullptr;
    ControlArray<LabelItem> Lb_prize{"Lb_prize"};
    TextBox* Txt_chip = nullptr;

    // --- pic_matchinfo (pixels) ---
    ControlArray<LabelItem> lbl_matchinfo{"lbl_matchinfo"};

    // --- Pic_matchDetail (pixels) and LMatchShow inside it ---
    ControlArray<ImageItem> ImgCloseList{"ImgCloseList"};
    ControlArray<ImageItem> ImgDownpage{"ImgDownpage"};
    ControlArray<ImageItem> ImgMatch{"ImgMatch"};
    HostBox* ImgMatchListName = nullptr;
    ImageItem* ImgShowSign = nullptr;
    ImageItem* ImgSign = nullptr;
    ControlArray<ImageItem> ImgUppage{"ImgUppage"};
    ControlArray<LabelItem> LblMathLeft{"LblMathLeft"};
    ControlArray<LabelItem> LblMathName{"LblMathName"};
    ControlArray<LabelItem> LblMathNum{"LblMathNum"};
    ControlArray<LabelItem> LblMathStart{"LblMathStart"};
    LabelItem* LblNote = nullptr;
    ControlArray<LabelItem> LblPrizeInfo{"LblPrizeInfo"};
    LabelItem* LblPrizeTip = nullptr;
    LabelItem* LblServerTime = nullptr;
    ControlArray<LabelItem> LblShowInfo{"LblShowInfo"};
    LabelItem* LblShowLeftTime = nullptr;
    LabelItem* LblShowName = nullptr;
    ControlArray<LabelItem> LblShowPage{"LblShowPage"};
    ControlArray<LabelItem> LblShowTip{"LblShowTip"};
    PictureBox* LMatchShow = nullptr;
    ControlArray<LabelItem> LblInfoLMatch{"LblInfoLMatch"};

    // --- Pic_buy (pixels) ---
    ImageItem* Img_buy_add_bt = nullptr;
    ImageItem* Img_buy_buy_bt = nullptr;
    ImageItem* Img_buy_close_bt = nullptr;
    ImageItem* Img_buy_reduce_bt = nullptr;
    ControlArray<ImageItem> img_chzhi{"img_chzhi"}; // elements 1 and 2, no element 0
    LabelItem* Lb_buy_all = nullptr;
    LabelItem* Lb_buy_my = nullptr;
    TextBox* Txt_buy_num = nullptr;

    // --- Pic_sortDetail (pixels) ---
    ImageItem* ImgRefresh = nullptr;
    ControlArray<LabelItem> LblSortInfo{"LblSortInfo"};
    LabelItem* LblSortTime = nullptr;
    ListBox* ListSort = nullptr;

    // --- Pic_Jadetask (twips) ---
    LabelItem* laJadetaskname = nullptr;
    LabelItem* LbJadedesk = nullptr;
    LabelItem* LbJadeprize = nullptr;

private:
    void buildWindow();
    void buildTable();
    void buildPrizeStrip();
    void buildMatchPanels();
    void buildBuyPanel();
    void buildJadePanel();
};

} // namespace cpq

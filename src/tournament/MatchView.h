#pragma once
// The tournament's controls on the main window: the match buttons, the match information
// strip, the match list with its detail, and the ranking panel.
//
// The main window creates them from its window description (in its stacking order) and
// gives this view to the subsystem that owns them.
#include "platform/kit/Kit.h"

namespace cpq {

struct MatchView {
    using ImageItem = kit::ImageItem;
    using LabelItem = kit::LabelItem;
    using PictureBox = kit::PictureBox;
    using TextBox = kit::TextBox;
    using ListBox = kit::ListBox;
    using HostBox = kit::HostBox;
    template <typename T>
    using ControlArray = kit::ControlArray<T>;

    ImageItem* ImgOpenMatchBtn = nullptr;
    LabelItem* lbl_matchtime = nullptr;
    ControlArray<LabelItem> lbl_score{"lbl_score"};
    ControlArray<LabelItem> lbl_sort{"lbl_sort"};
    HostBox* ImgShowMatch = nullptr;
    HostBox* ImgShowSort = nullptr;
    PictureBox* Pic_matchDetail = nullptr;
    PictureBox* pic_matchinfo = nullptr;
    PictureBox* Pic_sortDetail = nullptr;
    ControlArray<LabelItem> lbl_matchinfo{"lbl_matchinfo"};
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
    ControlArray<LabelItem> LblshowPage{"LblshowPage"};
    ControlArray<LabelItem> LblShowTip{"LblShowTip"};
    PictureBox* LMatchShow = nullptr;
    ControlArray<LabelItem> LblInfoLMatch{"LblInfoLMatch"};
    ImageItem* ImgRefresh = nullptr;
    ControlArray<LabelItem> LblSortInfo{"LblSortInfo"};
    LabelItem* LblSortTime = nullptr;
    ListBox* ListSort = nullptr;
};

} // namespace cpq

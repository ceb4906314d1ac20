#pragma once
// The main window and every control on it, as the window description gives them before
// any code runs. Start-up code then sizes the window to the screen (applyScreenScaling)
// and lays the table out (LayoutTableControls, LayoutTablePanels).
//
// Controls are reached by their names; arrays of controls are called with their element
// number, e.g. `Nid(0)`. The window and the controls on it measure in twips; the table
// picture box `Pic1`, which covers the window, and most of its panels in pixels.
#include "chat/ChatView.h"
#include "platform/Timer.h"
#include "platform/kit/Kit.h"
#include "plugin/PropView.h"
#include "rewards/RewardsView.h"
#include "table/TableView.h"
#include "tournament/MatchView.h"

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

    // --- In the table picture box Pic1 (pixels) ---
    ControlArray<ImageItem> AnNiu{"AnNiu"};
    ImageItem* Bird = nullptr;
    ImageItem* imgAd2 = nullptr;
    ImageItem* imgDinglan = nullptr;
    ImageItem* imgLocation = nullptr;
    ImageItem* ImgShuffle = nullptr;
    LabelItem* Label1 = nullptr;
    LabelItem* LblShuffle = nullptr;
    LabelItem* Location = nullptr;
    PictureBox* Pic2 = nullptr;
    PictureBox* Picture1 = nullptr;
    PictureBox* Picture2 = nullptr;
    ControlArray<ListBox> Sysmsg{"Sysmsg"};
    HostBox* WebBrowser1 = nullptr;
    HostBox* WebBrowser2 = nullptr;
    HostBox* WebBrowser3 = nullptr;

    // Timers, all created stopped. The pump `TimerBong` and `TimerKeepAlive` belong to the
    // transport's state (PumpState).
    Timer TimerShuffle{1000};

    // --- Pic_prize (twips) ---

    // --- pic_matchinfo (pixels) ---

    // --- Pic_matchDetail (pixels) and LMatchShow inside it ---

    // --- Pic_buy (pixels) ---

    // --- Pic_sortDetail (pixels) ---

    // --- Pic_Jadetask (twips) ---

    // The controls each subsystem owns, created by the window description above.
    TableView table;
    ChatView chat;
    RewardsView rewards;
    MatchView match;
    PropView props;

private:
    void buildWindow();
    void buildTable();
    void buildPrizeStrip();
    void buildMatchPanels();
    void buildBuyPanel();
    void buildJadePanel();
};

} // namespace cpq

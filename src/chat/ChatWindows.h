#pragma once
// The chat's side windows: the history `Talk`, the per-seat speech bubbles `frmSpeakBox`,
// the emoticon picker `frmBiaoqing` and the quick replies `huifu`. Each is created on first
// use and hidden rather than unloaded; a bubble is replaced by the next one of its seat.
#include "chat/SpeakFade.h"
#include "platform/Timer.h"
#include "platform/kit/Kit.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace cpq {

class AniGif;

class TalkForm : public kit::Window {
public:
    TalkForm();
    kit::ListBox* Text1 = nullptr;   // the chat lines and system messages
    kit::PictureBox* Pic1 = nullptr; // hidden: the smaller background of small screens
    kit::LabelItem* Label1 = nullptr; // the title strip; a click hides the window
};

class SpeakBoxForm : public kit::Window {
public:
    SpeakBoxForm();
    kit::LabelItem* labPhrase = nullptr;
    // Ticks as fast as the original's 1 ms timer was delivered: about every 16 ms.
    Timer tmrFadeIn{16};
    SpeakFade fade;
    QString Tag; // the seat position followed by "speak"
};

class BiaoqingForm : public kit::Window {
public:
    BiaoqingForm();
    kit::ControlArray<kit::HostBox> ucAni_DBQ{"ucAni_DBQ"};
    std::array<AniGif*, 8> cells{}; // the players inside ucAni_DBQ
    std::array<int, 8> cellIds{};   // the resource each shows, 0 none
    kit::LabelItem* Lbl_Dcp = nullptr;
    kit::ImageItem* Cmd_Dpp = nullptr;
    kit::ImageItem* Cmd_Dnp = nullptr;
};

class HuifuForm : public kit::Window {
public:
    HuifuForm();
    kit::ListBox* List1 = nullptr;
    kit::ListBox* List2 = nullptr;
    kit::ImageItem* Picture1 = nullptr; // first tab: the second list
    kit::ImageItem* Picture2 = nullptr; // second tab: the first list
    kit::LabelItem* Label1 = nullptr;
};

struct ChatWindows {
    std::unique_ptr<TalkForm> Talk;
    std::vector<std::unique_ptr<SpeakBoxForm>> speakBoxes; // the open bubble windows
    std::unique_ptr<BiaoqingForm> frmBiaoqing;
    std::unique_ptr<HuifuForm> huifu;
    // The emoticon display: one is on show, the time of the last counted click.
    bool DBQS_flag = false;
    std::int64_t DBQ_click_time = 0;
    // Pump ticks since the emoticons were last cleared (cleared every 60).
    std::int32_t DBQS_Num = 0;
    std::array<AniGif*, 3> bbqs{}; // the players inside ucAni_BBQS
    std::array<int, 3> bbqsIds{};  // the resource each shows, 0 none
};

} // namespace cpq

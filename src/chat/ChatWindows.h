#pragma once
// The chat's windows as the shell and leaving a table touch them: the chat history `Talk`,
// the per-seat speech bubbles (`frmSpeakBox`, caption "speakbox"), the emoticon picker and
// the emoticon display's state.
#include <QStringList>

#include <cstdint>
#include <vector>

namespace cpq {

struct TalkWindow {
    bool visible = false;
    QStringList Text1; // chat lines and system messages
};

struct SpeakBox {
    int position = 0;         // 0 the local player, 1, 2
    bool visible = false;
    bool fadeTimerOn = false; // tmrFadeIn
    int alpha = 255;          // 0 fully transparent, 255 opaque
    bool topmost = false;
};

// The quick-reply window: its two phrase lists, filled at each accepted login.
struct HuifuWindow {
    QStringList List1;
    QStringList List2;
};

struct ChatWindows {
    TalkWindow Talk;
    HuifuWindow huifu;
    std::vector<SpeakBox> speakBoxes; // the open bubble windows
    bool frmBiaoqingLoaded = false;   // the emoticon picker
    // The emoticon display: an emoticon was sent and shown, and the tick count it was sent at.
    bool DBQS_flag = false;
    std::int64_t DBQ_click_time = 0;
    // Pump ticks since the emoticons were last cleared (cleared every 60).
    std::int32_t DBQS_Num = 0;
};

} // namespace cpq

#pragma once
// The chat's owner: its state, its windows and its controls on the main window, and the
// procedures of typing, showing, bubbles, emoticons and quick replies.
#include "chat/ChatInput.h"
#include "chat/ChatState.h"
#include "chat/ChatView.h"
#include "chat/ChatWindows.h"
#include "protocol/Message.h"
#include "protocol/UserDetail.h"

#include <QRectF>
#include <QString>

#include <functional>
#include <memory>

namespace cpq {

struct Connection;
struct Platform;
struct Plugin;
struct SoundState;
struct Table;
class SystemLines;

// A player as the chat reads the user details, by relative seat.
struct ChatPerson {
    UserName username;
    QString bracketTag;
    QString voiceSet;
    QString voiceSub;
    int sex = 0;
    int voiceByte = 0;
    double coins = 0;
};

// Where the chat's windows go: the main window and its table picture in screen twips.
struct ChatPlace {
    QRectF mainWindow;
    QRectF pic1;
    bool minimised = false;
    double ScaleX = 1.0;
    double ScaleY = 1.0;
};

// A seat's user details as the chat reads them.
ChatPerson ChatPersonOf(const UserDetail& d);

struct ChatHooks {
    std::function<ChatPerson(int seat)> person;  // Detail(seat)
    std::function<bool()> isSecondEdition;
    std::function<bool()> isSpeakBoxOn;          // bubbles may show (a hand has started)
    std::function<bool()> isBlinkOn;             // the 400 ms table blink runs
    std::function<ChatPlace()> place;
    std::function<QWidget*()> mainWindowOwner;   // the window the chat windows are owned by
    std::function<void(int entry)> historyButtonPicture; // AnNiu(1): entry 2 normal, 3 lit
};

struct Chat {
    Chat(ChatView& v, Platform& p, Connection& link, SystemLines& lines, Table& table, Plugin& plugin,
         SoundState& sound);
    ~Chat();
    Chat(const Chat&) = delete;
    Chat& operator=(const Chat&) = delete;

    ChatView& view;
    Platform& platform;
    Connection& link;
    SystemLines& lines;
    Table& table;
    Plugin& plugin;
    SoundState& sound;
    ChatState state;
    ChatWindows windows;
    ChatHooks hooks;

    ChatInput& input() { return *input_; }

private:
    struct Adapters;
    std::unique_ptr<Adapters> adapters_;
    std::unique_ptr<ChatInput> input_;
};

// --- Sending ---
// The record every chat sender starts from: command 19, the own seat bit, values 0.
MsgRecord ChatRecord(const Chat& c);
// Sets nothing itself: sends `ChatSendText` with the record (the own login name goes from
// byte 217 for kinds 1-3) and empties it.
void SendChat(Chat& c, const MsgRecord& rec);

// --- The history and system notices ---
TalkForm& Talk(Chat& c); // created on first use, hidden
void ShowSysMsg(Chat& c, const QString& text);
// Adds a text to the history list wrapped at `width` columns and scrolls to its end.
void AddHistoryLines(Chat& c, const QString& text, int width);
void ShowChatMsg(Chat& c, Message& m);
void ClearChatHistory(Chat& c);
void Lbchat_Click(Chat& c); // also the button bar's AnNiu(1) and Alt+C on the table
void Talk_Label1_Click(Chat& c);
void Talk_Text1_KeyDown(Chat& c, int keyCode);
// The history button's flash, one step every 400 ms of the table's blink.
void ChatBlinkStep(Chat& c);
// Pump step: ends an emoticon display 60 ticks after it began.
void EmoticonEndStep(Chat& c);

// --- Speech bubbles ---
SpeakBoxForm* CreateSpeakBox(Chat& c, int seat);
bool SetupSpeakBox(Chat& c, SpeakBoxForm& frm, int seat, int& transColor);
void showMe(Chat& c, SpeakBoxForm& frm, int seat, const QString& phrase, int perc, int fadeIn, int fadeOut,
            int showTime);
void SetWindowAlpha(kit::Window& w, int alpha);
void SetTopMost(kit::Window& w, bool onTop);
SpeakBoxForm* FindSpeakBox(Chat& c, int seat);
// The main window minimised: the bubbles hide; restored: they come back empty, top-most.
void HideSpeakBoxes(Chat& c);
void RestoreSpeakBoxes(Chat& c);

// --- Emoticons ---
void imgword1_Click(Chat& c);
void imgword1_MouseMove(Chat& c);
BiaoqingForm& FrmBiaoqing(Chat& c);
void UnloadFrmBiaoqing(Chat& c);
void setPagebtnImg(Chat& c, int cPage);
void Cmd_Dnp_Click(Chat& c);
void Cmd_Dpp_Click(Chat& c);
void ucAni_DBQ_Click(Chat& c, int index);
void ShowReceivedEmoticon(Chat& c, int senderIndex, int relativeSeat, int id, bool ownEmoticon, bool load);
void PlaceEmoticonPlayers(Chat& c);

// --- Quick replies ---
HuifuForm& Huifu(Chat& c);
// The phrase file of the edition into the two lists (the login reply).
void LoadPhrases(Chat& c, const QString& path);
void imgword2_Click(Chat& c);
void imgword2_MouseMove(Chat& c);
void huifu_Picture1_Click(Chat& c);
void huifu_Picture2_Click(Chat& c);
void huifu_List_DblClick(Chat& c, int list);

// The avatars start whispers; called once the table's avatars exist.
void WireAvatarClicks(Chat& c);

// Hides the three side windows a click on the table or a drag of the window hides.
void HideChatWindows(Chat& c, bool history, bool replies, bool emoticons);
// Shows a chat window where it was placed, in front of the table and owned by the main window.
void ShowChatWindow(Chat& c, kit::Window& w);

} // namespace cpq

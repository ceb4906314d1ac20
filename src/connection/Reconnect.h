#pragma once
// The silent reconnect after a link loss: a hidden window whose timers make one attempt
// every 3 seconds after a 1-second countdown, each attempt reconnecting and sending the
// reconnect block (command 28 with the echo stamp and the reconnect id). The window stays
// loaded until the server answers the reconnect: a connection that is made and dropped again
// before that answer does not start the count afresh. After 2001 failed attempts the client
// gives up and ends. Leaving the table unloads the window with its timers.
#include "platform/Timer.h"

#include <QString>

#include <cstdint>

namespace cpq {

struct Connection;

inline const QString ReconnectGiveUpText = QStringLiteral("重连失败，请检查您的网络！");
inline const QString ReconnectingLine = QStringLiteral("正在重新连接服务器...");
inline const QString ReconnectCountdownSuffix = QStringLiteral(" 秒后自动重连");
inline constexpr int ReconnectMaxTries = 2000; // attempts 1 .. 2001 are made

// The window frmReconnect. It is loaded hidden and never shown: the player sees only the
// line in the system messages.
struct ReconnectWindow {
    bool isLoaded = false;
    bool isVisible = false;
    std::int16_t ReconnectTries = 0;
    std::int16_t ReconnectCountdown = 1;
    QString lbReconnect = QStringLiteral("网络断开，需要重连吗？");
    QString lbTime;
    // The image buttons: picture ids and size (they are unreachable while the window is hidden).
    int pbReconnectPicture = 130;
    int pbCancelPicture = 132;
    int buttonWidth = 65, buttonHeight = 30;
    Timer TimerReconnect{1000};
    Timer TimerCount{3000};
};

// Loads the window hidden (a window already loaded is loaded afresh).
void LoadReconnectWindow(Connection& c);
void UnloadReconnectWindow(Connection& c);

void frmReconnect_Form_Load(Connection& c);
void frmReconnect_TimerReconnect_Timer(Connection& c);
void frmReconnect_TimerCount_Timer(Connection& c);

// Turns LoginPacket into the reconnect block and reconnects (directly or through the proxy).
void RequestReconnect(Connection& c);

} // namespace cpq

#pragma once
// The lobby link on X11. Messages are ClientMessage events of type _GAME_LOBBY_MESSAGE,
// format 32: l[0] the message number, l[1] and l[2] the two parameters, l[3] the sender's
// top-level window; sent with XSendEvent to the receiver's top-level window, event mask 0.
//
// The link opens its own display connection and its own unmapped top-level window, which
// is the sender of every message it posts and where the lobby's messages arrive. The
// lobby window is the top-level window (a child of the root, or a child of such a child
// when a window manager reparents it) whose _NET_WM_NAME, else WM_NAME, equals the title.
#include "platform/LobbyLink.h"

#include <memory>

class QSocketNotifier;

namespace cpq {

class X11LobbyLink : public ILobbyLink {
public:
    // `display` as for XOpenDisplay (empty: $DISPLAY). Check ok() afterwards.
    explicit X11LobbyLink(const QString& display = QString(), bool watchWithEventLoop = true);
    ~X11LobbyLink() override;
    X11LobbyLink(const X11LobbyLink&) = delete;
    X11LobbyLink& operator=(const X11LobbyLink&) = delete;

    bool ok() const;

    WindowHandle findWindow(const QString& title) override;
    bool post(WindowHandle to, int number, long wParam = 0, long lParam = 0) override;
    void restore(WindowHandle w) override;
    void minimize(WindowHandle w) override;
    WindowHandle ownWindow() const override;

    // Reads the events that have arrived and delivers the lobby messages among them. The
    // event loop calls it when the connection has data; tests may call it directly.
    void pollEvents();

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace cpq

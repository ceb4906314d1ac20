#pragma once
// The link to the lobby program: finding its top-level window by title, posting the lobby
// messages to it, restoring and minimising it, and receiving the lobby's messages.
//
// A message carries its number, two parameters and the sender's top-level window, so the
// receiver can check who sent it.
#include <QString>
#include <QtGlobal>

#include <functional>

namespace cpq {

using WindowHandle = quint64; // 0: no window

struct LobbyMessage {
    int number = 0;
    long wParam = 0;
    long lParam = 0;
    WindowHandle sender = 0;
};

class ILobbyLink {
public:
    virtual ~ILobbyLink() = default;
    // The top-level window whose title is exactly `title`; 0 when there is none.
    virtual WindowHandle findWindow(const QString& title) = 0;
    // Posts a message to the window, with our own window as sender. False when it could not
    // be delivered (the window is gone).
    virtual bool post(WindowHandle to, int number, long wParam = 0, long lParam = 0) = 0;
    virtual void restore(WindowHandle w) = 0;
    virtual void minimize(WindowHandle w) = 0;
    // Our own window, the sender of every posted message.
    virtual WindowHandle ownWindow() const = 0;

    void setReceiver(std::function<void(const LobbyMessage&)> r) { receiver_ = std::move(r); }

protected:
    void deliver(const LobbyMessage& m)
    {
        if (receiver_)
            receiver_(m);
    }

private:
    std::function<void(const LobbyMessage&)> receiver_;
};

} // namespace cpq

#pragma once
// Stand-ins for the seams the program can run without: no lobby window to talk to (no X
// display), no socket, no HTTP, no sound device. Each does nothing and finds nothing, so a
// seam is never a null pointer.
#include "platform/Http.h"
#include "platform/LobbyLink.h"
#include "platform/Socket.h"
#include "platform/SoundDevice.h"
#include "platform/WebPane.h"

namespace cpq {

class NullLobbyLink : public ILobbyLink {
public:
    WindowHandle findWindow(const QString&) override { return 0; }
    bool post(WindowHandle, int, long, long) override { return false; }
    void restore(WindowHandle) override {}
    void minimize(WindowHandle) override {}
    WindowHandle ownWindow() const override { return 0; }
};

// A socket that never connects: it stays closed and sends nothing.
class NullSocket : public ISocket {
public:
    void setRemoteHost(const QString& host) override { host_ = host; }
    QString remoteHost() const override { return host_; }
    void setRemotePort(int port) override { port_ = port; }
    int remotePort() const override { return port_; }
    void connect() override {}
    void close() override {}
    int state() const override { return sck::Closed; }
    void sendData(const QByteArray&) override {}
    QByteArray getData() override { return {}; }

private:
    QString host_;
    int port_ = 0;
};

class NullUrlOpener : public IUrlOpener {
public:
    void open(const QString&) override {}
};
NullUrlOpener& nullUrlOpener();

class NullHttp : public IHttp {
public:
    bool get(const QString&, Done) override { return false; }
    bool getFromHost(const QString&, const QString&, qint64, Done) override { return false; }
};

// No output device: opening fails, so the client goes on silent.
class NullSound : public ISound {
public:
    bool open() override { return false; }
    int createBuffer(const QString&) override { return 0; }
    bool play(int, bool) override { return false; }
    bool stop(int) override { return false; }
    bool setVolume(int, int) override { return false; }
    bool release(int) override { return false; }
    bool isPlaying(int) override { return false; }
    int volume(int) override { return 0; }
};

// No browser engine: the panes stay empty.
class NullWebPane : public IWebPane {
public:
    void navigate(int, const QString&) override {}
    void show(int) override {}
    void bringToFront(int) override {}
    void setEvents(int, WebPaneEvents) override {}
    void hookContextMenu(int, std::function<bool()>) override {}
};

// One shared instance of each.
NullLobbyLink& nullLobbyLink();
NullSocket& nullSocket();
NullHttp& nullHttp();
NullSound& nullSound();
NullWebPane& nullWebPane();

} // namespace cpq

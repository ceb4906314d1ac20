#pragma once
// An in-process lobby link: windows are titles in a table, posts are recorded, and the
// test delivers the lobby's messages itself.
#include "platform/LobbyLink.h"

#include <QMap>

#include <vector>

namespace cpq::test {

class FakeLobbyLink : public ILobbyLink {
public:
    static constexpr WindowHandle kOwn = 0x100;
    QMap<QString, WindowHandle> windows; // title -> window
    struct Post {
        WindowHandle to;
        int number;
    };
    std::vector<Post> posts;
    std::vector<WindowHandle> restored, minimized;

    // Adds the lobby window under `title` and returns its handle.
    WindowHandle addWindow(const QString& title, WindowHandle w = 0x200)
    {
        windows[title] = w;
        return w;
    }
    void removeWindow(const QString& title) { windows.remove(title); }

    WindowHandle findWindow(const QString& title) override { return title.isEmpty() ? 0 : windows.value(title, 0); }
    bool post(WindowHandle to, int number, long, long) override
    {
        bool exists = false;
        for (auto w : windows)
            exists = exists || w == to;
        if (!exists)
            return false;
        posts.push_back({to, number});
        return true;
    }
    void restore(WindowHandle w) override { restored.push_back(w); }
    void minimize(WindowHandle w) override { minimized.push_back(w); }
    WindowHandle ownWindow() const override { return kOwn; }

    // The lobby (or anyone) sends a message to the client.
    void send(int number, WindowHandle sender) { deliver({number, 0, 0, sender}); }

    std::vector<int> postedNumbers() const
    {
        std::vector<int> out;
        for (const auto& p : posts)
            out.push_back(p.number);
        return out;
    }
};

} // namespace cpq::test

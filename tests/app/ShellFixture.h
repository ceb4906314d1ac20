#pragma once
// A client loaded by start-up at a table, with the shell's hooks recorded: what the tests of
// the button bar, the keys, the hover resets and the panes start from.
#include "StartupFixture.h"

#include "shell/Shell.h"
#include "shell/WebPanes.h"
#include "support/FakeWebPane.h"

#include <QRectF>

#include <string>
#include <vector>

namespace cpq::test {

struct ShellTable : TableFixture {
    FakeWebPane panes;
    std::vector<std::int16_t> bankStates, keysToPlugin, handsLoaded;

    explicit ShellTable(QSize screen = {1024, 768})
    {
        fp.screen.size = screen;
        fp.platform.webPane = &panes;
        load(playerLine());
        ShellHooks& h = c.shell.hooks;
        h.loadHandHistory = [this](std::int16_t hand) { handsLoaded.push_back(hand); };
        // A fresh client wires its panes before a test replaces them.
        WireWebPanes(c.shell);
    }

    Shell& s() { return c.shell; }
    bool talkShown() { return c.chat.windows.Talk && c.chat.windows.Talk->isVisible(); }
    void plugInOn()
    {
        c.plugin.state.PropState = 1;
        c.plugin.state.setbankstate = [this](std::int16_t v) { bankStates.push_back(v); };
        c.plugin.state.SetKeyDown = [this](std::int16_t& k) { keysToPlugin.push_back(k); };
    }
    int buttonPicture(int index) { return c.form.AnNiu(index).pictureId(); }
    int entry(int k) { return c.resourceIds.AnNiuPicIds[static_cast<std::size_t>(k)]; }
};

} // namespace cpq::test

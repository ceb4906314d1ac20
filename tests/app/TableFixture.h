#pragma once
// A client whose table is laid out as start-up lays it out, on a screen of a given size,
// over fake seams: what the table model's tests start from.
#include "app/Client.h"
#include "media/ResourceIds.h"
#include "rewards/PrizeSetup.h"
#include "shell/Layout.h"
#include "tournament/Tournament.h"
#include "support/FakeLobbyLink.h"
#include "support/FakePlatform.h"
#include "support/FakeSound.h"

#include <QPixmap>

namespace cpq::test {

struct LaidTable {
    FakePlatform fp;
    FakeLobbyLink lobby;
    FakeSound sound;
    std::unique_ptr<Client> client;
    Table* t = nullptr;
    // For each paint of the table, how many blocking waits had run before it.
    std::vector<size_t> paints;

    explicit LaidTable(QSize screen = {1024, 768})
    {
        fp.platform.lobby = &lobby;
        fp.platform.sound = &sound;
        client = std::make_unique<Client>(fp.platform);
        Client& c = *client;
        const LayoutStarts starts{c.dispatcher.state, c.table.state, c.plugin.state, c.tournament.state};
        applyScreenScaling(c.form, c.shell.state, screen);
        InitResourceIds(c.resourceIds, c.shell.state.ScaleX);
        // Start-up's steps that shape the table, in their order.
        c.form.WebBrowser3->hide();
        LayoutTableControls(c.form, c.shell.state, c.mainWindow, starts, c.resourceIds);
        initMatchData(c.tournament);
        InitPrizeChip(c.rewards, c.shell.state.ScaleX, c.shell.state.ScaleY);
        c.tournament.state.G_MatchType = GetMatchTypeById(c.tournament.state, c.tournament.state.G_MatchID);
        ShowMainFormByMatchType(c.tournament);
        LayoutTablePanels(c.form, c.shell.state, starts, c.resourceIds);
        InitJadeTask(c.rewards);
        c.form.ImgShuffle->hide();
        t = &c.table;
        t->hooks.paintTable = [this] { paints.push_back(fp.waits.sleeps.size()); };
    }

    Table& table() { return *t; }
    TableState& s() { return t->state; }
    kit::ImageItem& img(int i) { return t->view.MJ_Image(i); }
    int picOf(int i) { return img(i).pictureId(); }

    // The window as the player sees it.
    QImage render() { return client->form.surface()->grab().toImage(); }
};

} // namespace cpq::test

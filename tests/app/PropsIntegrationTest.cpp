// The props plug-in over a real loopback socket after a real login, with the fake plug-in
// installed in the program folder: the user information starts it, a block it queues goes to
// the scripted table server, the blocks meant for it reach it and never the chat, and the
// end of a hand waits for its results and runs the treasure boxes before the score sheet.
// The render of the boxes and their label is written beside the test's output.
#include "support/Names.h"
#include "OperatorFor.h"
#include "app/StartupFixture.h"
#include "chat/Chat.h"
#include "connection/Pump.h"
#include "plugin/PluginLoader.h"
#include "plugin/PropHost.h"
#include "rewards/VipLink.h"
#include "support/QueuedSocket.h"
#include "support/XInput.h"

#include "FakePropDll.h"
#include "TableServer.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>

#include <dlfcn.h>
#include <gtest/gtest.h>

namespace cpq::test {
namespace {

QString hex(const QByteArray& b)
{
    QStringList parts;
    for (char ch : b)
        parts << QStringLiteral("%1").arg(static_cast<unsigned char>(ch), 2, 16, QLatin1Char('0')).toUpper();
    return parts.join(',');
}

// A box picture: a wooden chest, closed or opened.
std::vector<std::uint8_t> chest(int w, int h, bool open)
{
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setBrush(QColor(150, 80, 20));
    p.setPen(QColor(60, 30, 10));
    p.drawRect(2, h / 3, w - 5, h * 2 / 3 - 3);
    p.setBrush(open ? QColor(250, 210, 40) : QColor(120, 60, 15));
    p.drawRect(2, 2, w - 5, h / 3 - 2);
    p.setBrush(QColor(230, 190, 40));
    p.drawRect(w / 2 - 5, h / 3 - 4, 10, 10);
    p.end();
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return {bytes.begin(), bytes.end()};
}

// The fake plug-in in the program folder, scripted through its own copy: treasure boxes in
// three rows of five, wooden chests, the result counted in five steps of 200 ms.
fakeprop::Script* installFakePlugIn(TableFixture& t)
{
    const QString dir = t.folder.path() + "/plugin/tools";
    QDir().mkpath(dir);
    if (!QFile::copy(QStringLiteral(CPQ_FAKE_PROP_LIBRARY), dir + "/PropDll.so"))
        return nullptr;
    void* lib = dlopen(QFile::encodeName(dir + "/PropDll.so").constData(), RTLD_NOW | RTLD_LOCAL);
    if (!lib)
        return nullptr;
    fakeprop::Script& plug = *reinterpret_cast<fakeprop::ScriptFn>(dlsym(lib, fakeprop::ScriptFnName))();
    plug.baoAvailable = true;
    for (int j = 0; j < 15; ++j) {
        plug.baoPos[j][0] = 290 + 90 * (j % 5);
        plug.baoPos[j][1] = 380 + 70 * (j / 5);
    }
    plug.centre[0] = 512;
    plug.centre[1] = 300;
    plug.anchor[0] = 512;
    plug.anchor[1] = 300;
    plug.target[0][0] = 480;
    plug.target[0][1] = 560;
    plug.closedSize[0] = 70;
    plug.closedSize[1] = 56;
    plug.openSize[0] = 80;
    plug.openSize[1] = 64;
    plug.closedPicture = chest(70, 56, false);
    plug.openPicture = chest(80, 64, true);
    plug.timing[0] = 200;
    plug.timing[1] = 5;
    return &plug;
}

TEST(PropsIntegration, StartQueueBlocksScoreWaitAndBoxes)
{
    TableFixture t;
    QueuedSocket sock;
    t.fp.platform.socket = &sock;
    DlopenPluginLoader loader;
    t.fp.platform.plugins = &loader;
    Client& c = t.c;
    int sheets = 0;

    fakeprop::Script* fake = installFakePlugIn(t);
    ASSERT_TRUE(fake);
    fakeprop::Script& plug = *fake;
    // The plug-in writes another user name into Initdll's name.
    plug.renameUser = "quyou_vip";

    // The own user's information (byte 255 = 0, 12000 coins); then, once the plug-in's block
    // has come back, the props score notice and a chat block marked for the plug-in.
    const QString script = QStringLiteral(R"(
        accept timeout=5000
        expect 18 timeout=5000
        send 18 v=0,8,0,1 at=260:AB,CD
        send 20 seat=15 at=16:%1 at=96:E0,2E at=168:%2 at=260:AB,CD
        expect 90 timeout=10000
        send 46
        send 19 seat=1 at=16:41,42 at=236:00,00,01,10
    )")
                               .arg(hex(bytesOf(QuYou)), hex(bytesOf(QuYou)));
    std::vector<tableserver::Step> steps;
    QString error;
    ASSERT_TRUE(tableserver::parseScript(script, steps, error)) << error.toStdString();
    tableserver::TableServer server(std::move(steps));
    ASSERT_TRUE(server.start());
    // Fields 14 = 1 (props wanted) and 15 = 7 (the plug-in's argument).
    t.load(QStringLiteral("雀友$T1CKET$127.0.0.1$%1$翠屏厅$0$$0$$$0$$$1$7$1$%2$").arg(server.port()).arg(t.goodsBase()));
    c.plugin.hooks.showScoreSheet = [&] { ++sheets; };

    auto tick = [&] {
        sock.step(20);
        TimerBong_Timer(c.connection);
    };
    for (int i = 0; i < 400 && c.plugin.state.PropState <= 0; ++i)
        tick();
    ASSERT_TRUE(server.failure().isEmpty()) << server.failure().toStdString();
    EXPECT_EQ(c.plugin.state.PropState, 2);
    EXPECT_TRUE(c.form.props.Bank->isVisible());
    ASSERT_GE(plug.calls.size(), 3u);
    EXPECT_NE(std::find(plug.calls.begin(), plug.calls.end(), "Initdll 雀友|DLL|zuvevovad|0|1|7"), plug.calls.end())
        << ::testing::PrintToString(plug.calls);
    const auto own = std::find_if(plug.calls.begin(), plug.calls.end(),
                                  [](const std::string& s) { return s.rfind("SetUserinfo", 0) == 0; });
    ASSERT_NE(own, plug.calls.end());
    EXPECT_NE(own->find("|0|"), std::string::npos) << *own << ": the own user at position 0";
    // The host goes on with the name the plug-in wrote: the VIP link signs it.
    EXPECT_EQ(c.plugin.state.Prop_UserName.text(), QStringLiteral("quyou_vip"));
    {
        OperatorSettings settings = Operator();
        settings.OperatorSite = QStringLiteral("http://op.example");
        settings.VipSignSalt = QStringLiteral("12345678");
        const OperatorFor op(settings);
        openVipLink(c.rewards);
        EXPECT_EQ(t.fp.urls.opened,
                  std::vector<QString>{signedVipAddress(QStringLiteral("http://op.example"), nameOf(QStringLiteral("quyou_vip")),
                                                        QStringLiteral("code-1"), QStringLiteral("12345678"))});
        ASSERT_FALSE(t.fp.urls.opened.empty());
        EXPECT_TRUE(t.fp.urls.opened[0].contains(QStringLiteral("l=quyou_vip&z=code-1&")));
    }

    // A block the plug-in queues goes out with the server's stamp, else unchanged.
    std::vector<std::uint8_t> block(272, 0);
    block[3] = 90;
    block[40] = 0x5A;
    block[260] = 0x11;
    block[261] = 0x22;
    plug.queue.push_back(fakeprop::Item{2, "", false, block, {}, {}});
    QByteArray sent;
    for (int i = 0; i < 200 && !server.waitForBlock(90, 0, &sent); ++i)
        tick();
    ASSERT_EQ(sent.size(), 272);
    EXPECT_EQ(static_cast<unsigned char>(sent[40]), 0x5A);
    EXPECT_EQ(sent.mid(260, 2), QByteArray("\xAB\xCD", 2));

    // A key item reaches the table's key handler: Esc closes the open draw rules and tells
    // the plug-in its bag state.
    c.form.rewards.Pic_chipinfo->show();
    plug.queue.push_back(fakeprop::Item{4, "27", true, {}, {}, {}});
    for (int i = 0; i < 20 && c.form.rewards.Pic_chipinfo->isVisible(); ++i)
        tick();
    EXPECT_FALSE(c.form.rewards.Pic_chipinfo->isVisible());
    EXPECT_NE(std::find(plug.calls.begin(), plug.calls.end(), "setbankstate 2"), plug.calls.end());

    // 46 and the marked chat block reach the plug-in; the chat shows nothing of them.
    const QStringList ticker = c.form.Sysmsg(0).allItems() + c.form.Sysmsg(1).allItems();
    for (int i = 0; i < 400 && plug.received.size() < 2; ++i)
        tick();
    ASSERT_EQ(plug.received.size(), 2u);
    EXPECT_EQ(plug.received[0][3], 46);
    EXPECT_EQ(plug.received[1][3], 19);
    EXPECT_TRUE(c.plugin.state.Prop_ScoreAnnounced);
    EXPECT_EQ(Talk(c.chat).Text1->listCount(), 0);
    EXPECT_EQ(c.form.Sysmsg(0).allItems() + c.form.Sysmsg(1).allItems(), ticker);

    // The third hand result: the sheet waits for the plug-in's results (not ready twice).
    plug.scoreNotReady = 2;
    plug.gold[0] = 1000;
    plug.baoText[0][0] = "雀友";
    PropHandResult(c.plugin);
    plug.calls.clear();
    tick();
    tick();
    EXPECT_EQ(sheets, 0);
    EXPECT_FALSE(c.form.props.ImgProp(0).isVisible());
    tick();
    EXPECT_EQ(std::count(plug.calls.begin(), plug.calls.end(), "GetScoreInfo"), 3);
    for (int j = 0; j <= 4; ++j)
        EXPECT_TRUE(c.form.props.ImgProp(j).isVisible()) << j;
    EXPECT_EQ(c.form.props.LbProp->caption(), QStringLiteral("请选择一个宝箱打开\r\n5"));
    for (int i = 0; i < 40; ++i)
        tick();
    EXPECT_EQ(c.form.props.LbProp->caption(), QStringLiteral("请选择一个宝箱打开\r\n3"));

    const QString shots = QDir::currentPath() + "/screenshots";
    QDir().mkpath(shots);
    EXPECT_TRUE(c.form.surface()->grab().save(shots + "/props-boxes.png"));

    // The chooser waits out the countdown: a box is drawn, glides and opens; the label counts
    // on the stepped timer, then the sheet.
    t.fp.random.values = {0.625};
    for (int i = 0; i < 60 && !c.plugin.state.Prop_AnimOn; ++i)
        tick();
    ASSERT_TRUE(c.plugin.state.Prop_AnimOn);
    EXPECT_EQ(c.plugin.state.Prop_BaoChs[0], 2);
    for (int i = 0; i < 3; ++i)
        c.form.props.TimerProp.fire();
    EXPECT_EQ(c.form.props.LbProp->caption(), QStringLiteral("雀友 400金币"));
    EXPECT_TRUE(c.form.surface()->grab().save(shots + "/props-count.png"));
    c.form.props.TimerProp.fire();
    c.form.props.TimerProp.fire();
    EXPECT_EQ(sheets, 1);
    EXPECT_NE(std::find(plug.calls.begin(), plug.calls.end(), "InitShowNext 0"), plug.calls.end());
    EXPECT_TRUE(c.form.props.ImgProp(2).isVisible()) << "the opened box stays at its player";
    EXPECT_EQ(Talk(c.chat).Text1->allItems(), QStringList{QStringLiteral("雀友1000金币")});
    EXPECT_TRUE(server.waitFinished(3000)) << server.failure().toStdString();
}

// A real click on one of the player's treasure boxes, on the shown table: that box is
// chosen and opens at once, before the countdown runs out.
TEST(OnScreenProps, AClickOnATreasureBoxOpensIt)
{
    XInput input;
    CPQ_NEEDS_SCREEN(input);
    TableFixture t;
    DlopenPluginLoader loader;
    t.fp.platform.plugins = &loader;
    Client& c = t.c;
    fakeprop::Script* plug = installFakePlugIn(t);
    ASSERT_TRUE(plug);
    t.load(t.playerLine());
    c.connection.pump.isInGame = true;
    ASSERT_TRUE(InitPropPlugin(c.plugin));
    ASSERT_EQ(c.plugin.state.PropState, 2);
    int sheets = 0;
    c.plugin.hooks.showScoreSheet = [&] { ++sheets; };

    // The hand's result has the player's gold: five boxes to choose from.
    plug->gold[0] = 1000;
    plug->baoText[0][0] = "雀友";
    PropHandResult(c.plugin);
    PropScoreAnnounced(c.plugin, Packet{});
    for (int i = 0; i < 5 && !c.plugin.state.Prop_BaoCountdown; ++i)
        PropPumpStep(c.plugin);
    ASSERT_TRUE(c.plugin.state.Prop_BaoCountdown);
    kit::PictureBox& table = *c.form.Pic1;
    ASSERT_TRUE(XInput::waitExposed(table.surface()));
    for (int j = 0; j <= 4; ++j)
        ASSERT_TRUE(c.form.props.ImgProp(j).isVisible()) << j;

    input.click(table.surface(), c.form.props.ImgProp(3).pixelRect().center().toPoint());
    ASSERT_TRUE(XInput::waitUntil([&] { return c.plugin.state.Prop_BaoChosen; })) << "the click chose no box";
    EXPECT_EQ(c.plugin.state.Prop_BaoChs[0], 3);
    EXPECT_EQ(c.plugin.state.Prop_BaoSeconds, 5) << "chosen before the countdown moved";
    EXPECT_TRUE(c.plugin.state.Prop_AnimOn) << "the box opens";
    for (int j = 0; j <= 4; ++j)
        EXPECT_FALSE(c.form.props.ImgProp(j).isVisible()) << j;
    EXPECT_NE(std::find(plug->calls.begin(), plug->calls.end(), "ShowGif 1|1"), plug->calls.end());
    EXPECT_EQ(sheets, 0);
}

} // namespace
} // namespace cpq::test

#pragma once
// The owner of goods, prizes and rewards: the goods catalogue, the reward windows and the
// prize, chip and jade controls on the main window.
#include "connection/Connection.h"
#include "rewards/ChipPanels.h"
#include "rewards/GoodsState.h"
#include "rewards/JadeTask.h"
#include "rewards/PrizePool.h"
#include "rewards/PrizeWinners.h"
#include "rewards/RewardWindows.h"
#include "rewards/RewardsView.h"

#include <QRectF>
#include <QString>

#include <functional>
#include <vector>

namespace cpq {

// What the rewards read of the subsystems above them; each may stay empty in a test.
struct RewardsHooks {
    // Shows the hand's Score window modeless over the main window.
    std::function<void()> showScoreWindow;
    // The local player's name (the key of the remembered stake).
    std::function<UserName()> ownName;
    // The local player's room key, as the user details give it.
    std::function<double()> roomKey;
    // The tournaments' room chip table, entries in order.
    std::function<std::vector<RoomChipEntry>()> roomChipTable;
    // The table's kind: 1 a normal table, 2 or more a tournament table.
    std::function<int()> matchType;
    // The layout's screen factors.
    std::function<float()> scaleX;
    std::function<float()> scaleY;
    // The local player's coins and the room's base amount (left out of what may be spent).
    std::function<double()> ownCoins;
    std::function<double()> roombase;
    // A line in the chat history and the system ticker.
    std::function<void(const QString&)> showSysMsg;
    // The player left the table through the exit dialog (until the next login reply).
    std::function<bool()> isLeaving;
    // Opens an address in the browser; the operator's site.
    std::function<void(const QString&)> openUrl;
    std::function<QString()> operatorSite;
    // The VIP badges and window: a seat's VIP level, the main window (screen twips) and the
    // widget the window is shown above; the own name and the plug-in's value the link signs.
    std::function<int(int index)> seatVipLevel;
    std::function<QRectF()> mainWindowRect;
    std::function<QWidget*()> mainWindowOwner;
    std::function<UserName()> propUserName;
    std::function<QString()> propUserCode;
};

struct Rewards {
    Rewards(RewardsView& v, Connection& c) : view(v), link(c) {}
    Rewards(const Rewards&) = delete;
    Rewards& operator=(const Rewards&) = delete;

    RewardsView& view;
    Connection& link; // the send ring, the clock, the program's folder
    kit::HostBox* moveWord1 = nullptr; // the ticker the prize strip lays out
    kit::ImageItem* Bank = nullptr;    // the bag button on the table
    GoodsState goods;
    RewardWindows windows;
    QString g_VipUrl; // the signed VIP link, built at its first click and kept for the run
    PrizeState prize;
    JadeTaskState jade;
    PrizeSortState winners;
    CigaretteOrder order;
    RewardsHooks hooks;

    float scaleX() const { return hooks.scaleX ? hooks.scaleX() : 1.0f; }
    float scaleY() const { return hooks.scaleY ? hooks.scaleY() : 1.0f; }
    qint64 now() const { return link.platform.clock->monotonicMs(); }
};

} // namespace cpq

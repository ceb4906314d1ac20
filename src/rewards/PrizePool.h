#pragma once
// The prize pool and the chip stake: the pool's state and its rolling digits, the room's
// stake maximum, the remembered stake per player ("userinfo.ini" in the program's folder),
// and the item-use (93) and pool-request (95) messages.
#include "platform/UserName.h"
#include "protocol/Packet.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace cpq {

struct TransportState;

// One entry of the room chip table: a room id as text ("other" for every room without
// one of its own) and the room's stake maximum.
struct RoomChipEntry {
    QString name;
    std::int32_t value = 0;
};

struct PrizeState {
    double NewPrizePool = 0;     // the last pool value from the server; 0 until the first
    bool PoolRolling = false;    // the pool digits roll towards NewPrizePool
    std::uint8_t PoolRollDigit = 0; // position from the right of the digit now settling
    std::uint8_t PoolRollStep = 0;  // step 0..10 of that digit
    std::int64_t PoolRollTime = 0;  // clock of the last step; 0 when a roll starts
    bool SkipChipRefresh = false;   // the next refresh of the stake text is skipped once
    std::int32_t RoomChipMax = 0;   // the room's stake maximum; below 1: not computed yet

    // The own-prize roll.
    double NewMyPrize = 0;
    std::int64_t RefreshMyPrizeTime = 0;
    bool MyPrizeRolling = false;
    std::uint8_t MyPrizeRollDigit = 0;
    std::uint8_t ReMyPrizeWeiState = 0;
};

// The stake maximum of the player's room from the room chip table (entries in order).
void GetRoomChip(PrizeState& s, const std::vector<RoomChipEntry>& table, double roomkey);

// The remembered stake of `name` in the file, at least 1; 1 when the file or the name is
// missing. The file holds names as their GBK bytes, as every client writes them.
std::int16_t ReadUserChip(const QString& iniPath, const UserName& name);
// Remembers the stake of `name`, adding the player when not yet in the file. A file that
// cannot be written remembers nothing.
void SaveUserChip(const QString& iniPath, const UserName& name, std::int16_t amount);

// The item-use message: kind (3 stake, 2 cigarette purchase), goods id, amount.
Packet ItemUseBlock(std::uint8_t kind, std::int32_t id, std::int32_t amount);
Packet PoolRequestBlock();

// Appends a block to the send ring as it stands (no echo stamp); a later tick sends it
// (the way the match channel sends 93 and 95).
void queueItemBlock(TransportState& t, const Packet& block);

// The pool digits: the view of the twelve labels the roll writes.
struct PoolDigitLabels {
    int count = 12; // labels 0..count-1
    std::function<void(int i, const QString& text, bool visible)> set;
};

struct RewardsView;
// The twelve digit labels Lb_prize of the prize strip.
PoolDigitLabels poolLabels(RewardsView& v);

// Shows NewPrizePool at once (no roll running) or advances the roll by at most one step.
void RollPrizePool(PrizeState& s, const PoolDigitLabels& labels, std::int64_t nowMs);

// Message 95 kind 1: a pool value. A different value while one is shown starts the roll;
// the first value, or the same, is shown at once.
void OnPoolValue(PrizeState& s, double v, const PoolDigitLabels& labels, std::int64_t nowMs);

} // namespace cpq

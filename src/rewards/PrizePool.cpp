/*
 * Keeps the prize pool display, the room's chip limit, the per-user chip setting, and the item and
 * pool request packets. OnPoolValue takes each pool value from the server. A change from a
 * positive pool starts a roll, which RollPrizePool advances on each later call: every unsettled
 * digit cycles through 0 to 9, and the digits settle from right to left. Any other value is drawn
 * at once. ReadUserChip and SaveUserChip find the user in the INI file's user section by comparing
 * the stored bytes of username1 to usernameN.
 */
#include "rewards/PrizePool.h"

#include "connection/Rings.h"
#include "connection/TransportState.h"
#include "media/IniFile.h"
#include "media/Utility.h"
#include "rewards/RewardsView.h"

#include <algorithm>
#include <cmath>

namespace cpq {
namespace {

const QString UserSection = QStringLiteral("user");

// The numeric value of an INI text as the classic conversion reads it: 0 for a text that
// is not a number.
double iniNumber(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

// A whole number, halves to the even neighbour, clamped to 16 bits.
std::int16_t whole16(double v)
{
    // For example, 2.5 gives 2 and 40000 gives 32767.
    const double r = std::nearbyint(v);
    if (r > 32767)
        return 32767;
    if (r < -32768)
        return -32768;
    return static_cast<std::int16_t>(r);
}

void putLe32(Packet& b, int at, std::int32_t v)
{
    // Negative values are written as 0. The four bytes go least significant first, so 0x01020304
    // is written as 04 03 02 01.
    const auto u = static_cast<std::uint32_t>(v < 0 ? 0 : v);
    for (int k = 0; k < 4; ++k)
        b[static_cast<std::size_t>(at + k)] = static_cast<std::uint8_t>(u >> (8 * k));
}

// Writes character k (from the right) of `text` into label U - k, for every character
// that has a label.
void showFromRight(const PoolDigitLabels& labels, const QString& text, int fromK)
{
    // For example, text "1234" on six labels (u = 5) from k = 0 sets labels 5, 4, 3 and 2 to 4, 3,
    // 2 and 1; labels 0 and 1 are left as they were.
    const int u = labels.count - 1;
    for (int k = fromK; k < text.size() && k <= u; ++k)
        labels.set(u - k, QString(text.at(text.size() - 1 - k)), true);
}

} // namespace

PoolDigitLabels poolLabels(RewardsView& v)
{
    PoolDigitLabels l;
    l.count = v.Lb_prize.count();
    // The setter holds the view by reference, so the view must outlive the returned labels.
    l.set = [&v](int i, const QString& text, bool visible) {
        kit::LabelItem& label = v.Lb_prize(i);
        label.setCaption(text);
        label.setVisible(visible);
    };
    return l;
}

void GetRoomChip(PrizeState& s, const std::vector<RoomChipEntry>& table, double roomkey)
{
    s.RoomChipMax = 0;
    // k is the third byte of the room key: 196608 / 65536 = 3 gives k = 3. The limit is 99 when k
    // is 0 or the table is empty, unless an entry matches below.
    const double q = std::nearbyint(roomkey / 256.0 / 256.0);
    const long long k = std::isfinite(q) ? static_cast<long long>(std::fmod(q, 256.0)) : 0;
    if (k == 0 || table.empty())
        s.RoomChipMax = 99;
    for (const RoomChipEntry& e : table) {
        // The id's leading number; an id that starts with none counts as 0.
        double id = 0;
        {
            QString lead;
            for (QChar ch : e.name.trimmed()) {
                if (!ch.isDigit())
                    break;
                lead += ch;
            }
            id = lead.isEmpty() ? 0 : lead.toDouble();
        }
        // The first entry whose leading number equals k sets the limit. When k is 0, an entry with
        // no leading digit, such as "other", also matches.
        if (id == static_cast<double>(k)) {
            s.RoomChipMax = e.value;
            break;
        }
    }
    // The entry named "other" is used when no entry matched, or when the matching entry held a
    // value below 1.
    if (s.RoomChipMax < 1) {
        for (const RoomChipEntry& e : table)
            if (e.name == QLatin1String("other")) {
                s.RoomChipMax = e.value;
                break;
            }
    }
}

namespace {

// The user's entry number in the chip settings (1 .. num), 0 when the user has none; `num`
// gets the number of entries.
long long userEntry(const IniSection& users, const UserName& name, long long& num)
{
    // A missing or negative num leaves no entries to search.
    num = whole16(iniNumber(users.key(QStringLiteral("num"))));
    for (long long i = 1; i <= num; ++i)
        if (UserName(users.keyBytes(QStringLiteral("username%1").arg(i))) == name)
            return i;
    return 0;
}

} // namespace

std::int16_t ReadUserChip(const QString& iniPath, const UserName& name)
{
    classIniFile ini;
    ini.setINIFileName(iniPath);
    const IniSection users = ini.GetIniSection(UserSection);
    long long num = 0;
    const long long i = userEntry(users, name, num);
    // An unknown user, or a stored chip below 1, reads as 1.
    if (i == 0)
        return 1;
    const std::int16_t chip = whole16(iniNumber(users.key(QStringLiteral("chip%1").arg(i))));
    return chip < 1 ? 1 : chip;
}

void SaveUserChip(const QString& iniPath, const UserName& name, std::int16_t amount)
{
    classIniFile ini;
    ini.setINIFileName(iniPath);
    long long num = 0;
    // A known user's chip is overwritten in place. Otherwise a new entry num + 1 gets the count,
    // the name bytes and the chip in one write, with a negative count treated as 0.
    if (const long long i = userEntry(ini.GetIniSection(UserSection), name, num)) {
        ini.WriteIniKey(UserSection, QStringLiteral("chip%1").arg(i), QString::number(amount));
        return;
    }
    num = std::max<long long>(num, 0) + 1;
    ini.WriteIniKeyBytes(UserSection, {{QStringLiteral("num"), QByteArray::number(num)},
                                       {QStringLiteral("username%1").arg(num), name.bytes()},
                                       {QStringLiteral("chip%1").arg(num), QByteArray::number(amount)}});
}

Packet ItemUseBlock(std::uint8_t kind, std::int32_t id, std::int32_t amount)
{
    // The block is command 93, with the kind at byte 16, the id at bytes 17 to 20 and the amount
    // at bytes 21 to 24; every other byte is zero.
    Packet b{};
    b[packet::CmdLow] = 93;
    b[16] = kind;
    putLe32(b, 17, id);
    putLe32(b, 21, amount);
    return b;
}

Packet PoolRequestBlock()
{
    Packet b{};
    b[packet::CmdLow] = 95;
    return b;
}

void queueItemBlock(TransportState& t, const Packet& block)
{
    // Only a block that was appended marks the send as pending and resets the idle count.
    if (!AppendSendBlock(t, block))
        return;
    t.isSendPending = true;
    t.SendIdleTicks = 0;
}

void RollPrizePool(PrizeState& s, const PoolDigitLabels& labels, std::int64_t nowMs)
{
    const QString text = decimalText(s.NewPrizePool);
    const int len = static_cast<int>(text.size());
    const int u = labels.count - 1;
    // When no roll is running, every label is blanked and the value is written right-aligned.
    if (!s.PoolRolling) {
        for (int i = 0; i <= u; ++i)
            labels.set(i, QString(), false);
        showFromRight(labels, text, 0);
        return;
    }
    // While the first digit rolls, labels 0 to 9 are hidden again on each call.
    if (s.PoolRollDigit == 0)
        for (int i = 0; i <= std::min(9, u); ++i)
            labels.set(i, QString(), false);
    // The roll ends once every digit has settled.
    if (len <= s.PoolRollDigit) {
        s.PoolRolling = false;
        return;
    }
    // After steps 0 to 9, the current digit settles to its real character and the next digit to
    // its left starts.
    if (s.PoolRollStep >= 10) {
        const int k = s.PoolRollDigit;
        if (k <= u)
            labels.set(u - k, QString(text.at(len - 1 - k)), true);
        ++s.PoolRollDigit;
        s.PoolRollStep = 0;
        return;
    }
    // Steps 0 to 4 wait more than 200 ms and steps 5 to 9 more than 100 ms, so each digit takes at
    // least 1.5 s. All unsettled digits show the step number together.
    const int wait = s.PoolRollStep < 5 ? 200 : 100;
    if (nowMs - s.PoolRollTime <= wait)
        return;
    for (int k = s.PoolRollDigit; k < len && k <= u; ++k)
        labels.set(u - k, QString::number(s.PoolRollStep), true);
    ++s.PoolRollStep;
    s.PoolRollTime = nowMs;
}

void OnPoolValue(PrizeState& s, double v, const PoolDigitLabels& labels, std::int64_t nowMs)
{
    // A roll starts only when a positive pool changes, and the next RollPrizePool call begins it.
    // The first value, or a repeat of the current one, stops any roll and draws the value
    // directly.
    if (s.NewPrizePool > 0 && s.NewPrizePool != v) {
        s.NewPrizePool = v;
        s.PoolRollTime = 0;
        s.PoolRollDigit = 0;
        s.PoolRollStep = 0;
        s.PoolRolling = true;
        return;
    }
    s.PoolRolling = false;
    s.NewPrizePool = v;
    RollPrizePool(s, labels, nowMs);
}

} // namespace cpq

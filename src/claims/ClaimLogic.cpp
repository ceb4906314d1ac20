/*
 * Works out, from the local player's record and a server prompt, which kongs can be offered, which
 * concealed triplets stand in the hand and whether a chosen kong still holds. All searches stay
 * inside the concealed run, clipped to slots 0..18. The request writers copy hand tiles into the
 * meld slots ending at meldCursor and return the three values a request carries. The remaining
 * functions map an operation to its voice file ending, effect picture kind and prompt countdown.
 */
#include "claims/ClaimLogic.h"

#include "table/MeldDisplay.h"
#include "table/TileBoard.h"

#include <algorithm>

namespace cpq {
namespace {

int codeAt(const PlayerRecord& r, int slot)
{
    return r.tileSlots[static_cast<std::size_t>(slot)].code;
}
TileSlot& slotAt(PlayerRecord& r, int slot)
{
    return r.tileSlots[static_cast<std::size_t>(slot)];
}

constexpr std::int16_t kSlotPung = 3, kSlotDirectKong = 4, kSlotConcealedKong = 5, kSlotAddedKong = 6;

// The concealed run clipped to the record: [first, end).
struct Run {
    int first;
    int end;
};
// Clamps the run into 0..18 with its end never before its start, so a negative sum gives an empty
// run.
Run runOf(const PlayerRecord& r)
{
    const int f = std::clamp<int>(r.firstConcealed, 0, 18);
    const int e = std::clamp<int>(r.firstConcealed + r.sum, f, 18);
    return {f, e};
}

} // namespace

std::vector<KongCandidate> findKongCandidates(
    const PlayerRecord& own, const Packet& prompt, int offeredOps, int lastDiscardTile)
{
    constexpr std::size_t kMax = 5; // Gang(0) to Gang(4)
    std::vector<KongCandidate> out;
    const Run run = runOf(own);
    auto append = [&](int slot, int kind) {
        // Candidates past five, and slots whose code has no face, are dropped silently.
        if (out.size() < kMax && melds::hasFace(codeAt(own, slot)))
            out.push_back({static_cast<std::int16_t>(slot), kind});
    };
    if (offeredOps & OP_ADDED_KONG) {
        for (int i = run.first; i < run.end; ++i)
            if (codeAt(own, i) == prompt[12]) {
                append(i, OP_ADDED_KONG);
                break;
            }
    }
    if (offeredOps & OP_DIRECT_KONG) {
        for (int i = run.first; i + 2 < run.end; ++i)
            if (codeAt(own, i) == codeAt(own, i + 2) && codeAt(own, i) == lastDiscardTile) {
                append(i, OP_DIRECT_KONG);
                break;
            }
    }
    if (offeredOps & OP_CONCEALED_KONG) {
        // prompt[11] says how many concealed-kong codes follow from index 13. Each code takes the
        // first slot with room for four tiles (i + 3 < end).
        const int count = prompt[11];
        for (int j = 1; j <= count && 12 + j < static_cast<int>(prompt.size()); ++j) {
            for (int i = run.first; i + 3 < run.end; ++i)
                if (codeAt(own, i) == prompt[static_cast<std::size_t>(12 + j)]) {
                    append(i, OP_CONCEALED_KONG);
                    break;
                }
        }
    }
    return out;
}

std::vector<ConcealedTriplet> scanConcealedTriplets(const PlayerRecord& own)
{
    std::vector<ConcealedTriplet> out;
    const Run run = runOf(own);
    const int last = run.end - 3; // the last place a triplet can start
    auto record = [&](int i) {
        if (out.size() < 4) {
            const TileSlot& s = own.tileSlots[static_cast<std::size_t>(i)];
            out.push_back({s.image, static_cast<std::int16_t>(i), s.code});
        }
    };
    for (int i = run.first; i <= last;) {
        if (codeAt(own, i) == codeAt(own, i + 2)) {
            record(i);
            // Skips a fourth equal tile together with the triplet, so a set of four is recorded
            // once; i < last keeps i + 3 inside the run. Codes 5 5 5 5 7 7 7 from slot 0 (last =
            // 4) record slots 0 and 4.
            if (i < last && codeAt(own, i) == codeAt(own, i + 3)) {
                i += 4;
                continue;
            }
        }
        ++i;
    }
    return out;
}

bool isKongChoiceValid(const PlayerRecord& own, const KongCandidate& k)
{
    const Run run = runOf(own);
    const int p = k.slot;
    if (p < run.first || p >= run.end)
        return false;
    switch (k.kind) {
    case OP_ADDED_KONG: {
        // An added kong needs a lone tile, so the slot is compared with the next slot, or with the
        // previous one at the run's end. A run of one always passes.
        const int nb = p + 1 < run.end ? p + 1 : p - 1;
        return nb < run.first || codeAt(own, p) != codeAt(own, nb);
    }
    case OP_CONCEALED_KONG: return p + 3 < run.end && codeAt(own, p) == codeAt(own, p + 3);
    case OP_DIRECT_KONG: return p + 2 < run.end && codeAt(own, p) == codeAt(own, p + 2);
    default: return false;
    }
}

ClaimValues writePungRequest(PlayerRecord& own, int code, int lastDiscardImage)
{
    const Run run = runOf(own);
    const int c = own.meldCursor;
    int p = -1;
    // Takes the first pair that matches the claimed code. If there is none, or the meld slots fall
    // outside the record, nothing is written and all three values come from the claimed code.
    for (int i = run.first; i + 1 < run.end; ++i)
        if (codeAt(own, i) == codeAt(own, i + 1) && codeAt(own, i) == code) {
            p = i;
            break;
        }
    const std::int16_t v = claimTileValue(code);
    if (p < 0 || !isSlotIndex(c - 2) || !isSlotIndex(c))
        return {v, v, v};
    // Copies the pair into cursor − 2 and cursor − 1, and puts the discard itself, with its board
    // image, into cursor.
    slotAt(own, c - 2) = slotAt(own, p);
    slotAt(own, c - 2).state = kSlotPung;
    slotAt(own, c - 1) = slotAt(own, p + 1);
    slotAt(own, c - 1).state = kSlotPung;
    TileSlot& t = slotAt(own, c);
    t.code = static_cast<std::int16_t>(code);
    t.state = kSlotPung;
    t.image = static_cast<std::int16_t>(lastDiscardImage);
    const std::int16_t m = claimTileValue(codeAt(own, c - 2));
    return {m, m, m};
}

namespace {
std::optional<ClaimValues> writeThree(PlayerRecord& own, int p, std::int16_t state)
{
    const int c = own.meldCursor;
    if (!isSlotIndex(p) || !isSlotIndex(p + 2) || !isSlotIndex(c - 2) || !isSlotIndex(c))
        return std::nullopt;
    // Takes the value before the copy, from the first of the three hand tiles.
    const std::int16_t v = claimTileValue(codeAt(own, p));
    for (int k = 0; k < 3; ++k) {
        slotAt(own, c - 2 + k) = slotAt(own, p + k);
        slotAt(own, c - 2 + k).state = state;
    }
    return ClaimValues{v, v, v};
}
} // namespace

std::optional<ClaimValues> writeDirectKongRequest(PlayerRecord& own, int p)
{
    return writeThree(own, p, kSlotDirectKong);
}

std::optional<ClaimValues> writeConcealedKongRequest(PlayerRecord& own, int p)
{
    return writeThree(own, p, kSlotConcealedKong);
}

std::optional<ClaimValues> writeAddedKongRequest(PlayerRecord& own, int p)
{
    const int c = own.meldCursor;
    if (!isSlotIndex(p) || !isSlotIndex(c - 2))
        return std::nullopt;
    slotAt(own, c - 2) = slotAt(own, p);
    slotAt(own, c - 2).state = kSlotAddedKong;
    // Writes only the one added tile, so only Value(3) carries it.
    return ClaimValues{0, 0, claimTileValue(codeAt(own, c - 2))};
}

QString claimVoiceEnding(int op, bool secondEdition, int kongVoiceFlag, int winVoiceKind)
{
    // With the second edition's kong flag set, every kong uses 06.wav. Otherwise the first edition
    // gives 03 (direct), 06 (concealed) and 03 (added), and the second edition gives 03, 05 and
    // 04.
    const bool common = secondEdition && kongVoiceFlag != 0;
    switch (op) {
    case OP_PUNG: return QStringLiteral("02.wav");
    case OP_DIRECT_KONG: return common ? QStringLiteral("06.wav") : QStringLiteral("03.wav");
    case OP_CONCEALED_KONG: return !secondEdition || common ? QStringLiteral("06.wav") : QStringLiteral("05.wav");
    case OP_ADDED_KONG:
        if (!secondEdition)
            return QStringLiteral("03.wav");
        return common ? QStringLiteral("06.wav") : QStringLiteral("04.wav");
    case OP_WIN:
        if (secondEdition) {
            switch (winVoiceKind) {
            case 1: return QStringLiteral("0903.wav");
            case 2: return QStringLiteral("0902.wav");
            case 4: return QStringLiteral("0904.wav");
            case 5: return QStringLiteral("0905.wav");
            case 6: return QStringLiteral("0901.wav");
            default: break;
            }
        }
        return QStringLiteral("09.wav");
    default: return {};
    }
}

int claimEffectKind(int op)
{
    switch (op) {
    case OP_PUNG: return 0;
    case OP_DIRECT_KONG: return 1;
    case OP_CONCEALED_KONG: return 2;
    case OP_ADDED_KONG: return 3;
    case OP_WIN: return 4;
    default: return -1;
    }
}

int ownPromptSeconds(bool bossKey, bool showHandMode, bool winOrKongOffered, int ownHandShown, int byte100)
{
    if (bossKey)
        return 0;
    if (showHandMode && !winOrKongOffered && ownHandShown == 1)
        return 0;
    // Counts of 2 or less become 8 seconds: 0 gives 8, and 15 stays 15.
    return byte100 <= 2 ? 8 : byte100;
}

} // namespace cpq

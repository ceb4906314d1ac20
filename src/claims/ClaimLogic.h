#pragma once
// The reckoning behind the claim buttons of the local player's claims: the option finders, the request slots and the
// voice choice.
#include "claims/ClaimOps.h"
#include "claims/ClaimsState.h"
#include "protocol/Packet.h"
#include "table/TableState.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace cpq {

using ClaimValues = std::array<std::int16_t, 3>;

// A claimed tile as a request carries it: the code flagged with &H2000.
inline std::int16_t claimTileValue(int code) { return static_cast<std::int16_t>((code & 0xFFF) | 0x2000); }

// The kong candidates of a prompt: the added kong, the direct kong, then the concealed kongs in
// the prompt's order, at most five, each with the kind whose search found it.
std::vector<KongCandidate> findKongCandidates(const PlayerRecord& own, const Packet& prompt, int offeredOps,
                                              int lastDiscardTile);

// The concealed triplets of a sorted concealed run, at most four.
std::vector<ConcealedTriplet> scanConcealedTriplets(const PlayerRecord& own);

// Whether a chosen kong candidate still stands in the hand as its kind needs.
bool isKongChoiceValid(const PlayerRecord& own, const KongCandidate& k);

// The claim requests' writes into the next meld slots; each returns Value(1) to Value(3), or
// nothing when a slot it needs lies outside the record (then nothing is written).
ClaimValues writePungRequest(PlayerRecord& own, int code, int lastDiscardImage);
std::optional<ClaimValues> writeDirectKongRequest(PlayerRecord& own, int p);
std::optional<ClaimValues> writeAddedKongRequest(PlayerRecord& own, int p);
std::optional<ClaimValues> writeConcealedKongRequest(PlayerRecord& own, int p);

// The claim voice's file ending for another seat's result, empty for none.
QString claimVoiceEnding(int op, bool secondEdition, int kongVoiceFlag, int winVoiceKind);
// The effect picture's kind 0..4 (pung, direct, concealed, added kong, win), -1 for none.
int claimEffectKind(int op);

// The own countdown of an operation prompt.
int ownPromptSeconds(bool bossKey, bool showHandMode, bool winOrKongOffered, int ownHandShown, int byte100);

// The dialog's mark frames: the Left of Image1(i) for n candidates.
inline int anDaoMarkLeft(int i, int n) { return 64 * i + (64 * (4 - n)) / 2 + 32; }

} // namespace cpq

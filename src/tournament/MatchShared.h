#pragma once
// Steps that several branches of the tournament channel share, written once.
#include "protocol/MatchFields.h"
#include "tournament/Tournament.h"

#include <QString>

#include <cstdint>

namespace cpq {

// The numeric value of a tag or caption ("" and words count as 0).
int tagNumber(const QString& text);
// The match instance id a tag holds as decimal text: the whole 32-bit range, 0 outside it
// ("" and words count as 0).
std::int32_t tagId(const QString& text);
// The instance the ranking panel belongs to (the id in the ranking list's tag); 0 when none.
int rankedInstance(const Tournament& t);
// The millisecond tick of the tournament clock.
std::int32_t matchTick(Tournament& t);
// A start as the texts hold it ("hh:mm:ss" on a normal table).
QString startText(const Tournament& t, std::int32_t seconds);
// A line in the chat history and the system ticker (nothing for a blank text).
void showSysMsg(Tournament& t, const QString& line);
// A text queued at the end of the table's marquee, in its default colours.
void addMarquee(Tournament& t, const QString& text);

// The feature off as the instance branches switch it: the three switches and the buttons.
void matchFeatureOff(Tournament& t);
// The ranking entry button shown, enabled and brought to the front.
void showRankingButton(Tournament& t);
// The own place, score and gap labels of the ranking panel for instance i.
void ownResultLabels(Tournament& t, int i);
// The first shown current entry whose title and start are these; 0 when none.
int findShownEntry(const Tournament& t, const QString& title, const QString& start);
// The open detail shown again when it shows instance `id` (commands 72 and 73).
void refreshOpenDetail(Tournament& t, std::int32_t id);
// The open match panel redrawn on its page, its detail kept on the run it showed
// (commands 75 and 83).
void refreshMatchPanel(Tournament& t, std::int32_t id);

// Reads a block's fields; any Long that its meaning cannot take marks the block bad, so a
// branch drops it unchanged.
struct FieldReader {
    const Packet& raw;
    bool ok = true;
    std::int32_t lng(int p);
    std::int32_t signedLong(int p);
    std::uint16_t u16(int p);
    int byte(int p) const;
};

} // namespace cpq

// A props plug-in for tests: it records every call and answers as its script says. After
// reading an input it scribbles over it, so a host that reads its own inputs back after a
// call, or hands out memory it still needs, shows up.
#include "FakePropDll.h"

#include "plugin/PropPluginApi.h"

#include <algorithm>
#include <cstring>

namespace cpq::fakeprop {
namespace {

// The one script and record that every entry point reads and writes; a test reaches it through
// cpq_fake_prop_script, and each call appends one line to calls in the order the host made them.
Script g_script;
// Its address is the only object create hands out, so every created object is the same pointer and
// the functions below ignore which one they are given.
int g_object = 0;

void note(std::string s) { g_script.calls.push_back(std::move(s)); }

// Writes 'X' over every byte before the terminator, so the string keeps its length but loses its
// text; a null pointer is skipped.
void scribble(const char* s)
{
    if (s)
        std::memset(const_cast<char*>(s), 'X', std::strlen(s));
}

// With cap 4, "code-1" becomes "code" with no terminator, while "ab" becomes "ab" followed by a
// zero.
void putText(char* buf, std::int32_t cap, const std::string& s)
{
    if (!buf || cap <= 0)
        return;
    // Fills the buffer and leaves it unterminated when the text is longer: the host cuts.
    const std::size_t n = std::min<std::size_t>(s.size(), static_cast<std::size_t>(cap));
    std::memcpy(buf, s.data(), n);
    if (n < static_cast<std::size_t>(cap))
        buf[n] = 0;
}

// The reported length is the number of bytes copied, not the picture's size: 10 bytes into a
// capacity of 4 give length 4, and a capacity of 0 or less gives 0.
void putPicture(CpqPropPicture& p, const std::vector<std::uint8_t>& bytes)
{
    const std::size_t n = std::min<std::size_t>(bytes.size(), p.capacity > 0 ? static_cast<std::size_t>(p.capacity) : 0);
    if (p.data && n)
        std::memcpy(p.data, bytes.data(), n);
    p.length = static_cast<std::int32_t>(n);
}

// A scripted failure returns null before counting or noting, so creates and calls show only
// successful creations.
void* create()
{
    if (g_script.createFails)
        return nullptr;
    ++g_script.creates;
    note("create");
    return &g_object;
}

// Counts every call, whatever pointer it is given.
void release(void*)
{
    ++g_script.releases;
    note("release");
}

// The call is noted before the inputs are scribbled, so the record keeps the host's text. userName
// is read but not scribbled, because the host keeps it as its own.
std::int32_t Initdll(void*, char* userName, char* userCode, std::int32_t cap, const char* kind,
                     std::uint64_t window, const char* key, std::int16_t mode, std::int16_t param,
                     std::int32_t* accepted)
{
    note("Initdll " + std::string(userName) + "|" + kind + "|" + key + "|" + std::to_string(window) + "|" +
         std::to_string(mode) + "|" + std::to_string(param));
    scribble(kind);
    scribble(key);
    // The name is the host's own in and out: only a rename writes it.
    if (!g_script.renameUser.empty())
        putText(userName, CPQ_PROP_USER_NAME_CAPACITY, g_script.renameUser);
    putText(userCode, cap, g_script.userCode);
    *accepted = g_script.initdllAccepts ? 1 : 0;
    return CPQ_PROP_OK;
}

// Always reports 15 boxes and copies every position array whole, whatever baoAvailable says.
std::int32_t GetBaoInfo(void*, CpqPropBaoInfo* info, std::int32_t* available)
{
    note("GetBaoInfo");
    info->boxCount = 15;
    std::memcpy(info->boxPos, g_script.baoPos, sizeof info->boxPos);
    std::memcpy(info->centre, g_script.centre, sizeof info->centre);
    std::memcpy(info->target, g_script.target, sizeof info->target);
    std::memcpy(info->labelAnchor, g_script.anchor, sizeof info->labelAnchor);
    std::memcpy(info->animTiming, g_script.timing, sizeof info->animTiming);
    std::memcpy(info->closedSize, g_script.closedSize, sizeof info->closedSize);
    std::memcpy(info->openSize, g_script.openSize, sizeof info->openSize);
    putPicture(info->closedPicture, g_script.closedPicture);
    putPicture(info->openPicture, g_script.openPicture);
    *available = g_script.baoAvailable ? 1 : 0;
    return CPQ_PROP_OK;
}

// Scripted answers are used one per call: with checkAnswers {3} and an empty queue, the first call
// says 3 and the second says 0. This lets a count disagree with the queue.
std::int32_t CheckSendBuff(void*, std::int32_t* count)
{
    if (!g_script.checkAnswers.empty()) {
        *count = g_script.checkAnswers.front();
        g_script.checkAnswers.pop_front();
    } else {
        *count = static_cast<std::int32_t>(g_script.queue.size());
    }
    note("CheckSendBuff " + std::to_string(*count));
    return CPQ_PROP_OK;
}

// On an empty queue nothing is written, so the item keeps what the host put in it. blockLength and
// rectCount report the full vector sizes even when only CPQ_PROP_BLOCK_SIZE bytes or 4 entries are
// copied.
std::int32_t GetSendBuff(void*, CpqPropSendItem* item)
{
    note("GetSendBuff");
    if (g_script.queue.empty())
        return CPQ_PROP_OK; // kind stays -1
    Item it = g_script.queue.front();
    g_script.queue.pop_front();
    item->kind = static_cast<std::int16_t>(it.kind);
    if (it.writeText)
        putText(item->text, item->textCapacity, it.text);
    item->blockLength = static_cast<std::int32_t>(it.block.size());
    std::memcpy(item->block, it.block.data(), std::min<std::size_t>(it.block.size(), CPQ_PROP_BLOCK_SIZE));
    item->rectCount = static_cast<std::int32_t>(it.rect.size());
    std::memcpy(item->rect, it.rect.data(), std::min<std::size_t>(it.rect.size(), 4) * sizeof(std::int32_t));
    std::memcpy(item->style, it.style, sizeof item->style);
    return CPQ_PROP_OK;
}

// With scoreNotReady 2, the first two calls answer 0 and the third fills all four seats and
// answers 1, as does every call after it.
std::int32_t GetScoreInfo(void*, CpqPropScoreInfo* info, std::int32_t* ready)
{
    note("GetScoreInfo");
    if (g_script.scoreNotReady > 0) {
        --g_script.scoreNotReady;
        *ready = 0;
        return CPQ_PROP_OK;
    }
    for (int s = 0; s < 4; ++s) {
        putText(info->lines[s], info->textCapacity, g_script.lines[s]);
        info->gold[s] = g_script.gold[s];
        putText(info->baoText[0][s], info->textCapacity, g_script.baoText[0][s]);
        putText(info->baoText[1][s], info->textCapacity, g_script.baoText[1][s]);
    }
    *ready = 1;
    return CPQ_PROP_OK;
}

// The avatar is recorded but, unlike the other three strings, not scribbled.
std::int32_t SetUserinfo(void*, const char* user, const char* player, std::int16_t seat, std::int16_t pos,
                         std::int16_t vip, std::uint8_t sex, const char* detail, const char* avatar,
                         std::int32_t* accepted)
{
    note("SetUserinfo " + std::string(user) + "|" + player + "|" + std::to_string(seat) + "|" + std::to_string(pos) +
         "|" + std::to_string(vip) + "|" + std::to_string(sex) + "|" + detail + "|" + avatar);
    scribble(user);
    scribble(player);
    scribble(detail);
    *accepted = g_script.setUserinfoAccepts ? 1 : 0;
    return CPQ_PROP_OK;
}

// A copy goes into received before the block is filled with 0xEE, so a host that reads the block
// afterwards sees only 0xEE.
std::int32_t Rec_MSG(void*, const std::uint8_t block[CPQ_PROP_BLOCK_SIZE])
{
    note("Rec_MSG");
    g_script.received.emplace_back(block, block + CPQ_PROP_BLOCK_SIZE);
    std::memset(const_cast<std::uint8_t*>(block), 0xEE, CPQ_PROP_BLOCK_SIZE);
    return CPQ_PROP_OK;
}

std::int32_t rec_state(void*, std::int16_t kind, std::int16_t flag, std::int16_t position)
{
    note("rec_state " + std::to_string(kind) + "|" + std::to_string(flag) + "|" + std::to_string(position));
    return CPQ_PROP_OK;
}

std::int32_t ClearUser(void*, std::int16_t p) { note("ClearUser " + std::to_string(p)); return CPQ_PROP_OK; }
std::int32_t InitShowEnd(void*) { note("InitShowEnd"); return CPQ_PROP_OK; }
std::int32_t InitShowNext(void*, std::int16_t f) { note("InitShowNext " + std::to_string(f)); return CPQ_PROP_OK; }
std::int32_t ShowGif(void*, std::int16_t w, std::int16_t on)
{
    note("ShowGif " + std::to_string(w) + "|" + std::to_string(on));
    return CPQ_PROP_OK;
}
// Records the key and then sets it to 0, so the host sees the key taken.
std::int32_t SetKeyDown(void*, std::int16_t* key)
{
    note("SetKeyDown " + std::to_string(*key));
    *key = 0;
    return CPQ_PROP_OK;
}
std::int32_t setbankstate(void*, std::int16_t s) { note("setbankstate " + std::to_string(s)); return CPQ_PROP_OK; }
std::int32_t FixBuffPos(void*) { note("FixBuffPos"); return CPQ_PROP_OK; }
std::int32_t UpdataMyProp(void*, std::int16_t f) { note("UpdataMyProp " + std::to_string(f)); return CPQ_PROP_OK; }
std::int32_t InitExit(void*, std::int16_t c) { note("InitExit " + std::to_string(c)); return CPQ_PROP_OK; }
// The folder text is noted before it is scribbled.
std::int32_t Ainit(void*, const char* f)
{
    note("Ainit " + std::string(f));
    scribble(f);
    return CPQ_PROP_OK;
}

// The initialisers are positional, so their order must follow the field order of CpqPropApi.
const CpqPropApi g_api = {
    CPQ_PROP_API_VERSION, sizeof(CpqPropApi), create, release, Initdll, GetBaoInfo, CheckSendBuff, GetSendBuff,
    GetScoreInfo, SetUserinfo, Rec_MSG, rec_state, ClearUser, InitShowEnd, InitShowNext, ShowGif, SetKeyDown,
    setbankstate, FixBuffPos, UpdataMyProp, InitExit, Ainit,
};

} // namespace
} // namespace cpq::fakeprop

// Every request is recorded, even a refused one. The table is returned only for the exact version
// and only when entryRefuses is off.
extern "C" __attribute__((visibility("default"))) const CpqPropApi* cpq_prop_entry(std::uint32_t version)
{
    using namespace cpq::fakeprop;
    g_script.calls.push_back("entry " + std::to_string(version));
    if (g_script.entryRefuses || version != CPQ_PROP_API_VERSION)
        return nullptr;
    return &g_api;
}

// Hands the test the same g_script that the entry points use.
extern "C" __attribute__((visibility("default"))) cpq::fakeprop::Script* cpq_fake_prop_script()
{
    return &cpq::fakeprop::g_script;
}

/*
 * Wraps one plug-in object behind typed calls: each method turns host values into buffers the
 * plug-in can read or fill, calls the matching entry of the API table with the object pointer,
 * sends the returned status through `check`, then copies what the plug-in wrote back into host
 * types. `InText` carries read-only text as a NUL-ended UTF-8 copy. `OutText` holds a zeroed,
 * bounded buffer that the plug-in may overwrite and that is read back only up to its capacity. The
 * object lives from `create` to the destructor's `release`, and the table, held by reference, must
 * outlive it.
 */
#include "plugin/PropObject.h"

#include "platform/Error.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace cpq {
namespace {

// Only a negative status counts as a failure; zero and positive values pass, so a call that
// reports through a status of 1 is not an error.
void check(std::int32_t status, const char* method)
{
    if (status < 0)
        throw InternalError(ErrObjectMissing, std::string("props plug-in: ") + method + " failed");
}

// A text the plug-in may not keep nor change: a copy of our own for the call.
struct InText {
    explicit InText(const QString& s) : bytes(s.toUtf8()) { bytes.append('\0'); }
    char* get() { return bytes.data(); }
    QByteArray bytes;
};

// An output text buffer of `capacity` bytes for the plug-in (one more, always 0, for the
// end); a text that fills it without an end is cut at the buffer.
struct OutText {
    // The buffer is `capacity` + 1 bytes, all zero, and the start text fills at most `capacity` of
    // them, so the last byte stays 0. With a capacity of 4 and a start of "abcdef", the buffer
    // holds "abcd" and then 0.
    explicit OutText(const QString& start = {}, int capacity = PropObject::TextCapacity)
        : capacity(capacity), buf(static_cast<std::size_t>(capacity) + 1, 0)
    {
        const QByteArray b = start.toUtf8();
        std::memcpy(buf.data(), b.constData(), std::min<std::size_t>(b.size(), static_cast<std::size_t>(capacity)));
    }
    char* data() { return buf.data(); }
    QString text() const
    {
        // `strnlen` stops at `capacity` even when the plug-in left no 0 in range, so a full buffer
        // reads back as exactly `capacity` bytes.
        const std::size_t n = strnlen(buf.data(), static_cast<std::size_t>(capacity));
        return QString::fromUtf8(buf.data(), static_cast<qsizetype>(n));
    }
    int capacity;
    std::vector<char> buf;
};

// The plug-in takes flags as 16-bit integers: 1 for true, 0 for false.
std::int16_t flag16(bool b) { return b ? 1 : 0; }

} // namespace

PropObject::PropObject(const CpqPropApi& api, void* obj) : api_(api), obj_(obj) {}

PropObject::~PropObject()
{
    // `obj_` comes from `create`, which returns null without building a wrapper when the table
    // makes no object, so `release` is never called on null from that path.
    api_.release(obj_);
}

std::unique_ptr<PropObject> PropObject::create(const CpqPropApi& api)
{
    void* obj = api.create();
    if (!obj)
        return nullptr;
    return std::make_unique<PropObject>(api, obj);
}

bool PropObject::Initdll(UserName& userName, QString& userCode, std::uint64_t window, std::int16_t layoutMode,
                         std::int16_t param)
{
    InText kind(QStringLiteral("DLL")), key(QStringLiteral("zuvevovad"));
    // The name is passed by reference as text: the plug-in may write another name in its
    // place, which comes back as the GBK bytes of that text.
    OutText name(userName.text(), CPQ_PROP_USER_NAME_CAPACITY);
    OutText code(userCode);
    std::int32_t accepted = 0;
    // The code buffer's capacity goes to the plug-in as `TextCapacity`; the name buffer uses its
    // own capacity, which is not passed.
    check(api_.Initdll(obj_, name.data(), code.data(), TextCapacity, kind.get(), window, key.get(), layoutMode, param,
                       &accepted),
          "Initdll");
    userName = UserName::fromText(name.text());
    userCode = code.text();
    return accepted != 0;
}

bool PropObject::GetBaoInfo(PropBaoInfo& info)
{
    // Each call allocates two 4 MiB (4,194,304-byte) picture buffers for the plug-in to fill.
    constexpr int kPictureMax = 1 << 22;
    CpqPropBaoInfo raw{};
    std::vector<std::uint8_t> closed(kPictureMax), open(kPictureMax);
    raw.closedPicture = {closed.data(), kPictureMax, 0};
    raw.openPicture = {open.data(), kPictureMax, 0};
    std::int32_t available = 0;
    check(api_.GetBaoInfo(obj_, &raw, &available), "GetBaoInfo");
    // A box count outside [0, CPQ_PROP_BOX_PICTURES] is pulled to the nearer bound, so a negative
    // count gives 0.
    info.boxCount = std::clamp<int>(raw.boxCount, 0, CPQ_PROP_BOX_PICTURES);
    for (int j = 0; j < 15; ++j)
        info.pos[static_cast<std::size_t>(j)] = {raw.boxPos[j][0], raw.boxPos[j][1]};
    info.centre = {raw.centre[0], raw.centre[1]};
    for (int s = 0; s < 4; ++s)
        info.target[static_cast<std::size_t>(s)] = {raw.target[s][0], raw.target[s][1]};
    info.anchor = {raw.labelAnchor[0], raw.labelAnchor[1]};
    info.timing = {raw.animTiming[0], raw.animTiming[1]};
    info.closedSize = {raw.closedSize[0], raw.closedSize[1]};
    info.openSize = {raw.openSize[0], raw.openSize[1]};
    auto pictureBytes = [](const std::vector<std::uint8_t>& buf, std::int32_t len) {
        // A reported picture length is limited to the buffer: -5 gives an empty picture, and
        // 5,000,000 gives 4,194,304 bytes.
        const int n = std::clamp<int>(len, 0, static_cast<int>(buf.size()));
        return QByteArray(reinterpret_cast<const char*>(buf.data()), n);
    };
    info.closedPicture = pictureBytes(closed, raw.closedPicture.length);
    info.openPicture = pictureBytes(open, raw.openPicture.length);
    return available != 0;
}

std::int32_t PropObject::CheckSendBuff()
{
    std::int32_t n = 0;
    check(api_.CheckSendBuff(obj_, &n), "CheckSendBuff");
    return n;
}

void PropObject::GetSendBuff(PropSendItem& item)
{
    CpqPropSendItem raw{};
    // The item is both input and output: its current text, block and kind seed what the plug-in
    // sees, and every field is overwritten afterwards from what the plug-in left.
    OutText text(item.text);
    raw.text = text.data();
    raw.textCapacity = TextCapacity;
    std::memcpy(raw.block, item.block.data(), sizeof raw.block);
    raw.kind = item.kind;
    check(api_.GetSendBuff(obj_, &raw), "GetSendBuff");
    item.text = text.text();
    std::memcpy(item.block.data(), raw.block, sizeof raw.block);
    item.blockLength = raw.blockLength;
    item.kind = raw.kind;
    item.rectCount = raw.rectCount;
    for (int i = 0; i < 4; ++i)
        item.rect[static_cast<std::size_t>(i)] = raw.rect[i];
    for (int i = 0; i < 5; ++i)
        item.style[static_cast<std::size_t>(i)] = raw.style[i];
}

std::int32_t PropObject::GetScoreInfo(PropScoreInfo& info)
{
    CpqPropScoreInfo raw{};
    std::vector<OutText> texts;
    // Reserving all 12 entries keeps the vector from reallocating while the raw pointers to each
    // buffer are being collected.
    texts.reserve(12);
    for (int s = 0; s < 4; ++s) {
        // The texts go in per seat in the order line, first box text, second box text. Seat 2's
        // are at indices 6, 7 and 8, which is the s*3, s*3+1 and s*3+2 used below to read them
        // back.
        raw.lines[s] = texts.emplace_back(info.lines[static_cast<std::size_t>(s)]).data();
        raw.baoText[0][s] = texts.emplace_back(info.baoText[0][static_cast<std::size_t>(s)]).data();
        raw.baoText[1][s] = texts.emplace_back(info.baoText[1][static_cast<std::size_t>(s)]).data();
        raw.gold[s] = info.gold[static_cast<std::size_t>(s)];
    }
    raw.textCapacity = TextCapacity;
    std::int32_t ready = 0;
    check(api_.GetScoreInfo(obj_, &raw, &ready), "GetScoreInfo");
    for (int s = 0; s < 4; ++s) {
        const auto u = static_cast<std::size_t>(s);
        info.lines[u] = texts[u * 3].text();
        info.baoText[0][u] = texts[u * 3 + 1].text();
        info.baoText[1][u] = texts[u * 3 + 2].text();
        info.gold[u] = raw.gold[s];
    }
    // The readiness value is returned as the plug-in gave it, not turned into a bool.
    return ready;
}

bool PropObject::SetUserinfo(const UserName& userName, const UserName& playerName, std::int16_t seat,
                             std::int16_t position, bool isVip, std::uint8_t sex, const QString& detailText,
                             const QString& avatarCode)
{
    InText user(userName.text()), player(playerName.text()), detail(detailText), avatar(avatarCode);
    std::int32_t accepted = 0;
    check(api_.SetUserinfo(obj_, user.get(), player.get(), seat, position, flag16(isVip), sex, detail.get(), avatar.get(),
                           &accepted),
          "SetUserinfo");
    return accepted != 0;
}

void PropObject::Rec_MSG(const std::array<std::uint8_t, 272>& block)
{
    // The table's entry takes a writable pointer, so the plug-in gets a copy and the caller's
    // block stays as it was.
    std::array<std::uint8_t, 272> copy = block;
    check(api_.Rec_MSG(obj_, copy.data()), "Rec_MSG");
}

void PropObject::rec_state(std::int16_t kind, bool flag, std::int16_t position)
{
    check(api_.rec_state(obj_, kind, flag16(flag), position), "rec_state");
}

void PropObject::ClearUser(std::int16_t position) { check(api_.ClearUser(obj_, position), "ClearUser"); }
void PropObject::InitShowEnd() { check(api_.InitShowEnd(obj_), "InitShowEnd"); }
void PropObject::InitShowNext(bool flag) { check(api_.InitShowNext(obj_, flag16(flag)), "InitShowNext"); }
void PropObject::ShowGif(std::int16_t which, bool on) { check(api_.ShowGif(obj_, which, flag16(on)), "ShowGif"); }
// The key code goes in by pointer, so the plug-in may change the caller's value.
void PropObject::SetKeyDown(std::int16_t& keyCode) { check(api_.SetKeyDown(obj_, &keyCode), "SetKeyDown"); }
void PropObject::setbankstate(std::int16_t state) { check(api_.setbankstate(obj_, state), "setbankstate"); }
void PropObject::FixBuffPos() { check(api_.FixBuffPos(obj_), "FixBuffPos"); }
void PropObject::UpdataMyProp(bool flag) { check(api_.UpdataMyProp(obj_, flag16(flag)), "UpdataMyProp"); }
void PropObject::InitExit(std::int16_t code) { check(api_.InitExit(obj_, code), "InitExit"); }
void PropObject::Ainit(const QString& file)
{
    InText f(file);
    check(api_.Ainit(obj_, f.get()), "Ainit");
}

} // namespace cpq

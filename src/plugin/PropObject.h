#pragma once
// The props plug-in object: the table of a loaded plug-in library and the object its
// `create` made, with one typed call per method. A call whose status reports a failure
// throws InternalError, which the host handles where it has its error traps.
#include "platform/UserName.h"
#include "plugin/PropPluginApi.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

namespace cpq {

// What a treasure-box query hands back (positions and sizes in pixels of the table).
struct PropBaoInfo {
    int boxCount = 0;
    std::array<std::array<std::int32_t, 2>, 15> pos{};
    std::array<std::int32_t, 2> centre{};
    std::array<std::array<std::int32_t, 2>, 4> target{};
    std::array<std::int32_t, 2> anchor{};
    std::array<std::int16_t, 2> timing{};
    QByteArray closedPicture, openPicture;
    std::array<std::int32_t, 2> closedSize{}, openSize{};
};

struct PropSendItem {
    QString text;
    std::array<std::uint8_t, 272> block{};
    int blockLength = 0;
    std::int16_t kind = -1;
    std::array<std::int32_t, 4> rect{};
    int rectCount = 0;
    std::array<std::int32_t, 5> style{};
};

struct PropScoreInfo {
    std::array<QString, 4> lines;
    std::array<double, 4> gold{};
    std::array<std::array<QString, 4>, 2> baoText;
};

class PropObject {
public:
    // Takes the object `create` made; `release` frees it when this goes.
    PropObject(const CpqPropApi& api, void* obj);
    ~PropObject();
    PropObject(const PropObject&) = delete;
    PropObject& operator=(const PropObject&) = delete;

    // Creates the object through the table; null when `create` gives none.
    static std::unique_ptr<PropObject> create(const CpqPropApi& api);

    // The plug-in may rewrite the user name as well as fill the user code.
    bool Initdll(UserName& userName, QString& userCode, std::uint64_t window, std::int16_t layoutMode,
                 std::int16_t param);
    bool GetBaoInfo(PropBaoInfo& info);
    std::int32_t CheckSendBuff();
    void GetSendBuff(PropSendItem& item);
    std::int32_t GetScoreInfo(PropScoreInfo& info);
    bool SetUserinfo(const UserName& userName, const UserName& playerName, std::int16_t seat, std::int16_t position,
                     bool isVip, std::uint8_t sex, const QString& detailText, const QString& avatar);
    void Rec_MSG(const std::array<std::uint8_t, 272>& block);
    void rec_state(std::int16_t kind, bool flag, std::int16_t position = 0);
    void ClearUser(std::int16_t position);
    void InitShowEnd();
    void InitShowNext(bool flag);
    void ShowGif(std::int16_t which, bool on);
    void SetKeyDown(std::int16_t& keyCode);
    void setbankstate(std::int16_t state);
    void FixBuffPos();
    void UpdataMyProp(bool flag);
    void InitExit(std::int16_t code);
    void Ainit(const QString& file);

    // The largest text the host takes from the plug-in, in bytes.
    static constexpr int TextCapacity = 4096;

private:
    const CpqPropApi& api_;
    void* obj_;
};

} // namespace cpq

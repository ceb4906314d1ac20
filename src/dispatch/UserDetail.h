#pragma once
// A seat's user detail, filled from the user-detail message.
#include <QString>

#include <cstdint>

namespace cpq {

struct UserDetail {
    QString username; // empty while the seat is empty
    std::int16_t avatar = 0;
    std::uint8_t sex = 0; // 0 female, anything else male
    QString location;
    double points = 0;
    double tier = 0; // membership tier: 0 none, 1 to 6
    std::int32_t loginCount = 0;
    std::int32_t disconnectCount = 0;
    std::int32_t wins = 0;
    std::int32_t losses = 0;
    QString levelTitle;
    QString roomKey;
    QString bracketTag;
    QString voiceSet; // "00" Mandarin, "27" dialect
    QString voiceSub;
    std::uint8_t voiceByte = 0;
    double userId = 0;
    std::int16_t vipLevel = 0; // 1 to 6 for a VIP
};

} // namespace cpq

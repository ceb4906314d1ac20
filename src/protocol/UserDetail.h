#pragma once
// One player's details as the user-information message (command 20) gives them, and the
// decoding of that message's block. The table keeps one record per seat position.
#include "platform/UserName.h"
#include "protocol/Packet.h"

#include <QString>

#include <cstdint>

namespace cpq {

struct UserDetail {
    UserName username;             // nickname shown at the table
    QString avatar;                // "m1".."m10" the men's set, "w1".."w10" the women's
    std::uint8_t sex = 0;          // 0 female, anything else male
    QString area;                  // location
    double points = 0;
    double viptier = 0;            // membership tier 0..6
    double gold = 0;               // coins
    double spare1 = 0;
    QString title;                 // level title
    double spare2 = 0;
    double spare3 = 0;
    double roomkey = 0;            // room code of the player's room
    std::int32_t logins = 0;
    std::int32_t drops = 0;
    std::int32_t wins = 0;
    std::int32_t losses = 0;
    UserName loginname;            // account name
    QString tag;                   // name tag, shown in brackets before the nickname
    QString voiceset;              // voice-set code such as "00" or "27"
    QString voicesub;              // voice sub-code such as "10", "20" or "30"
    std::uint8_t voicevariant = 0; // voice variant digit, given by the seat draw
    std::int16_t viewmode = 0;     // nothing sets it
    double userid = 0;
    std::int16_t viplevel = 0;     // 0 none, 1..6 a VIP
};

// Fills the record from a user-information block (bytes 16 to 233). Every field with a
// source in the block is overwritten; voicevariant and viewmode keep their values. An empty
// avatar becomes "m1"; counts are read unsigned and held at 2,147,483,647.
void ParseUserDetail(UserDetail& d, const Packet& raw);

// Empties the fields of a seat whose player has left: loginname, tag, the voice fields,
// viewmode and userid keep their values.
void ClearLeftUserDetail(UserDetail& d);

} // namespace cpq

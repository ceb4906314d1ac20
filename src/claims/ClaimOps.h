#pragma once
// The operation bits of the claims, both in the server's prompts and results and in the
// local player's requests.
namespace cpq {

inline constexpr int OP_SHOW_HAND = 0; // the show-hand declaration: every value 0
inline constexpr int OP_PASS = 1;
inline constexpr int OP_CHOW = 4;
inline constexpr int OP_PUNG = 8;
inline constexpr int OP_DIRECT_KONG = 0x10;
inline constexpr int OP_CONCEALED_KONG = 0x20;
inline constexpr int OP_ADDED_KONG = 0x40;
inline constexpr int OP_WIN = 0x80;
inline constexpr int OP_ANY_KONG = OP_DIRECT_KONG | OP_CONCEALED_KONG | OP_ADDED_KONG;

} // namespace cpq

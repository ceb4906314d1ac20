#pragma once
// The fan lines of a hand: markers, winning patterns and how the hand was won or paid for,
// one column per seat position, and the colours of the three names.
#include "results/HandResult.h"

#include <QStringList>

#include <array>
#include <cstdint>

namespace cpq {

constexpr std::uint32_t WinnerNameColor = 0xC0;  // dark red
constexpr std::uint32_t OtherNameColor = 0xFF00; // green

struct FanLines {
    std::array<QStringList, 3> columns;
    std::array<std::uint32_t, 3> nameColors{};
    int winner = 0; // the highest winning position, 0 when nobody won
};

FanLines fanLines(const HandResultRows& rows, const std::array<std::int16_t, 3>& isHandShown,
                  bool isSecondEdition);

} // namespace cpq

#pragma once
// The time texts of the tournament screens.
#include <QString>

#include <cstdint>

namespace cpq {

// flg != 0: the moment timeNum seconds after 1970-01-01 00:00:00 (no time-zone shift),
// "hh:mm:ss" on a normal table (matchType 1), "MM-DD hh:mm:ss" otherwise.
// flg == 0: a duration text such as 1天1小时1分1秒; below one second "0秒".
QString TimeNumToStr(std::int32_t timeNum, std::int16_t flg, std::int16_t matchType);

// "hh:mm:ss" with hours not wrapped at 24; "00:00:00" below 1. Leaves the caller's value
// reduced to its seconds part (unchanged below 1).
QString SecondsToClock(std::int32_t& seconds);

} // namespace cpq

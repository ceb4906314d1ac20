#pragma once
// Units of the control kit.
//
// Top-level windows and the controls placed directly on them measure in twips (15 to the
// pixel); pixel-scaled containers measure in pixels; twip-scaled panels inside them in
// twips again. Geometry is kept fractional in the container's unit; it becomes whole
// device pixels only where a real widget needs them, always through wholePixels().
#include <cmath>

namespace cpq::kit {

enum class Unit { Twip, Pixel };

inline constexpr int TwipsPerPixel = 15;

// A length in the given unit, in (fractional) pixels.
constexpr double toPixels(double value, Unit unit)
{
    return unit == Unit::Twip ? value / TwipsPerPixel : value;
}

// A length in (fractional) pixels, in the given unit.
constexpr double fromPixels(double pixels, Unit unit)
{
    return unit == Unit::Twip ? pixels * TwipsPerPixel : pixels;
}

// The one rounding rule: to the nearest whole pixel, halves away from zero.
inline int wholePixels(double value, Unit unit)
{
    return static_cast<int>(std::lround(toPixels(value, unit)));
}

// A length in one unit expressed in another.
constexpr double convert(double value, Unit from, Unit to)
{
    return fromPixels(toPixels(value, from), to);
}

} // namespace cpq::kit

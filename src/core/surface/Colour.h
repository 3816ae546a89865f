// Colours as the plot surface stores them: 0xffRRGGBB, one 32-bit word a pixel.
#pragma once

#include <cstdint>

namespace surface {

using Colour = std::uint32_t;

inline constexpr Colour kGreen = 0xff008000u;
inline constexpr Colour kBlack = 0xff000000u;
inline constexpr Colour kBlue = 0xff0000ffu;
inline constexpr Colour kFuchsia = 0xffff00ffu;
inline constexpr Colour kRed = 0xffff0000u;
inline constexpr Colour kNavy = 0xff000080u;
inline constexpr Colour kWhite = 0xffffffffu;

} // namespace surface

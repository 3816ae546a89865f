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

// The word with its red and blue bytes swapped: 0xAARRGGBB and 0xAABBGGRR,
// either way. In little-endian memory the second is R, G, B, A, a browser
// canvas's byte order.
constexpr Colour swappedRedBlue(Colour c) { return (c & 0xff00ff00u) | ((c >> 16) & 0xffu) | ((c & 0xffu) << 16); }

} // namespace surface

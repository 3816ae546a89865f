// Colours as the canvas stores them: 0xffRRGGBB, the pixel format of the
// plot surface, under the names the window's code uses.
#pragma once

#include "surface/Colour.h"

#include <QRgb>

using TColor = surface::Colour;
static_assert(sizeof(TColor) == sizeof(QRgb));

inline constexpr TColor clGreen = surface::kGreen;
inline constexpr TColor clBlack = surface::kBlack;
inline constexpr TColor clBlue = surface::kBlue;
inline constexpr TColor clFuchsia = surface::kFuchsia;
inline constexpr TColor clRed = surface::kRed;
inline constexpr TColor clNavy = surface::kNavy;
inline constexpr TColor clWhite = surface::kWhite;
inline constexpr TColor clMoneyGreen = qRgb(192, 220, 192);

// Colours as the canvas stores them: 0xffRRGGBB, the pixel format of the
// plot surface.
#pragma once

#include <QRgb>

using TColor = QRgb;

inline constexpr TColor clGreen = qRgb(0, 128, 0);
inline constexpr TColor clBlack = qRgb(0, 0, 0);
inline constexpr TColor clBlue = qRgb(0, 0, 255);
inline constexpr TColor clFuchsia = qRgb(255, 0, 255);
inline constexpr TColor clRed = qRgb(255, 0, 0);
inline constexpr TColor clNavy = qRgb(0, 0, 128);
inline constexpr TColor clWhite = qRgb(255, 255, 255);
inline constexpr TColor clMoneyGreen = qRgb(192, 220, 192);
